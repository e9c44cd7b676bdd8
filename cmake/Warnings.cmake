# One place for the warning set, so every target is held to the same standard.
function(lagovine_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                           -Wno-unused-parameter
                           # clang (the browser build's) names g++'s local shadowing so; the
                           # scenes' init(arguments) replaces the layer's init() on purpose,
                           # which g++'s -Wall leaves alone and clang's would flag.
                           $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow-uncaptured-local;-Wno-overloaded-virtual>)
    if(LAGOVINE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
