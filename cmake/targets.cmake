# The kinds of target that the project is made of.

# Here and not in tests/, so that kova_add_test discovers the tests of any folder, fuzz/ too.
include(GoogleTest)

# The start of every absolute path of the build that a program is given. A Windows program built on Linux runs under
# Wine, which sees the Linux root as drive Z:, and takes a path without a drive as one on the drive it runs from.
set(KOVA_BUILD_DRIVE "")
if(WIN32 AND CMAKE_HOST_UNIX)
    set(KOVA_BUILD_DRIVE "Z:")
endif()

function(kova_configure_target name)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KOVA_WARNINGS})
endfunction()

# kova_add_static_library(<name> [LINK <library>...])
# Folders add their files with target_sources().
function(kova_add_static_library name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} STATIC ${PROJECT_BINARY_DIR}/empty.cpp)
    kova_configure_target(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# kova_add_shared_library(<name> SOURCES <file>... EXPORTS <file.def> LINK <library>...)
# One of the three deliverables. The .def file lists "name@bytes @ordinal" lines and is the export list on
# every platform: nothing else is visible from outside. The bytes are the stdcall argument size, which a
# Windows caller's compiler puts into the name it asks for; the DLL itself exports the plain names.
function(kova_add_shared_library name)
    cmake_parse_arguments(ARG "" "EXPORTS" "SOURCES;LINK" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    kova_configure_target(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
        ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

    if(WIN32)
        target_sources(${name} PRIVATE ${ARG_EXPORTS})
        # A size in the .def file that differs from the code's fails the link instead of being fixed up.
        target_link_options(${name} PRIVATE -static -Wl,--kill-at -Wl,--disable-stdcall-fixup)
        # The run-time that -static links in keeps each thread's exceptions in flight in storage that it allocates on
        # the thread's first throw, and ends the process when it cannot; this record takes its place.
        target_link_libraries(${name} PRIVATE kova_exceptions_in_flight)
        # The linker's own import library holds the plain names, which no caller of the headers asks for.
        # This one holds the decorated names, each bound to the plain name of the export.
        cmake_path(ABSOLUTE_PATH ARG_EXPORTS OUTPUT_VARIABLE exports)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${exports} --dllname $<TARGET_FILE_NAME:${name}>
                    --output-lib $<TARGET_LINKER_FILE:${name}>
            VERBATIM)
        return()
    endif()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_EXPORTS})
    file(STRINGS ${ARG_EXPORTS} symbols REGEX "@[0-9]+")
    list(TRANSFORM symbols REPLACE " *@.*" "")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: ${symbols}; local: *; };\n")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
    target_link_options(${name} PRIVATE -Wl,--version-script=${script})
    if(NOT KOVA_SANITIZERS)
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# kova_add_program(<name> SOURCES <file>... LINK <library>...)
function(kova_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    kova_configure_target(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
endfunction()

# kova_add_test(<name> SOURCES <file>... LINK <library>... [LOADS <shared library>...])
# A GoogleTest program, labelled with its top folder below tests/ and built by the target <label>_tests.
# For each library that it loads by path, the macro <library>_PATH (such as KOVA_HT_PATH) holds that path.
function(kova_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LOADS" ${ARGN})
    kova_add_program(${name} SOURCES ${ARG_SOURCES} LINK ${ARG_LINK} kova_test_support GTest::gtest_main)
    # Test bodies take long to optimise and gain little from it.
    target_compile_options(${name} PRIVATE -O1)
    kova_target_loads(${name} ${ARG_LOADS})

    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^(tests/)?([^/]+).*" "\\2" label ${folder})
    if(NOT TARGET ${label}_tests)
        add_custom_target(${label}_tests)
    endif()
    add_dependencies(${label}_tests ${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

# kova_add_benchmark(<name> SOURCES <file>... LINK <library>... [LOADS <shared library>...])
# A Google Benchmark program; `make bench` runs every bin/*_bench.
function(kova_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LOADS" ${ARGN})
    kova_add_program(${name} SOURCES ${ARG_SOURCES} LINK ${ARG_LINK} benchmark::benchmark_main)
    kova_target_loads(${name} ${ARG_LOADS})
endfunction()

function(kova_target_loads name)
    foreach(library IN LISTS ARGN)
        add_dependencies(${name} ${library})
        target_compile_definitions(${name} PRIVATE ${library}_PATH="${KOVA_BUILD_DRIVE}$<TARGET_FILE:${library}>")
    endforeach()
endfunction()
