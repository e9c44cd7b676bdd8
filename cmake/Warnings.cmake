# One place for the warning set, so every target is held to the same standard.
function(lagovine_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                           -Wnon-virtual-dtor -Wno-unused-parameter)
    if(LAGOVINE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
