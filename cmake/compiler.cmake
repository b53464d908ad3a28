# Language level, warnings, floating point and output folders, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The static libraries end up inside the shared ones, each of which keeps its own private copy.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

find_program(KOVA_CCACHE ccache)
if(KOVA_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KOVA_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KOVA_CCACHE})
endif()

# Records are filled with designated initialisers that leave the other fields zero.
set(KOVA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports impossible overlaps inside std::string.
    add_compile_options(-Wno-restrict)
endif()

# Dots depend on truncated doubles, so every build must round alike.
add_compile_options(-ffp-contract=off)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_options(-msse2 -mfpmath=sse)
endif()

if(KOVA_SANITIZERS)
    add_compile_options(-fsanitize=${KOVA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KOVA_SANITIZERS})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(KOVA_LIBFUZZER)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(WIN32)
    # A 32-bit host only promises a stack aligned to four bytes; SSE2 spills need sixteen.
    add_compile_options(-mstackrealign)
endif()

find_package(Threads REQUIRED)
