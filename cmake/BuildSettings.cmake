# Per-flavour constants. They are settings of the build: override with -D on the cmake line.
set(BRIVEL_QUOVIX_BUNDLE_PREFIX "app.quovix" CACHE STRING "Bundle-identifier prefix of the people flavour")
set(BRIVEL_BRIVEL_BUNDLE_PREFIX "app.brivel" CACHE STRING "Bundle-identifier prefix of the pets flavour")
set(BRIVEL_QUOVIX_BUNDLE_ID "${BRIVEL_QUOVIX_BUNDLE_PREFIX}.ios" CACHE STRING "Bundle identifier of the Quovix executable")
set(BRIVEL_BRIVEL_BUNDLE_ID "${BRIVEL_BRIVEL_BUNDLE_PREFIX}.ios" CACHE STRING "Bundle identifier of the Brivel executable")
set(BRIVEL_SHORT_VERSION "1.0.0" CACHE STRING "Marketing version (CFBundleShortVersionString)")
set(BRIVEL_BUILD_NUMBER "1" CACHE STRING "Build number (CFBundleVersion)")

set(BRIVEL_QUOVIX_SUPPORT_EMAIL "support@quovix.app" CACHE STRING "")
set(BRIVEL_BRIVEL_SUPPORT_EMAIL "support@brivel.app" CACHE STRING "")
set(BRIVEL_GENERAL_SUPPORT_EMAIL "support@orbanix.dev" CACHE STRING "Support address when the flavour is unknown")
set(BRIVEL_QUOVIX_APP_STORE_ID "1000000001" CACHE STRING "")
set(BRIVEL_BRIVEL_APP_STORE_ID "1000000002" CACHE STRING "")
set(BRIVEL_QUOVIX_FACEBOOK_APP_ID "1000000000000001" CACHE STRING "")
set(BRIVEL_BRIVEL_FACEBOOK_APP_ID "100000000000002" CACHE STRING "")
set(BRIVEL_QUOVIX_ADJUST_TOKEN "quovix000001" CACHE STRING "Attribution app token")
set(BRIVEL_BRIVEL_ADJUST_TOKEN "brivel000002" CACHE STRING "Attribution app token")
set(BRIVEL_QUOVIX_WEBSITE "https://quovix.app" CACHE STRING "")
set(BRIVEL_BRIVEL_WEBSITE "https://brivel.app" CACHE STRING "")

foreach(pair "QUOVIX;BRIVEL" "BRIVEL;QUOVIX")
    list(GET pair 0 a)
    list(GET pair 1 b)
    string(FIND "${BRIVEL_${a}_BUNDLE_PREFIX}" "${BRIVEL_${b}_BUNDLE_PREFIX}" at)
    if(at EQUAL 0)
        message(FATAL_ERROR "Bundle prefixes must be disjoint: '${BRIVEL_${b}_BUNDLE_PREFIX}' starts '${BRIVEL_${a}_BUNDLE_PREFIX}'")
    endif()
endforeach()
if(BRIVEL_QUOVIX_BUNDLE_PREFIX STREQUAL "" OR BRIVEL_BRIVEL_BUNDLE_PREFIX STREQUAL "")
    message(FATAL_ERROR "Bundle prefixes must not be empty")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)

# brivel_add_test(<Name> SOURCES ... LIBS ...): one Qt Test executable under CTest, headless.
function(brivel_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic;${T_ENV}"
        TIMEOUT 300)
endfunction()
