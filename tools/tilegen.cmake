# tilegen turns the tile pictures kept as text into pokuro's tile file, made
# next to the programs so that pokuro finds it when started there.
add_executable(tilegen ${CMAKE_CURRENT_LIST_DIR}/tilegen.cpp)
target_link_libraries(tilegen PRIVATE tileset_file)

set(POKURO_TILE_SOURCE ${PROJECT_SOURCE_DIR}/assets/pokuro_tiles.txt)
set(POKURO_TILE_FILE ${CMAKE_BINARY_DIR}/pokuro.bf4)
add_custom_command(
  OUTPUT ${POKURO_TILE_FILE}
  COMMAND tilegen ${POKURO_TILE_SOURCE} ${POKURO_TILE_FILE}
  DEPENDS tilegen ${POKURO_TILE_SOURCE}
  COMMENT "Making pokuro.bf4 from the tile pictures")
add_custom_target(pokuro_tiles ALL DEPENDS ${POKURO_TILE_FILE})

# Every tile file that ships with the game: installed into the package's
# data folder and given to each player's own folder.
set(POKURO_TILE_FILES ${POKURO_TILE_FILE})
