# keytime: times a window from outside through XTest (the window figures).
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND AND X11_Xext_FOUND)
  add_executable(keytime ${CMAKE_CURRENT_LIST_DIR}/keytime.cpp)
  target_link_libraries(keytime PRIVATE X11::X11 X11::Xtst X11::Xext)
endif()
