# add_game_face(TARGET [GAME_DIR]): a game's face, face.cpp in its folder (the
# current one unless GAME_DIR names it), with its icon drawn at build time
# from the folder's icon.txt into a C array at the window icon's size.
function(add_game_face target)
  set(game_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(game_dir ${ARGV1})
  endif()
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_face)
  set(header ${header_dir}/game_icon.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${header_dir}
    COMMAND icongen ${game_dir}/icon.txt 64 ${header} --c GAME_ICON
    DEPENDS icongen ${game_dir}/icon.txt
    COMMENT "Drawing the icon of ${target}")
  target_sources(${target} PRIVATE ${game_dir}/face.cpp ${header})
  target_include_directories(${target} PRIVATE ${header_dir})
  add_custom_target(${target}_icon DEPENDS ${header})  # for a build of the same sources elsewhere
endfunction()

# page_game(NAME LINE "what it is" [TILE_SETS FILE... TILES_DRAWN_BY TOOL
#           TILES_MADE_BY TARGET]): the game's entry in the web page's chooser:
# its line, and the tile sets it takes as its argument (the first its
# standard one, taken with none), which the chooser shows as pictures that
# `TOOL show FILE PNG --force` draws once TARGET has made the files. The
# page's build reads them from the global property PAGE_GAMES,
# NAME|LINE|FILE,FILE...|TOOL|TARGET
# page_game_entry(ENTRY): one PAGE_GAMES entry read into the caller's
# game, line, tile_files (a list), tile_tool and tile_maker.
macro(page_game_entry entry)
  string(REPLACE "|" ";" page_game_fields "${entry}")
  list(GET page_game_fields 0 game)
  list(GET page_game_fields 1 line)
  list(GET page_game_fields 2 tile_files)
  list(GET page_game_fields 3 tile_tool)
  list(GET page_game_fields 4 tile_maker)
  string(REPLACE "," ";" tile_files "${tile_files}")
endmacro()

function(page_game name)
  cmake_parse_arguments(PARSE_ARGV 1 PAGE "" "LINE;TILES_DRAWN_BY;TILES_MADE_BY" "TILE_SETS")
  string(REPLACE ";" "," sets "${PAGE_TILE_SETS}")
  set_property(GLOBAL APPEND PROPERTY PAGE_GAMES
               "${name}|${PAGE_LINE}|${sets}|${PAGE_TILES_DRAWN_BY}|${PAGE_TILES_MADE_BY}")
endfunction()
