target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/UserPushTokenDocument.h
    ${CMAKE_CURRENT_LIST_DIR}/UserPushTokenDocument.cpp)
