# Scenario activities: quests, game managers, question boards, carry-and-drop, status menu, tutorial.
# Each concern lists its sources and tests in its own fragment (<concern>/<concern>.cmake).
target_sources(vr PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reset_scene.cpp)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/activities_test.cpp)
file(GLOB activities_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/*.cmake)
foreach(activities_fragment ${activities_fragments})
  include(${activities_fragment})
endforeach()
