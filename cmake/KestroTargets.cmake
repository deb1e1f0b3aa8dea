# Flags and helpers shared by every program and library of the system.

# kestro_layout: every flag that the layout of a shared or stored structure depends on. The data
# model and the GUI compile the same classes and read one block of shared memory, so both must
# agree on char signedness, alignment and type widths; every target links this one.
add_library(kestro_layout INTERFACE)
target_compile_options(kestro_layout INTERFACE -fsigned-char
    # Source file names in failure reports are relative to the project.
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
target_compile_definitions(kestro_layout INTERFACE _GNU_SOURCE _FILE_OFFSET_BITS=64)
target_include_directories(kestro_layout INTERFACE ${PROJECT_SOURCE_DIR})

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
