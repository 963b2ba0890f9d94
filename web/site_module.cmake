# Puts the games' page modules into SITE: each game's FROM/GAME/primary.wasm
# as GAME.wasm and FROM/GAME/deferred.wasm as GAME.deferred.wasm (the module
# split at its first wait), and their JavaScript, which is the same for every game (the
# same imports, names unminified, the same file system and pre-js), once as
# module.js, so that a second game costs only its wasm. A game whose
# JavaScript differs fails the build: it would need a module.js of its own.
#   cmake -DSITE=DIR -DFROM=DIR -DGAMES="a|b" -P site_module.cmake
string(REPLACE "|" ";" games "${GAMES}")
list(GET games 0 first)
file(MAKE_DIRECTORY ${SITE})
foreach(game ${games})
  file(COPY_FILE ${FROM}/${game}/primary.wasm ${SITE}/${game}.wasm ONLY_IF_DIFFERENT)
  file(COPY_FILE ${FROM}/${game}/deferred.wasm ${SITE}/${game}.deferred.wasm ONLY_IF_DIFFERENT)
  file(SHA256 ${FROM}/${game}/module.js sum)
  if(game STREQUAL first)
    set(first_sum ${sum})
  elseif(NOT sum STREQUAL first_sum)
    message(FATAL_ERROR "${FROM}/${game}/module.js is not ${FROM}/${first}/module.js: "
                        "the page's games no longer share their module's JavaScript")
  endif()
endforeach()
file(COPY_FILE ${FROM}/${first}/module.js ${SITE}/module.js ONLY_IF_DIFFERENT)
