# Compile flags of the fuzzing build (BRIVEL_FUZZ): every library of the project is instrumented
# for libFuzzer's coverage and checked by the address and undefined-behaviour sanitizers; the
# fuzz targets (fuzz/CMakeLists.txt) add libFuzzer's main. Included before the libraries.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRIVEL_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()
set(BRIVEL_SANITIZERS "address,undefined")
add_compile_options(
    -fsanitize=fuzzer-no-link,${BRIVEL_SANITIZERS}
    # A finding stops the run at once, so each one leaves its input behind.
    -fno-sanitize-recover=all
    # Clang 14 cannot emit the function-type check's prologue for coroutines ("Cannot represent a
    # difference across sections"); the rest of the undefined-behaviour checks stay on.
    -fno-sanitize=function
    -fno-omit-frame-pointer
    # Bounds checks of the standard containers.
    -D_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=${BRIVEL_SANITIZERS})
