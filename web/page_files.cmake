# The page's own files in a site folder: index.html, the app manifest and
# page_games.js made from the games the build has (PAGE_GAMES), the style,
# and every script squeezed alike (terser, as an ES module; copied where
# terser is missing). page_files(SITE EXTRA_MODULE): the tests' site adds
# its own module (page_test.js), which the players' site never holds.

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
                                 "<img src=\"tiles/${set_name}.png\" width=\"160\" height=\"32\" alt=\"\"> ${set_name}</button>\n")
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

function(page_files site extra)
  set(outputs "")
  set(preloads "")
  foreach(module ${PAGE_MODULES} page_games.js ${extra})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${module})
    if(module STREQUAL page_games.js)
      set(source ${PAGE_GAMES_JS})
    endif()
    if(TERSER_EXECUTABLE)
      set(make ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
               ${TERSER_EXECUTABLE} ${source} --module --compress --mangle -o ${site}/${module})
    else()
      set(make ${CMAKE_COMMAND} -E copy ${source} ${site}/${module})
    endif()
    add_custom_command(OUTPUT ${site}/${module}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
      COMMAND ${make}
      DEPENDS ${source}
      COMMENT "Squeezing ${module} into ${site}"
      VERBATIM)
    list(APPEND outputs ${site}/${module})
    list(APPEND preloads "'${module}'")
  endforeach()
  list(JOIN preloads ", " PAGE_MODULES_JS)
  set(PAGE_SCRIPTS "<script type=\"module\" src=\"page_start.js\"></script>")
  if(extra)
    string(APPEND PAGE_SCRIPTS "\n<script type=\"module\" src=\"${extra}\"></script>")
  endif()
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/index.html.in ${site}/index.html @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/manifest.webmanifest.in ${site}/manifest.webmanifest @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/page.css ${site}/page.css COPYONLY)
  get_filename_component(name ${site} NAME)
  add_custom_target(page_files_${name} ALL DEPENDS ${outputs})
endfunction()
