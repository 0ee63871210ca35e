target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TabItems.h
    ${CMAKE_CURRENT_LIST_DIR}/TabItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationManager.h
    ${CMAKE_CURRENT_LIST_DIR}/NotificationManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdjustManager.h
    ${CMAKE_CURRENT_LIST_DIR}/AdjustManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsManager.h
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsManager.cpp)
