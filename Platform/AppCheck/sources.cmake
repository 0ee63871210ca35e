target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AppCheck.h
    ${CMAKE_CURRENT_LIST_DIR}/AppCheck.cpp)
