# QML modules of the app: each folder that holds screens or shared QML is a static library and a
# QML module, made by brivel_add_qml_module. Every module made so registers its plugin; after
# the last one, brivel_finish_qml_modules() makes each module's compiled QML depend on the types
# of the modules it uses, writes BrivelQmlPlugins.h (one Q_IMPORT_QML_PLUGIN a module) and makes
# the target brivel_qml_plugins that links them all. The executables and every Quick test link
# that target and include that header, so a new module is imported everywhere without further
# wiring.

# brivel_add_qml_module(<target> URI <Brivel.Folder> [LIBS ...] [DEPENDENCIES ...] [IMPORTS ...]
#                       [QML_FILES ...] [SOURCES ...] [RESOURCES ...])
function(brivel_add_qml_module target)
    set(lists DEPENDENCIES IMPORTS QML_FILES SOURCES RESOURCES)
    cmake_parse_arguments(M "" "URI" "LIBS;${lists}" ${ARGN})
    if(M_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "brivel_add_qml_module(${target}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
    endif()
    # Every module's types use Qt Quick's value types (color, size, font) and items, so tools
    # (qmllint) read its type information too; at run time the engine ignores the entry.
    list(APPEND M_DEPENDENCIES QtQuick)
    set(module_args "")
    foreach(list ${lists})
        if(M_${list})
            list(APPEND module_args ${list} ${M_${list}})
        endif()
    endforeach()
    string(REPLACE "." "/" path ${M_URI})
    string(REPLACE "." "_" plugin_class ${M_URI})
    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        URI ${M_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        # The default folder (Brivel/) would clash with the Brivel executable.
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${path}
        ${module_args})
    if(M_LIBS)
        target_link_libraries(${target} PUBLIC ${M_LIBS})
    endif()
    set_property(GLOBAL APPEND PROPERTY BRIVEL_QML_PLUGIN_TARGETS ${target}plugin)
    set_property(GLOBAL APPEND PROPERTY BRIVEL_QML_PLUGIN_CLASSES ${plugin_class}Plugin)

    # qmlcachegen compiles a file against the types it sees, but Qt's rule for it depends only on
    # the file and its module's qmltypes, qmldir and resource lists: after a change to another QML
    # file of the module, or to a module it uses, the build would keep code compiled against the
    # old types, which fails at run time. So each compiled file also depends on its module's types
    # stamp, touched when one of the module's QML files (the build folder's copies), its qmltypes
    # or qmldir changes, or the stamp of a module it names (DEPENDENCIES, IMPORTS) or links, which
    # brivel_finish_qml_modules() sets; so a change reaches every module above it.
    get_target_property(qmltypes ${target} QT_QML_MODULE_PLUGIN_TYPES_FILE)
    set(types ${qmltypes} ${CMAKE_BINARY_DIR}/qml/${path}/qmldir)
    foreach(file ${M_QML_FILES})
        get_source_file_property(alias ${file} QT_RESOURCE_ALIAS)
        if(NOT alias)
            set(alias ${file})
        endif()
        list(APPEND types ${CMAKE_BINARY_DIR}/qml/${path}/${alias})
    endforeach()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_types.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${types} $<TARGET_PROPERTY:${target},BRIVEL_QML_IMPORTED_STAMPS>
        VERBATIM)
    # Made with the module even when it has no QML files, for the modules that import it.
    target_sources(${target} PRIVATE ${stamp})
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.+\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_qmlcache_loader\\.cpp$")
    foreach(compiled ${sources})
        add_custom_command(OUTPUT ${compiled} APPEND DEPENDS ${stamp})
    endforeach()
    list(TRANSFORM M_DEPENDENCIES REPLACE "[ /].*$" "")
    list(TRANSFORM M_IMPORTS REPLACE "[ /].*$" "")
    set_target_properties(${target} PROPERTIES BRIVEL_QML_URI ${M_URI} BRIVEL_QML_TYPES_STAMP ${stamp}
        BRIVEL_QML_USES "${M_DEPENDENCIES};${M_IMPORTS};${M_LIBS}")
    set_property(GLOBAL APPEND PROPERTY BRIVEL_QML_MODULES ${target})
endfunction()

function(brivel_finish_qml_modules)
    # Each module's imported stamps: those of the modules it names by URI or links by target.
    get_property(modules GLOBAL PROPERTY BRIVEL_QML_MODULES)
    foreach(module ${modules})
        get_target_property(uri ${module} BRIVEL_QML_URI)
        set(module_${uri} ${module})
    endforeach()
    foreach(module ${modules})
        get_target_property(uses ${module} BRIVEL_QML_USES)
        set(stamps "")
        foreach(used ${uses})
            if(DEFINED module_${used})
                set(used ${module_${used}})
            endif()
            if(used IN_LIST modules AND NOT used STREQUAL module)
                get_target_property(stamp ${used} BRIVEL_QML_TYPES_STAMP)
                list(APPEND stamps ${stamp})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES stamps)
        set_target_properties(${module} PROPERTIES BRIVEL_QML_IMPORTED_STAMPS "${stamps}")
    endforeach()

    get_property(targets GLOBAL PROPERTY BRIVEL_QML_PLUGIN_TARGETS)
    get_property(classes GLOBAL PROPERTY BRIVEL_QML_PLUGIN_CLASSES)
    set(imports "")
    foreach(class ${classes})
        string(APPEND imports "Q_IMPORT_QML_PLUGIN(${class})\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/BrivelQmlPlugins.h CONTENT
"#pragma once
// Generated by cmake/QmlModules.cmake: imports every QML module of the app.
#include <QtQml/QQmlExtensionPlugin>
${imports}")
    add_library(brivel_qml_plugins INTERFACE)
    target_link_libraries(brivel_qml_plugins INTERFACE ${targets})
endfunction()
