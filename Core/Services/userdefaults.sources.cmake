target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/UserDefaultsService.h
    ${CMAKE_CURRENT_LIST_DIR}/UserDefaultsService.cpp)
