target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TikTokShareRequest.h
    ${CMAKE_CURRENT_LIST_DIR}/TikTokOpenSdk.h
    ${CMAKE_CURRENT_LIST_DIR}/TikTokOpenSdk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SnapchatApi.h)
