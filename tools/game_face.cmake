# add_game_face(TARGET LINE "what it is" [TILE_SETS FILE...]): a game's face,
# face.cpp in its folder, with its icon drawn at build time from the folder's
# icon.txt into a C array at the window icon's size. The line, and the tile
# sets the game takes as its argument (the first its standard one, taken
# with none), are the game's entry in the page's chooser: each game is
# listed in the global property PAGE_GAMES as NAME|LINE|FILE,FILE...
function(add_game_face target)
  cmake_parse_arguments(PARSE_ARGV 1 FACE "" "LINE" "TILE_SETS")
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/face)
  set(header ${header_dir}/game_icon.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${header_dir}
    COMMAND icongen ${CMAKE_CURRENT_SOURCE_DIR}/icon.txt 64 ${header} --c GAME_ICON
    DEPENDS icongen ${CMAKE_CURRENT_SOURCE_DIR}/icon.txt
    COMMENT "Drawing the icon of ${target}")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/face.cpp ${header})
  target_include_directories(${target} PRIVATE ${header_dir})
  string(REPLACE ";" "," sets "${FACE_TILE_SETS}")
  set_property(GLOBAL APPEND PROPERTY PAGE_GAMES "${target}|${FACE_LINE}|${sets}")
endfunction()
