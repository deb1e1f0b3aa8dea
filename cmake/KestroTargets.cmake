# Flags and helpers shared by every program and library of the system.

# kestro_layout: every flag that the layout of a shared or stored structure depends on. The data
# model and the GUI compile the same classes and read one block of shared memory, so both must
# agree on char signedness, alignment and type widths; every target links this one.
add_library(kestro_layout INTERFACE)
# Source file names in failure reports are relative to the project, whether the compiler gets them
# as the build wrote them or as the compiler cache rewrote them (relative to the build folder). Debug
# information names the project "."; the build folder's own path stays out of every object, so
# checkouts in other folders share the compiler cache's entries.
file(RELATIVE_PATH KESTRO_SOURCE_FROM_BUILD ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" KESTRO_SOURCE_FROM_BUILD "${KESTRO_SOURCE_FROM_BUILD}")
set(KESTRO_PREFIX_MAPS -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
if(KESTRO_SOURCE_FROM_BUILD)
    list(APPEND KESTRO_PREFIX_MAPS -fmacro-prefix-map=${KESTRO_SOURCE_FROM_BUILD}/=)
endif()
target_compile_options(kestro_layout INTERFACE -fsigned-char ${KESTRO_PREFIX_MAPS})
target_compile_definitions(kestro_layout INTERFACE _GNU_SOURCE _FILE_OFFSET_BITS=64)
target_include_directories(kestro_layout INTERFACE ${PROJECT_SOURCE_DIR})

# For a file with one function too large for GCC's variable tracking (a constructor of thousands
# of members): GCC gives the tracking up there only after spending a third of the file's time on it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(KESTRO_HUGE_FUNCTION_FLAGS -fno-var-tracking-assignments)
endif()

# kestro_warnings: the warning set of the project's own code.
add_library(kestro_warnings INTERFACE)
target_compile_options(kestro_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)


# kestro_version_data(<target> <description>): compiles the version information of a program or
# library into it ("FileVersion" and the other strings, in U.S. English), read back from its file
# by Cmn_Version::LoadFileVersion.
function(kestro_version_data target description)
    set(KESTRO_VERSION_DESCRIPTION "${description}")
    set(KESTRO_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_VersionData.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionData.cpp.in ${generated} @ONLY)
    target_sources(${target} PRIVATE ${generated})
endfunction()
