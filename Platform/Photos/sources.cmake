target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PhotoItemLoader.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalPhotoItemLoader.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalPhotoItemLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakePhotoItemLoader.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoDecoder.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PhotoLibrary.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalPhotoLibrary.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalPhotoLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakePhotoLibrary.h)
