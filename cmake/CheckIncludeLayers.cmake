# Names every include of the client's sources that points up the layers.
#   cmake -DSOURCE_DIR=<src> -P CheckIncludeLayers.cmake
# It reads the include lines and nothing else. From the bottom up:
#   0 utilities/, bloc/, lang/, core/, data/models/ and responsive.*
#   1 the backend client, data/api/, with the answer records it returns, which
#     live in their screen's folder (presentation/screens/**/*_model.h and
#     *_response.h, a view model aside)
#   2 the repository, data/repositories/
#   3 the holders the shell lends the screens, app_shell.*, and those the screens
#     share, shared_holders.*
#   4 the shared controls and the routes: presentation/ outside screens/
#   5 the screens and their view models, presentation/screens/
#   6 the shell, my_app.* and main.cpp
# A file may include its own layer and any below it. A source file that belongs
# to no layer is named too, so that a new folder is given its place here.
cmake_minimum_required(VERSION 3.24)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "include layers: SOURCE_DIR must name the source folder")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/IncludeResolve.cmake")

set(_layer_names
    "the base (utilities, bloc, lang, core, data/models)"
    "the backend client"
    "the repository"
    "the shell's holders"
    "the shared controls and routes"
    "the screens"
    "the shell")

# Sets out_var to the layer of a path relative to SOURCE_DIR, or -1.
function(_layer_of path out_var)
    set(rank -1)
    if(path MATCHES "^(utilities|bloc|lang|core|data/models)/" OR path MATCHES "^responsive\\.(h|cpp)$")
        set(rank 0)
    elseif(path MATCHES "^data/api/")
        set(rank 1)
    elseif(path MATCHES "^presentation/screens/.*_(model|response)\\.h$" AND NOT path MATCHES "view_model\\.h$")
        set(rank 1)
    elseif(path MATCHES "^data/repositories/")
        set(rank 2)
    elseif(path MATCHES "^(app_shell|shared_holders)\\.(h|cpp)$")
        set(rank 3)
    elseif(path MATCHES "^presentation/screens/")
        set(rank 5)
    elseif(path MATCHES "^presentation/")
        set(rank 4)
    elseif(path MATCHES "^(my_app\\.(h|cpp)|main\\.cpp)$")
        set(rank 6)
    endif()
    set(${out_var} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT _files)

# Every folder that holds a source is on the include path (after the tree's root),
# in the order the build lists them, so an include is also read relative to each
# of them, the first that has the file winning as it does for the compiler: a bare
# name ("responsive.h"), or a path below such a folder ("send/send_view_model.h"
# reaches presentation/screens/dashboard/send/).
korvalent_source_dirs(_files _include_dirs)

set(_faults 0)
set(_count 0)
foreach(from IN LISTS _files)
    _layer_of("${from}" from_rank)
    if(from_rank EQUAL -1)
        message("${from} belongs to no layer")
        math(EXPR _faults "${_faults} + 1")
        continue()
    endif()
    get_filename_component(from_dir "${from}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${from}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" inc "${line}")
        korvalent_resolve_include("${from_dir}" "${inc}" _include_dirs target)
        if(target STREQUAL "" AND inc MATCHES "/")
            # A generated header keeps the folder it is included by (core/build_config.h).
            _layer_of("${inc}" generated_rank)
            if(NOT generated_rank EQUAL -1)
                set(target "${inc}")
            endif()
        endif()
        if(target STREQUAL "")
            continue()
        endif()
        math(EXPR _count "${_count} + 1")
        _layer_of("${target}" to_rank)
        if(to_rank GREATER from_rank)
            list(GET _layer_names ${from_rank} from_name)
            list(GET _layer_names ${to_rank} to_name)
            message("${from} includes ${target}: ${from_name} must not reach ${to_name} above it")
            math(EXPR _faults "${_faults} + 1")
        endif()
    endforeach()
endforeach()

list(LENGTH _files _file_count)
if(_faults GREATER 0)
    message(FATAL_ERROR "include layers: ${_faults} fault(s) in ${_file_count} files; an include points only down")
endif()
message("include layers: ${_file_count} files, ${_count} includes of the tree, every one points down")
