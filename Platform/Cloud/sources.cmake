target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Value.h
    ${CMAKE_CURRENT_LIST_DIR}/Value.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentCoder.h
    ${CMAKE_CURRENT_LIST_DIR}/DocumentCoder.cpp)
