# Content library, spreadsheet reader, questionnaire answer queue, picture upload and stored-file metadata.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/library/content_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/spreadsheet_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/google_sheet_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/google_sheet_vantel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/services_local_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/google_sheet_commons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/answer_web_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/storage_upload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/storage_upload_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/fb_storage.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/library/content_library_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/services_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/google_sheet_vantel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheets/questionaire_queue_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/storage_upload_test.cpp
)
list(APPEND BACKEND_TEST_LIBS orvo_testing localbackend)
