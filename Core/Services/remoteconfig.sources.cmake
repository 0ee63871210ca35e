target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigService.h
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigService.cpp)
