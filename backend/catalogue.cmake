# Records and their JSON form, the REST layer, the catalogue client and its writes.
list(APPEND BACKEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/json/json_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/optional_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/optional_text_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/scenario_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/user.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/firebase_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/firebase_database_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/firebase_database_orvovr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/catalogue_collections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/catalogue_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/catalogue_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/storage_urls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/database_writes.cpp
)
list(APPEND BACKEND_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/json/json_value_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/catalogue_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/optional_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/optional_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model/account_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/catalogue_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/rest_layer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/catalogue_load_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/catalogue_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/record_stream_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/storage_urls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database/database_writes_test.cpp
)
list(APPEND BACKEND_TEST_LIBS orvo_testing localbackend)
list(APPEND BACKEND_TEST_DEFINITIONS BACKEND_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}")
