# qmllint over every QML file of the project: the modules' files and the tests'. Fails on any
# warning (qmllint's exit code); infos (unused imports) are printed but pass. The build's QML
# folder comes first on the import path, so the app's modules resolve with their types.
#   cmake -DROOT=<source folder> -DQML_DIR=<build>/qml -DQT_QML_DIR=<Qt's qml folder>
#         -DQMLLINT=<qmllint> -P cmake/QmlLint.cmake
foreach(var ROOT QML_DIR QT_QML_DIR QMLLINT)
    if(NOT ${var})
        message(FATAL_ERROR "QmlLint.cmake needs -D${var}=...")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.qml)
# Build folders inside the source folder hold copies of the modules; hidden folders the set-up's.
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")
list(FILTER files EXCLUDE REGEX "/\\.")
# The layering check's fixtures import modules that exist only as rows of its table.
list(FILTER files EXCLUDE REGEX "^tests/Layering/")
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no QML files found under ${ROOT}")
endif()

# Debian's Qt5Compat.GraphicalEffects names a type file of its private part that the package does
# not ship, which qmllint reports as a failed import of every file using the effects. The lint
# reads a copy of the module without that line, ahead of Qt's own folder.
set(overlay ${QML_DIR}/../qmllint-overlay)
file(REMOVE_RECURSE ${overlay})
foreach(module Qt5Compat/GraphicalEffects)
    if(NOT IS_DIRECTORY ${QT_QML_DIR}/${module})
        continue()
    endif()
    get_filename_component(parent ${overlay}/${module} DIRECTORY)
    file(COPY ${QT_QML_DIR}/${module} DESTINATION ${parent})
    file(GLOB_RECURSE qmldirs ${overlay}/${module}/qmldir)
    foreach(qmldir ${qmldirs})
        get_filename_component(dir ${qmldir} DIRECTORY)
        file(STRINGS ${qmldir} lines)
        set(kept "")
        foreach(line ${lines})
            if(line MATCHES "^typeinfo (.+)$" AND NOT EXISTS ${dir}/${CMAKE_MATCH_1})
                continue()
            endif()
            string(APPEND kept "${line}\n")
        endforeach()
        file(WRITE ${qmldir} "${kept}")
    endforeach()
endforeach()

execute_process(COMMAND ${QMLLINT} --bare -I ${overlay} -I ${QML_DIR} -I ${QT_QML_DIR} ${files}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmllint found warnings in the ${count} QML files")
endif()
message(STATUS "qmllint: ${count} QML files, no warnings")
