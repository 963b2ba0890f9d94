# fontgen: turns the installed bitmap fonts into the machine's font ROM
# (machine/core/font.cmake runs it at build time).
find_package(Iconv REQUIRED)

add_executable(fontgen ${CMAKE_CURRENT_LIST_DIR}/fontgen.cpp)
target_link_libraries(fontgen PRIVATE base Iconv::Iconv)
# A build tool, not a program of the machine: keep it out of the top of the tree.
set_target_properties(fontgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
