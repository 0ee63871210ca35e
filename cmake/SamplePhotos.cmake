# Sample photos for the tests that need real pictures, taken from Debian's opencv-doc package
# (./dev downloads the .deb into BRIVEL_DEPS_DIR/debs). Photos are never committed.
#
# brivel_sample_photos(<out_var> <file>...): extracts the named files of the package's
# examples/data folder into ${CMAKE_BINARY_DIR}/sample-photos and sets <out_var> to that folder.
# Files that cannot be had are simply missing; the tests that need them skip.
set(BRIVEL_DEPS_DIR "${PROJECT_SOURCE_DIR}/.deps" CACHE PATH "Folder of downloaded dependencies")

function(brivel_sample_photos out_var)
    set(dir ${CMAKE_BINARY_DIR}/sample-photos)
    set(${out_var} ${dir} PARENT_SCOPE)
    set(missing "")
    foreach(name ${ARGN})
        if(NOT EXISTS ${dir}/${name})
            list(APPEND missing ./usr/share/doc/opencv-doc/examples/data/${name})
        endif()
    endforeach()
    if(NOT missing)
        return()
    endif()
    file(GLOB debs ${BRIVEL_DEPS_DIR}/debs/opencv-doc_*_all.deb)
    find_program(DPKG_DEB dpkg-deb)
    find_program(TAR tar)
    if(NOT debs OR NOT DPKG_DEB OR NOT TAR)
        message(STATUS "Sample photos unavailable (no opencv-doc package in ${BRIVEL_DEPS_DIR}/debs); their tests will skip")
        return()
    endif()
    list(GET debs 0 deb)
    file(MAKE_DIRECTORY ${dir})
    execute_process(
        COMMAND ${DPKG_DEB} --fsys-tarfile ${deb}
        COMMAND ${TAR} -x -C ${dir} --strip-components=7 ${missing}
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(STATUS "Could not extract sample photos from ${deb}: ${error}")
    endif()
endfunction()
