target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NotificationCenter.h
    ${CMAKE_CURRENT_LIST_DIR}/NotificationCenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Messaging.h
    ${CMAKE_CURRENT_LIST_DIR}/Messaging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PushRegistration.h
    ${CMAKE_CURRENT_LIST_DIR}/PushRegistration.cpp)
