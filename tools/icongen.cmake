# icongen: the games' icons, drawn as text in the panel's shades, as PNGs
# (or a C array, for a window icon). It links no machine.
add_executable(icongen ${CMAKE_CURRENT_LIST_DIR}/icongen.cpp)
target_link_libraries(icongen PRIVATE shade_png)
