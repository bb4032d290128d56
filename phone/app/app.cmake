# The phone's component types and scene files for the app; the scene files are copied beside the app.
target_sources(phone PRIVATE ${CMAKE_CURRENT_LIST_DIR}/phone_app.cpp)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/phone_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/phone_pixels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/phone_sounds_test.cpp
)
# The app loads the phone's scenes from beside itself.
configure_file(${PROJECT_SOURCE_DIR}/phone/scenes/Phone.json ${PROJECT_BINARY_DIR}/apps/scenes/phone/Phone.json COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/phone/scenes/Loader.json ${PROJECT_BINARY_DIR}/apps/scenes/phone/Loader.json COPYONLY)
