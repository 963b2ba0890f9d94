# tilegen turns the tile pictures kept as text into pokuro's tile files, made
# next to the programs so that pokuro finds them when started there:
# assets/NAME_tiles.txt becomes NAME.bf4, loaded by `pokuro NAME`. A wasm
# build has the host's tilegen already (tools/CMakeLists.txt).
if(NOT TARGET tilegen)
  add_executable(tilegen ${CMAKE_CURRENT_LIST_DIR}/tilegen.cpp)
  target_link_libraries(tilegen PRIVATE tileset_file base)
endif()

# pokuro first: its file is the default set. Every tile file built here
# ships with the game: installed into the package's data folder and given to
# each player's own folder.
set(POKURO_TILE_SETS pokuro dice cards)
set(POKURO_TILE_FILES "")
foreach(set_name ${POKURO_TILE_SETS})
  set(source ${PROJECT_SOURCE_DIR}/assets/${set_name}_tiles.txt)
  set(tile_file ${CMAKE_BINARY_DIR}/${set_name}.bf4)
  add_custom_command(
    OUTPUT ${tile_file}
    COMMAND tilegen ${source} ${tile_file}
    DEPENDS tilegen ${source}
    COMMENT "Making ${set_name}.bf4 from the tile pictures")
  list(APPEND POKURO_TILE_FILES ${tile_file})
endforeach()
# The default set, by itself, for the tests that look at it.
set(POKURO_TILE_FILE ${CMAKE_BINARY_DIR}/pokuro.bf4)
add_custom_target(pokuro_tile_sets ALL DEPENDS ${POKURO_TILE_FILES})
