# add_game_face(TARGET): a game's face, face.cpp in its folder, with its icon
# drawn at build time from the folder's icon.txt into a C array at the
# window icon's size.
function(add_game_face target)
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/face)
  set(header ${header_dir}/game_icon.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${header_dir}
    COMMAND icongen ${CMAKE_CURRENT_SOURCE_DIR}/icon.txt 64 ${header} --c GAME_ICON
    DEPENDS icongen ${CMAKE_CURRENT_SOURCE_DIR}/icon.txt
    COMMENT "Drawing the icon of ${target}")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/face.cpp ${header})
  target_include_directories(${target} PRIVATE ${header_dir})
endfunction()
