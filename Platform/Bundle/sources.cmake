target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Bundle.h
    ${CMAKE_CURRENT_LIST_DIR}/Bundle.cpp)
