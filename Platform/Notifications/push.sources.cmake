target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LocalPushDelivery.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalPushDelivery.cpp)
