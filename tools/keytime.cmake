# keytime: times a window from outside through XTest (the window figures);
# x_floor, the minimal X client they are held against.
# x_window, the finding of a program's window, serves it and the window tests.
find_package(X11 QUIET)
if(X11_FOUND)
  add_library(x_window STATIC ${CMAKE_CURRENT_LIST_DIR}/x_window.cpp)
  target_include_directories(x_window PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(x_window PUBLIC X11::X11)
endif()
if(X11_FOUND AND X11_XTest_FOUND)
  # x_input, pointer motion and key bursts sent through XTest, likewise.
  add_library(x_input STATIC ${CMAKE_CURRENT_LIST_DIR}/x_input.cpp)
  target_include_directories(x_input PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(x_input PUBLIC X11::X11 X11::Xtst)
endif()
if(X11_FOUND AND X11_XTest_FOUND AND X11_Xext_FOUND)
  add_executable(keytime ${CMAKE_CURRENT_LIST_DIR}/keytime.cpp)
  target_link_libraries(keytime PRIVATE x_window x_input X11::X11 X11::Xtst X11::Xext)
endif()
if(X11_FOUND)
  # x_floor, the least an X program does to show a picture: the floor of the figures.
  add_executable(x_floor ${CMAKE_CURRENT_LIST_DIR}/x_floor.cpp)
  target_link_libraries(x_floor PRIVATE X11::X11)
endif()
