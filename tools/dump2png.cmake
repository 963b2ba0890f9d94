# dump2png: a screen memory dump as a PNG picture. It knows the screen's
# layout from the machine's public headers but links no machine.
add_executable(dump2png ${CMAKE_CURRENT_LIST_DIR}/dump2png.cpp)
target_link_libraries(dump2png PRIVATE machine_api shade_png)
