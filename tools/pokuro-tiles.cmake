# pokuro-tiles: a player's tool for pokuro's tile files, built beside the games (and
# installed with them). It links the tile file's format and libpng, no machine.
add_executable(pokuro-tiles ${CMAKE_CURRENT_LIST_DIR}/pokuro_tiles.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pokuro_tiles_sets.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pokuro_tiles_save.cpp)
target_include_directories(pokuro-tiles PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pokuro-tiles PRIVATE tileset_file shade_png machine_api)
set_target_properties(pokuro-tiles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
