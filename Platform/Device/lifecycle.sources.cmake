target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationLifecycle.h
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationLifecycle.cpp)
