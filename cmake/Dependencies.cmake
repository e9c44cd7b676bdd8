# The libraries the engine and the game build against, found once for the main build and the
# fuzz project alike (all Debian packages that ./lagovine installs).
find_package(PkgConfig REQUIRED)
pkg_check_modules(JANSSON REQUIRED IMPORTED_TARGET jansson)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
# libpng only for the benchmark that measures it against libspng, which cross builds skip.
if(LAGOVINE_BENCH AND NOT CMAKE_CROSSCOMPILING)
    find_package(PNG REQUIRED)
endif()
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
# Only the JNI headers are needed: the library is loaded by a JVM, never links one.
find_package(Java REQUIRED COMPONENTS Development)
get_filename_component(LAGOVINE_JDK_BIN "${Java_JAVAC_EXECUTABLE}" REALPATH)
get_filename_component(LAGOVINE_JDK_BIN "${LAGOVINE_JDK_BIN}" DIRECTORY)
# The JDK's own headers, whatever processor the build is for.
find_path(JNI_INCLUDE_DIR jni.h HINTS "${LAGOVINE_JDK_BIN}/../include" REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIR} ${JNI_INCLUDE_DIR}/linux)
