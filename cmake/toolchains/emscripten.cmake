# The browser build (WebAssembly) with Debian's emscripten. Its bundled ports would be fetched
# from the network, so the C libraries are Debian's sources built by tools/web/libraries.sh
# into LAGOVINE_WEB_LIBS and found there through their pkg-config files.
find_program(LAGOVINE_EMCC emcc REQUIRED)
get_filename_component(LAGOVINE_EMCC "${LAGOVINE_EMCC}" REALPATH)
get_filename_component(LAGOVINE_EMSCRIPTEN_ROOT "${LAGOVINE_EMCC}" DIRECTORY)
include("${LAGOVINE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT LAGOVINE_WEB_LIBS)
    set(LAGOVINE_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${LAGOVINE_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${LAGOVINE_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# emcc's JavaScript steps at the link load Debian's node modules. Programs built here run
# under node (CMAKE_CROSSCOMPILING_EMULATOR, set above), compiled as they load: node's own
# fetch cannot read the wasm file beside them.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
