target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BrivelError.h
    ${CMAKE_CURRENT_LIST_DIR}/BrivelError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FunctionResponses.h
    ${CMAKE_CURRENT_LIST_DIR}/FunctionResponses.cpp)
