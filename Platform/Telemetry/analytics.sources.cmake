target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsClient.h
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AttributionClient.h
    ${CMAKE_CURRENT_LIST_DIR}/AttributionClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrackingAuthorization.h
    ${CMAKE_CURRENT_LIST_DIR}/TrackingAuthorization.cpp)
