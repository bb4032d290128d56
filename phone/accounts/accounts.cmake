# The account screens: sign-in and registration, the profile with its pictures, and the picture crop.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accounts_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crop_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crop_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_crop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_cropper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_ui.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/crop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accounts_pixels_test.cpp
)
