# Writes SITE/sw.js from sw.js.in: the list of the site's files as they are
# after the build, each with the SHA-256 of its bytes, and a cache name from
# a hash of all of them.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P site_worker.cmake
file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM site_files sw.js)
list(SORT site_files)
set(hashes "")
set(SITE_FILES "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  if(SITE_FILES)
    string(APPEND SITE_FILES ",")
  endif()
  string(APPEND SITE_FILES "\n  ['${name}', '${hash}']")
endforeach()
string(SHA256 SITE_HASH "${hashes}")
string(SUBSTRING ${SITE_HASH} 0 16 SITE_HASH)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
