# The lobby: its page controller and pages.
list(APPEND HEADSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lobby_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_ui_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_ui_orvo_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_welcome_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_login_register.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_my_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_my_profile_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_my_activities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_country_selector.cpp
)
list(APPEND HEADSET_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lobby_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_profile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lobby_activities_test.cpp
)
