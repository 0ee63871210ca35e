# Sample photos for the tests that need real pictures, taken from Debian packages that ./dev
# downloads as .debs into BRIVEL_DEPS_DIR/debs (never installed). Photos are never committed.
#
# brivel_sample_photos(<out_var> <file>...): extracts the named files into
# ${CMAKE_BINARY_DIR}/sample-photos and sets <out_var> to that folder. A plain name is a file of
# opencv-doc's examples/data folder; "<source>:<name>" takes it from another source below.
# Files that cannot be had are simply missing; the tests that need them skip.
set(BRIVEL_DEPS_DIR "${PROJECT_SOURCE_DIR}/.deps" CACHE PATH "Folder of downloaded dependencies")

# Each source: its package and the folder of its photos inside the package.
set(_brivel_photos_opencv-doc_package opencv-doc)
set(_brivel_photos_opencv-doc_folder ./usr/share/doc/opencv-doc/examples/data)
set(_brivel_photos_opencv-doc-html_package opencv-doc)
set(_brivel_photos_opencv-doc-html_folder ./usr/share/doc/opencv-doc/opencv4/html)
set(_brivel_photos_skimage_package python3-skimage)
set(_brivel_photos_skimage_folder ./usr/lib/python3/dist-packages/skimage/data)

function(brivel_sample_photos out_var)
    set(dir ${CMAKE_BINARY_DIR}/sample-photos)
    set(${out_var} ${dir} PARENT_SCOPE)
    set(sources "")
    foreach(entry ${ARGN})
        if(entry MATCHES "^([^:]+):(.+)$")
            set(source ${CMAKE_MATCH_1})
            set(name ${CMAKE_MATCH_2})
        else()
            set(source opencv-doc)
            set(name ${entry})
        endif()
        if(NOT DEFINED _brivel_photos_${source}_folder)
            message(FATAL_ERROR "Unknown sample photo source '${source}' in '${entry}'")
        endif()
        if(NOT EXISTS ${dir}/${name})
            list(APPEND sources ${source})
            list(APPEND missing_${source} ${_brivel_photos_${source}_folder}/${name})
        endif()
    endforeach()
    if(NOT sources)
        return()
    endif()
    list(REMOVE_DUPLICATES sources)
    find_program(DPKG_DEB dpkg-deb)
    find_program(TAR tar)
    file(MAKE_DIRECTORY ${dir})
    foreach(source ${sources})
        set(package ${_brivel_photos_${source}_package})
        file(GLOB debs ${BRIVEL_DEPS_DIR}/debs/${package}_*_all.deb)
        if(NOT debs OR NOT DPKG_DEB OR NOT TAR)
            message(STATUS "Sample photos unavailable (no ${package} package in ${BRIVEL_DEPS_DIR}/debs); their tests will skip")
            continue()
        endif()
        list(GET debs 0 deb)
        # Every segment of the folder, "." included, is stripped: the files land flat in ${dir}.
        string(REPLACE "/" ";" segments ${_brivel_photos_${source}_folder})
        list(LENGTH segments strip)
        execute_process(
            COMMAND ${DPKG_DEB} --fsys-tarfile ${deb}
            COMMAND ${TAR} -x -C ${dir} --strip-components=${strip} ${missing_${source}}
            RESULT_VARIABLE result ERROR_VARIABLE error)
        if(NOT result EQUAL 0)
            message(STATUS "Could not extract sample photos from ${deb}: ${error}")
        endif()
    endforeach()
endfunction()
