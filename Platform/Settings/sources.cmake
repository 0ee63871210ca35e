target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.h
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStores.h
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStores.cpp)
