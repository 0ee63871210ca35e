target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FirestoreService.h
    ${CMAKE_CURRENT_LIST_DIR}/FirestoreService.cpp)
