# The rule of ApiClient::isAllowedEndpoint, applied when the build is configured:
# a build whose every request would be refused at start is not made at all.
# https:// anywhere; http:// only on a loopback host (localhost, 127.x.x.x, [::1]).
function(korvalent_backend_url_allowed url out)
    string(TOLOWER "${url}" lowered)
    set(allowed FALSE)
    if(lowered MATCHES "^https://[^/?#@:]")
        set(allowed TRUE)
    elseif(lowered MATCHES "^http://")
        string(REGEX REPLACE "^http://([^/?#@]*@)?(\\[[^]/]*\\]|[^/?#:]*).*$" "\\2" host "${lowered}")
        if(host STREQUAL "localhost" OR host STREQUAL "[::1]"
           OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
            set(allowed TRUE)
        endif()
    endif()
    set(${out} ${allowed} PARENT_SCOPE)
endfunction()

function(korvalent_check_backend_url url)
    korvalent_backend_url_allowed("${url}" allowed)
    if(NOT allowed)
        message(FATAL_ERROR "KORVALENT_BACKEND_URL \"${url}\" is refused: the backend endpoint must be https://, "
                            "or http:// on a loopback address (localhost, 127.x.x.x, [::1]) for development.")
    endif()
endfunction()

# cmake -DKORVALENT_BACKEND_URL=... -P KorvalentBackendUrl.cmake checks one address.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    korvalent_check_backend_url("${KORVALENT_BACKEND_URL}")
endif()
