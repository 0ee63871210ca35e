target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Publisher.h
    ${CMAKE_CURRENT_LIST_DIR}/Cancellable.h
    ${CMAKE_CURRENT_LIST_DIR}/Cancellable.cpp)
