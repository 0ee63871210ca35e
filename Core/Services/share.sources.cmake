target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TikTokService.h
    ${CMAKE_CURRENT_LIST_DIR}/SnapService.h
    ${CMAKE_CURRENT_LIST_DIR}/InstagramService.h)
