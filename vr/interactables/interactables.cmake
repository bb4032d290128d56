# Objects that can be picked up, carried and placed.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/grabbable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hand_grab_item.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/grab_test.cpp)
