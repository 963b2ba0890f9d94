# The page's own files in a site folder: index.html (the style in it) and
# the app manifest made from the games the build has (PAGE_GAMES), and page.js:
# the page's ES modules (and page_games.js, made from PAGE_GAMES) bundled
# into one module (esbuild), which the browser fetches and starts at once
# where a chain of two dozen would be fetched a few at a time, then
# squeezed (terser, as an ES module; left as bundled where terser is
# missing). page_files(SITE EXTRA_MODULE): the tests' site bundles its own
# module too (page_test.js), which the players' site never holds.
# The second part (PAGE_LATER_MODULES) is bundled alike into page_later.js,
# which the first imports once its first frame is up; what the second
# imports of the first it takes from page.js itself, so that both share
# one of each module: page.js exports what they import, and the second
# part is bundled beside stand-ins that take it from there.

# What PAGE_GAMES says, as the page's words and its data.
set(PAGE_CHOOSER "")
set(PAGE_GAME_LIST "")
set(PAGE_SHORTCUTS "")
set(PAGE_GAMES_DATA "")
set(tiled "")
set(tile_chooser "")
foreach(entry ${PAGE_GAMES})
  page_game_entry("${entry}")
  set(sets "")
  foreach(file ${tile_files})
    get_filename_component(set_name ${file} NAME_WE)
    list(APPEND sets ${set_name})
  endforeach()
  string(APPEND PAGE_CHOOSER "    <a class=\"game\" href=\"?game=${game}\" data-game=\"${game}\">${game} — ${line}</a>\n")
  if(PAGE_GAME_LIST)
    string(APPEND PAGE_GAME_LIST ", ")
    string(APPEND PAGE_SHORTCUTS ",\n")
    string(APPEND PAGE_GAMES_DATA ",\n")
  endif()
  string(APPEND PAGE_GAME_LIST "${game} (${line})")
  string(SUBSTRING "${line}" 0 1 initial)
  string(TOUPPER "${initial}" initial)
  string(SUBSTRING "${line}" 1 -1 rest)
  string(APPEND PAGE_SHORTCUTS "    { \"name\": \"${game}\", \"description\": \"${initial}${rest}\", \"url\": \"./?game=${game}\",\n"
                               "      \"icons\": [{ \"src\": \"icons/${game}-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\" }] }")
  set(quoted "")
  foreach(set_name ${sets})
    list(APPEND quoted "'${set_name}'")
  endforeach()
  string(REPLACE ";" ", " quoted "${quoted}")
  string(APPEND PAGE_GAMES_DATA "  { name: '${game}', line: '${line}', tiles: [${quoted}] }")
  if(sets)
    if(tiled)
      message(FATAL_ERROR "The page has one tile set chooser: ${tiled} and ${game} both take tile sets")
    endif()
    set(tiled ${game})
    list(GET sets 0 standard)
    string(APPEND tile_chooser "    <label>Tile set for ${game}\n      <select id=\"tiles\">\n"
                               "        <option value=\"${standard}\">${standard} (the standard set)</option>\n")
    list(SUBLIST sets 1 -1 others)
    foreach(set_name ${others})
      string(APPEND tile_chooser "        <option value=\"${set_name}\">${set_name}</option>\n")
    endforeach()
    string(APPEND tile_chooser "        <option value=\"own\">a .bf4 file of my own…</option>\n      </select>\n    </label>\n"
                               "    <input id=\"tile-file\" type=\"file\" accept=\".bf4\" hidden>\n")
    string(APPEND tile_chooser "    <span id=\"tile-pictures\" role=\"group\" aria-label=\"Tile sets for ${game}\">\n")
    foreach(set_name ${sets})
      string(APPEND tile_chooser "      <button type=\"button\" class=\"tile-set\" data-set=\"${set_name}\" aria-pressed=\"false\">"
                                 "<img loading=\"lazy\" src=\"tiles/${set_name}.png\" width=\"160\" height=\"32\" alt=\"\"> ${set_name}</button>\n")
    endforeach()
    string(APPEND tile_chooser "    </span>\n")
  endif()
endforeach()
string(APPEND PAGE_CHOOSER "${tile_chooser}")
list(GET PAGE_GAME_NAMES 0 PAGE_FIRST_GAME)
list(JOIN PAGE_GAME_NAMES "', '" PAGE_GAME_NAMES_JS)
set(PAGE_GAME_NAMES_JS "'${PAGE_GAME_NAMES_JS}'")
set(PAGE_GAMES_JS ${CMAKE_CURRENT_BINARY_DIR}/page_games.js)
file(CONFIGURE OUTPUT ${PAGE_GAMES_JS} CONTENT
"// The games of the page, made at build time from the games' folders: each
// one's name, its line in the chooser and the tile sets it takes as its
// argument (the first its standard one, given as none).
export const GAMES = [
@PAGE_GAMES_DATA@
];
" @ONLY)

find_program(TERSER_EXECUTABLE terser)
find_program(ESBUILD_EXECUTABLE esbuild)
if(NOT ESBUILD_EXECUTABLE)
  message(FATAL_ERROR "esbuild is needed to bundle the page's modules (scripts/build-web.sh installs it)")
endif()

# Copies the modules named in ARGN from the source folder into DIR, where the
# bundler finds them beside what the build makes; COPIES: the copies made.
function(gather_modules dir what copies)
  set(sources "")
  set(made "")
  foreach(module ${ARGN})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${module})
    list(APPEND made ${dir}/${module})
  endforeach()
  add_custom_command(OUTPUT ${made}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${sources} ${dir}
    DEPENDS ${sources}
    COMMENT "Gathering the page's ${what}"
    VERBATIM)
  set(${copies} ${made} PARENT_SCOPE)
endfunction()

# The modules beside page_games.js in one folder, where the bundler finds them all.
set(PAGE_MODULES_DIR ${CMAKE_CURRENT_BINARY_DIR}/page_modules)
gather_modules(${PAGE_MODULES_DIR} modules PAGE_MODULE_COPIES ${PAGE_MODULES} page_test.js)

# The second part's modules, beside a stand-in for each module of the first
# that they import, which takes the names they import (read from their
# import lines) from page.js.
set(PAGE_LATER_DIR ${CMAKE_CURRENT_BINARY_DIR}/page_modules_later)
set(PAGE_LATER_SOURCES "")
set(PAGE_SHARED "")
foreach(module ${PAGE_LATER_MODULES})
  list(APPEND PAGE_LATER_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${module})
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${module} imports REGEX "^(import|export) .* from '\\./[a-z0-9_]+\\.js';$")
  foreach(line ${imports})
    string(REGEX REPLACE ".* from '\\./([a-z0-9_]+\\.js)';$" "\\1" imported "${line}")
    if(imported IN_LIST PAGE_LATER_MODULES)
      continue()
    endif()
    if(NOT line MATCHES "^import { ([A-Za-z0-9_, ]+) } from ")
      message(FATAL_ERROR "${module}: the second part takes names of the first as import { a, b } from '...': ${line}")
    endif()
    string(REPLACE ", " ";" names "${CMAKE_MATCH_1}")
    list(APPEND PAGE_SHARED ${imported})
    list(APPEND shared_${imported} ${names})
  endforeach()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PAGE_LATER_SOURCES})
list(REMOVE_DUPLICATES PAGE_SHARED)
foreach(module ${PAGE_SHARED})
  list(REMOVE_DUPLICATES shared_${module})
  list(JOIN shared_${module} ", " names_${module})
  file(CONFIGURE OUTPUT ${PAGE_LATER_DIR}/${module}
       CONTENT "// What the second part takes of ${module}, from page.js.\nexport { ${names_${module}} } from './page.js';\n")
endforeach()
gather_modules(${PAGE_LATER_DIR} "second part" PAGE_LATER_COPIES ${PAGE_LATER_MODULES})
add_custom_target(page_modules DEPENDS ${PAGE_MODULE_COPIES} ${PAGE_LATER_COPIES})
configure_file(${PAGE_GAMES_JS} ${PAGE_MODULES_DIR}/page_games.js COPYONLY)

# A bundle of ENTRY into SITE/NAME, squeezed; ARGN: esbuild's further options.
function(page_bundle site name entry)
  get_filename_component(site_name ${site} NAME)
  set(bundled ${CMAKE_CURRENT_BINARY_DIR}/${site_name}_${name})
  if(TERSER_EXECUTABLE)
    set(squeeze ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                ${TERSER_EXECUTABLE} ${bundled} --module --compress --mangle -o ${site}/${name})
  else()
    set(squeeze ${CMAKE_COMMAND} -E copy ${bundled} ${site}/${name})
  endif()
  add_custom_command(OUTPUT ${site}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${ESBUILD_EXECUTABLE} ${entry} --bundle --format=esm --log-level=warning --outfile=${bundled} ${ARGN}
    COMMAND ${squeeze}
    DEPENDS ${entry} ${PAGE_MODULE_COPIES} ${PAGE_LATER_COPIES} ${PAGE_MODULES_DIR}/page_games.js
    COMMENT "Bundling the page's modules into ${site}/${name}"
    VERBATIM)
endfunction()

# The style, squeezed (esbuild), in index.html itself: the page is laid out
# once one file is in (shown sooner than with page.css beside it, measured).
# The page's own comments are left out of what it sends.
execute_process(COMMAND ${ESBUILD_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/page.css --minify --log-level=warning
                OUTPUT_VARIABLE PAGE_CSS COMMAND_ERROR_IS_FATAL ANY)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/index.html.in PAGE_HTML)
string(REGEX REPLACE "<!--[^>]*-->\n" "" PAGE_HTML "${PAGE_HTML}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/page.css ${CMAKE_CURRENT_SOURCE_DIR}/index.html.in)

function(page_files site extra)
  get_filename_component(name ${site} NAME)
  # The bundle's entry: the page's start, the extra module after it, and
  # what the second part takes of the first.
  set(entry ${PAGE_MODULES_DIR}/${name}_entry.js)
  set(imports "import './page_start.js';\n")
  if(extra)
    string(APPEND imports "import './${extra}';\n")
  endif()
  foreach(module ${PAGE_SHARED})
    string(APPEND imports "export { ${names_${module}} } from './${module}';\n")
  endforeach()
  file(CONFIGURE OUTPUT ${entry} CONTENT "// The modules of ${name}/page.js, in the order they start.\n${imports}")
  page_bundle(${site} page.js ${entry} --external:./page_later.js)
  page_bundle(${site} page_later.js ${PAGE_LATER_DIR}/page_later.js --external:./page.js)
  file(CONFIGURE OUTPUT ${site}/index.html CONTENT "${PAGE_HTML}" @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/manifest.webmanifest.in ${site}/manifest.webmanifest @ONLY)
  add_custom_target(page_files_${name} ALL DEPENDS ${site}/page.js ${site}/page_later.js)
  add_dependencies(page_files_${name} page_modules)
endfunction()
