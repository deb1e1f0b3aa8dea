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

# kestro_batch_sources(<directory>): compiles the files of every library and program defined in
# the directory and below in batches of sixteen, each batch one generated file that includes its
# sixteen, so the headers they share are read, and their inline code compiled, once per batch, not
# once per file: most of a file's compile time. Two batches of eight cost about 15 % more than
# the same sixteen files in one; a batch of sixteen test files still compiles in under 1 GB.
# Batch files name their files relative to the project (found through its include folder), so
# they read the same in every checkout and the compiler cache serves one checkout's batches to
# another. A file with compile settings of its own, or marked SKIP_UNITY_BUILD_INCLUSION, is
# compiled alone. Names at file scope, anonymous namespaces included, must therefore differ
# between the files of one target.
set(KESTRO_BATCH_SIZE 16)
function(kestro_batch_sources directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            kestro_batch_target(${target} ${directory})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        kestro_batch_sources(${subdirectory})
    endforeach()
endfunction()

function(kestro_batch_target target directory)
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary ${target} BINARY_DIR)
    set(kept)
    set(batch)
    set(count 0)
    set(index 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.cpp$")
            list(APPEND kept ${source})
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${directory})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        get_source_file_property(skip ${path} DIRECTORY ${directory} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(definitions ${path} DIRECTORY ${directory} COMPILE_DEFINITIONS)
        get_source_file_property(options ${path} DIRECTORY ${directory} COMPILE_OPTIONS)
        get_source_file_property(generated ${path} DIRECTORY ${directory} GENERATED)
        string(FIND "${path}/" "${PROJECT_BINARY_DIR}/" in_build)
        if(relative MATCHES "^\\.\\." OR in_build EQUAL 0 OR skip OR definitions OR options OR
           generated)
            list(APPEND kept ${source})
            continue()
        endif()
        string(APPEND batch "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        if(count EQUAL KESTRO_BATCH_SIZE)
            kestro_write_batch(${binary}/${target}_batch_${index}.cpp ${directory} "${batch}" kept)
            math(EXPR index "${index} + 1")
            set(batch)
            set(count 0)
        endif()
    endforeach()
    # A lone file is compiled as it is.
    if(count EQUAL 1 AND index EQUAL 0)
        return()
    elseif(count GREATER 0)
        kestro_write_batch(${binary}/${target}_batch_${index}.cpp ${directory} "${batch}" kept)
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

function(kestro_write_batch file directory text list)
    # Written only when it changes, so a configure run does not rebuild the batch.
    file(CONFIGURE OUTPUT ${file} @ONLY CONTENT "// Generated: one batch of files.\n${text}")
    # GCC does not warn of a class built on a type of an anonymous namespace when the class is in
    # the file being compiled (it cannot be defined twice). In a batch the files are included, so
    # every test fixture would be warned of: the warning is off for batches and on for the rest.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${file} DIRECTORY ${directory} PROPERTIES
                                    COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    set(${list} ${${list}} ${file} PARENT_SCOPE)
endfunction()

# The console's own targets, programs and libraries, under a folder: what tools/run builds, so
# that running the console does not wait for the tests and benchmarks to compile.
function(kestro_console_targets directory outTargets)
    set(found)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        kestro_console_targets(${subdirectory} more)
        list(APPEND found ${more})
    endforeach()
    set(${outTargets} ${found} PARENT_SCOPE)
endfunction()
