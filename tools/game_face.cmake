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
endfunction()
