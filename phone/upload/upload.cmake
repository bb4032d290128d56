# The uploads: the upload form (pictures, category, tags, author, position), its upload pipeline and
# mails, and the gallery of the user's own uploads with their edit and deletion.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_ids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_authors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_mail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_mails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_pipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_tags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uploaded_files_ui.cpp)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/upload_flow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_form_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_pixels_test.cpp)
