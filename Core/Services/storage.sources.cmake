target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StorageService.h
    ${CMAKE_CURRENT_LIST_DIR}/StorageService.cpp)
