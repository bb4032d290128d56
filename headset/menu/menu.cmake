# The tabbed menu: its controller, tab bar, pages, tile grid and galleries.
list(APPEND HEADSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/grid_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galleries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/triptych_gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/experience_gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backgrounds_gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tab_selector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_controller.cpp
)
list(APPEND HEADSET_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/triptych_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seams_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_and_tabs_test.cpp
)
