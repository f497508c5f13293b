# Names every screen's view model that includes another screen's view-model header,
# and every file that takes a view model from the service locator past the one door.
#   cmake -DSOURCE_DIR=<src> -P CheckScreenIncludes.cmake
# A view model is a presentation/screens/**/*_view_model.h or .cpp; its screen is
# its folder. What one screen tells another goes through a holder beneath them
# (shared_holders.h, the session holder), never into the other screen's view
# model. The table below names the includes that carry no such message, each with
# its reason; a new one either goes through a holder or is added here with its own.
cmake_minimum_required(VERSION 3.24)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "screen includes: SOURCE_DIR must name the source folder")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/IncludeResolve.cmake")

# "<includer> -> <included>|<reason>"
set(_allowed
    "presentation/screens/auth/login_view_model.cpp -> presentation/screens/user_validation/forget_passcode_view_model.h|the credentials record's one store, a static that keeps a secret"
    "presentation/screens/auth/sign_up/register_view_model.cpp -> presentation/screens/user_validation/forget_passcode_view_model.h|the credentials record's one store, a static that keeps a secret"
    "presentation/screens/dashboard/passcode/passcode_view_model.cpp -> presentation/screens/user_validation/forget_passcode_view_model.h|the credentials record's one store, a static that keeps a secret"
    "presentation/screens/dashboard/passcode/update_biometrics_view_model.cpp -> presentation/screens/user_validation/forget_passcode_view_model.h|the credentials record's one store, a static that keeps a secret"
    "presentation/screens/general/splash_view_model.cpp -> presentation/screens/user_validation/user_validation_view_model.h|hands the lock screen the stored credentials record: a secret goes by an explicit call, never a signal"
    "presentation/screens/auth/reset_password/reset_password_view_model.h -> presentation/screens/auth/sign_up/email_code_view_model.h|its base class, the e-mail code step both flows share"
    "presentation/screens/auth/sign_up/email_code_view_model.h -> presentation/screens/auth/auth_view_model.h|a step of the sign-in screen, which pages it"
    "presentation/screens/auth/sign_up/email_code_view_model.cpp -> presentation/screens/auth/auth_view_model.h|a step of the sign-in screen, which pages it"
    "presentation/screens/auth/reset_password/reset_password_view_model.cpp -> presentation/screens/auth/auth_view_model.h|a step of the sign-in screen, which pages it"
    "presentation/screens/auth/sign_up/register_view_model.cpp -> presentation/screens/auth/auth_view_model.h|a step of the sign-in screen, which pages it"
    "presentation/screens/dashboard/claim_username/username_claim_view_model.h -> presentation/screens/auth/auth_view_model.h|the user-name step of the sign-up screen, which pages it"
    "presentation/screens/dashboard/claim_username/username_claim_view_model.cpp -> presentation/screens/auth/auth_view_model.h|the user-name step of the sign-up screen, which pages it"
    "presentation/screens/dashboard/passcode/passcode_view_model.cpp -> presentation/screens/dashboard/settings/settings_view_model.h|the change-password dialog's file, a static"
    "presentation/screens/dashboard/settings/settings_view_model.cpp -> presentation/screens/dashboard/passcode/passcode_view_model.h|opens the passcode dialogs, statics"
    "presentation/screens/dashboard/settings/settings_view_model.cpp -> presentation/screens/dashboard/passcode/update_biometrics_view_model.h|opens the new-passcode dialog, a static"
    "presentation/screens/dashboard/personal_information/personal_information_view_model.cpp -> presentation/screens/dashboard/claim_username/username_claim_view_model.h|opens the user-name dialog, a static"
    "presentation/screens/dashboard/home/home_view_model.cpp -> presentation/screens/dashboard/currency_details/currency_details_view_model.h|opens a currency's details, a static"
    "presentation/screens/dashboard/send/send_view_model.cpp -> presentation/screens/dashboard/currency_details/currency_details_view_model.h|opens a currency's details, a static"
    "presentation/screens/dashboard/dashboard_view_model.cpp -> presentation/screens/dashboard/transactions/transaction_view_model.h|the dashboard shell makes the shared history when a page asks the history holder")

set(_pairs "")
foreach(entry IN LISTS _allowed)
    string(REGEX REPLACE "\\|.*$" "" pair "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" reason "${entry}")
    if(reason STREQUAL "" OR reason STREQUAL entry)
        message(FATAL_ERROR "screen includes: the allowed include ${pair} needs its reason")
    endif()
    list(APPEND _pairs "${pair}")
endforeach()

function(_is_view_model path out_var)
    if(path MATCHES "^presentation/screens/.*_view_model\\.(h|cpp)$")
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT _files)

# An include is read as the compiler reads it (see CheckIncludeLayers.cmake): beside
# the file, from the tree's root, then below each folder that holds a source.
korvalent_source_dirs(_files _include_dirs)

set(_faults 0)
set(_used "")
set(_view_models 0)
foreach(from IN LISTS _files)
    _is_view_model("${from}" from_is)
    if(NOT from_is)
        continue()
    endif()
    math(EXPR _view_models "${_view_models} + 1")
    get_filename_component(from_dir "${from}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${from}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" inc "${line}")
        korvalent_resolve_include("${from_dir}" "${inc}" _include_dirs target)
        if(target STREQUAL "" OR NOT target MATCHES "_view_model\\.h$")
            continue()
        endif()
        _is_view_model("${target}" to_is)
        get_filename_component(to_dir "${target}" DIRECTORY)
        if(NOT to_is OR to_dir STREQUAL from_dir)
            continue()
        endif()
        set(pair "${from} -> ${target}")
        if(pair IN_LIST _pairs)
            list(APPEND _used "${pair}")
            continue()
        endif()
        message("${from} includes ${target}: a screen tells another through a holder, not its view model")
        math(EXPR _faults "${_faults} + 1")
    endforeach()
endforeach()

# One door to a registered view model: AppShell::registeredViewModel (app_shell.h).
# Nothing else takes one out of the service locator itself.
foreach(f IN LISTS _files)
    if(f STREQUAL "app_shell.h" OR f MATCHES "^core/service_locator\\.")
        continue()
    endif()
    file(READ "${SOURCE_DIR}/${f}" text)
    if(text MATCHES "getItInstance\\(\\)[ \t\r\n]*\\.[ \t\r\n]*(get|getOrRegister)[ \t\r\n]*<")
        message("${f} takes a view model from the service locator: the one door is AppShell::registeredViewModel")
        math(EXPR _faults "${_faults} + 1")
    endif()
endforeach()

# An exception that no include needs any more goes from the table.
foreach(pair IN LISTS _pairs)
    if(NOT pair IN_LIST _used)
        message("${pair} is allowed but no longer included: take it from the table")
        math(EXPR _faults "${_faults} + 1")
    endif()
endforeach()

if(_faults GREATER 0)
    message(FATAL_ERROR "screen includes: ${_faults} fault(s) in ${_view_models} view models")
endif()
list(LENGTH _pairs _allowed_count)
message("screen includes: ${_view_models} view models, none includes another screen's beyond the ${_allowed_count} allowed, one door to them")
