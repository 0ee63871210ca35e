target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AuthenticationService.h
    ${CMAKE_CURRENT_LIST_DIR}/AuthenticationService.cpp)
