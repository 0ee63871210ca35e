target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StorageClient.h
    ${CMAKE_CURRENT_LIST_DIR}/StoragePath.h
    ${CMAKE_CURRENT_LIST_DIR}/StoragePath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalStorageClient.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalStorageClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeStorageClient.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeStorageClient.cpp)
