# dump2png: a screen memory dump as a PNG picture.
find_package(PNG REQUIRED)
add_executable(dump2png ${CMAKE_CURRENT_LIST_DIR}/dump2png.cpp)
target_include_directories(dump2png PRIVATE ${PROJECT_SOURCE_DIR}/machine)
target_link_libraries(dump2png PRIVATE PNG::PNG)
