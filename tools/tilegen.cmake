# tilegen turns the tile pictures kept as text into pokuro's tile file, made
# next to the programs so that pokuro finds it when started there.
if(NOT TARGET tilegen)
  add_executable(tilegen ${CMAKE_CURRENT_LIST_DIR}/tilegen.cpp)
  target_link_libraries(tilegen PRIVATE lcdlib machine_headless)
endif()

set(POKURO_TILE_SOURCE ${PROJECT_SOURCE_DIR}/assets/pokuro_tiles.txt)
set(POKURO_TILE_FILE ${CMAKE_BINARY_DIR}/pokuro.bf4)
add_custom_command(
  OUTPUT ${POKURO_TILE_FILE}
  COMMAND tilegen ${POKURO_TILE_SOURCE} ${POKURO_TILE_FILE}
  DEPENDS tilegen ${POKURO_TILE_SOURCE}
  COMMENT "Making pokuro.bf4 from the tile pictures")
add_custom_target(pokuro_tiles ALL DEPENDS ${POKURO_TILE_FILE})
