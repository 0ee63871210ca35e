target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BrivelManager.h
    ${CMAKE_CURRENT_LIST_DIR}/BrivelManager.cpp)
