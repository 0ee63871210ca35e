target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FunctionsService.h
    ${CMAKE_CURRENT_LIST_DIR}/FunctionsService.cpp)
