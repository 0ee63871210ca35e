target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FunctionsClient.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalFunctionsClient.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalFunctionsClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeFunctionsClient.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeFunctionsClient.cpp)
