# How the include checks read an include, as the compiler does: beside the including
# file, from the source tree's root, then below each folder that holds a source.

# The folders of the given source files (paths relative to SOURCE_DIR), each once.
function(korvalent_source_dirs files out)
    set(dirs "")
    foreach(f IN LISTS ${files})
        get_filename_component(dir "${f}" DIRECTORY)
        if(NOT dir STREQUAL "" AND NOT dir IN_LIST dirs)
            list(APPEND dirs "${dir}")
        endif()
    endforeach()
    set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# The file (relative to SOURCE_DIR) that `#include "inc"` in a file of from_dir names,
# or "" when it names none of the tree's (a library's header).
function(korvalent_resolve_include from_dir inc dirs out)
    set(target "")
    get_filename_component(beside "${SOURCE_DIR}/${from_dir}/${inc}" ABSOLUTE)
    get_filename_component(rooted "${SOURCE_DIR}/${inc}" ABSOLUTE)
    if(EXISTS "${beside}" AND NOT IS_DIRECTORY "${beside}")
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${beside}")
    elseif(EXISTS "${rooted}" AND NOT IS_DIRECTORY "${rooted}")
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${rooted}")
    else()
        foreach(dir IN LISTS ${dirs})
            get_filename_component(below "${SOURCE_DIR}/${dir}/${inc}" ABSOLUTE)
            if(EXISTS "${below}" AND NOT IS_DIRECTORY "${below}")
                file(RELATIVE_PATH target "${SOURCE_DIR}" "${below}")
                break()
            endif()
        endforeach()
    endif()
    set(${out} "${target}" PARENT_SCOPE)
endfunction()
