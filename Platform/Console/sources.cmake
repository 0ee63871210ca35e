target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PlainOutput.h
    ${CMAKE_CURRENT_LIST_DIR}/PlainOutput.cpp)
