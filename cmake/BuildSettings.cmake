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

# A Qt Quick Test executable run once per flavour (tests <name>_quovix and <name>_brivel): the
# flavour comes in as BRIVEL_TEST_FLAVOUR, screenshots go to BRIVEL_SCREENSHOT_DIR (the test
# folder's "screenshots" in the build), the QML test files are the source folder's.
function(brivel_add_flavour_quick_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::QuickTest ${T_LIBS})
    foreach(flavour quovix brivel)
        add_test(NAME ${name}_${flavour} COMMAND ${name} -input ${CMAKE_CURRENT_SOURCE_DIR})
        set_tests_properties(${name}_${flavour} PROPERTIES TIMEOUT 300 ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic;BRIVEL_TEST_FLAVOUR=${flavour};BRIVEL_SCREENSHOT_DIR=${CMAKE_CURRENT_BINARY_DIR}/screenshots")
    endforeach()
endfunction()

# Includes every sources.cmake and <name>.sources.cmake below `dir`, skipping folders that are
# QML modules of their own (those that hold a CMakeLists.txt below `dir`).
function(brivel_include_sources dir)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/sources.cmake ${dir}/*.sources.cmake)
    foreach(list ${lists})
        get_filename_component(d ${list} DIRECTORY)
        set(skip FALSE)
        while(NOT d STREQUAL dir)
            if(EXISTS ${d}/CMakeLists.txt)
                set(skip TRUE)
            endif()
            get_filename_component(d ${d} DIRECTORY)
        endwhile()
        if(NOT skip)
            include(${list})
        endif()
    endforeach()
endfunction()
