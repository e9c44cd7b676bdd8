#!/usr/bin/env bash
# The C libraries of the browser build, compiled with emcc from Debian's own source packages
# (emscripten's bundled ports would be fetched from the network, which the build never does).
# Usage: tools/web/libraries.sh PREFIX
# Each library is fetched with `apt-get source` into PREFIX/src, compiled into a static archive
# in PREFIX/lib with its headers in PREFIX/include and a pkg-config file in PREFIX/lib/pkgconfig,
# so the main build finds them as it finds Debian's. A library already built is left alone.
set -euo pipefail
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
src="$prefix/src"
mkdir -p "$src" "$prefix/lib/pkgconfig" "$prefix/include"
# emcc's JavaScript steps need Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# One build for the browser: small, no threads, wasm SIMD where the code has it.
cflags=(-O2 -msimd128 -w) # their warnings are their makers' own

say() { echo "web libraries: $*"; }

# fetch PACKAGE: the unpacked source tree of Debian's source package, printed. When the
# archive serves the upstream tarball but not Debian's changes (it happens with mirrors), the
# upstream tarball alone is unpacked.
fetch() {
    local package="$1" dir
    dir="$(find "$src" -maxdepth 1 -type d -name "$package-*" -print -quit)"
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -qq "$package" >/dev/null 2>&1) || true
        dir="$(find "$src" -maxdepth 1 -type d -name "$package-*" -print -quit)"
    fi
    if [ -z "$dir" ]; then
        # The version of the main archive, when a security update's files are missing.
        local version
        version="$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | head -1)"
        [ -n "$version" ] && (cd "$src" && apt-get source -qq "$package=$version" >/dev/null 2>&1) || true
        dir="$(find "$src" -maxdepth 1 -type d -name "$package-*" -print -quit)"
    fi
    if [ -z "$dir" ]; then
        local orig
        orig="$(find "$src" -maxdepth 1 -name "${package}_*.orig.tar.*" -print -quit)"
        [ -n "$orig" ] && tar -xf "$orig" -C "$src"
        dir="$(find "$src" -maxdepth 1 -type d -name "$package-*" -print -quit)"
    fi
    if [ -z "$dir" ]; then
        echo "web libraries: cannot fetch the source of $package (is a deb-src entry in apt's lists?)" >&2
        return 1
    fi
    echo "$dir"
}

# archive NAME OBJECT-DIR SOURCES...: compile in parallel into PREFIX/lib/libNAME.a.
archive() {
    local name="$1" objects="$2"
    shift 2
    mkdir -p "$objects"
    local f running=0 failed=0
    for f in "$@"; do
        emcc "${ccflags[@]}" -c "$f" -o "$objects/$(basename "$f" .c).o" &
        if ((++running >= 4)); then
            wait -n || failed=1
            ((running--))
        fi
    done
    while ((running-- > 0)); do wait -n || failed=1; done
    ((failed == 0)) || { echo "web libraries: lib$name did not compile (above)" >&2; return 1; }
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
}

# pc NAME VERSION LIBS [REQUIRES]: the pkg-config file.
pc() {
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for the browser build
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
EOF
}

built() { [ -f "$prefix/lib/pkgconfig/$1.pc" ]; }

build_zlib() {
    built zlib && return
    local d
    d="$(fetch zlib)"
    ccflags=("${cflags[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H)
    archive z "$prefix/obj/zlib" "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
    cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
    pc zlib "$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$d/zlib.h")" -lz
}

build_libdeflate() {
    built libdeflate && return
    local d
    d="$(fetch libdeflate)"
    ccflags=("${cflags[@]}" -I"$d")
    archive deflate "$prefix/obj/libdeflate" "$d"/lib/*.c
    cp "$d/libdeflate.h" "$prefix/include/"
    pc libdeflate "$(basename "$d" | sed 's/^libdeflate-//')" -ldeflate
}

build_libspng() {
    built spng && return
    local d
    d="$(fetch libspng)"
    ccflags=("${cflags[@]}" -I"$prefix/include" -DSPNG_STATIC)
    archive spng "$prefix/obj/libspng" "$d/spng/spng.c"
    cp "$d/spng/spng.h" "$prefix/include/"
    pc spng "$(basename "$d" | sed 's/^libspng-//')" "-lspng -lz"
}

build_jansson() {
    built jansson && return
    local d
    d="$(fetch jansson)"
    sed -e 's/@json_inline@/inline/' -e 's/@json_have_long_long@/1/' \
        -e 's/@json_have_localeconv@/1/' -e 's/@json_have_atomic_builtins@/1/' \
        -e 's/@json_have_sync_builtins@/1/' "$d/src/jansson_config.h.in" >"$prefix/include/jansson_config.h"
    : >"$d/src/jansson_private_config.h" # its settings are given on the command line below
    ccflags=("${cflags[@]}" -I"$prefix/include" -DHAVE_STDINT_H -DHAVE_UNISTD_H -DHAVE_FCNTL_H
        -DHAVE_SYS_STAT_H -DHAVE_SYS_TIME_H -DHAVE_SYS_TYPES_H -DHAVE_GETTIMEOFDAY -DHAVE_GETPID
        -DHAVE_LOCALECONV -DHAVE_ATOMIC_BUILTINS -DHAVE_SYNC_BUILTINS -DHAVE_OPEN -DHAVE_READ
        -DHAVE_CLOSE -DINITIAL_HASHTABLE_ORDER=3)
    archive jansson "$prefix/obj/jansson" "$d"/src/*.c
    cp "$d/src/jansson.h" "$prefix/include/"
    pc jansson "$(basename "$d" | sed 's/^jansson-//')" -ljansson
}

build_libplist() {
    built libplist-2.0 && return
    local d
    d="$(fetch libplist)"
    ccflags=("${cflags[@]}" -I"$d/include" -I"$d/libcnary/include" -I"$d/src" -DHAVE_GMTIME_R
        -DHAVE_LOCALTIME_R -DHAVE_MEMMEM -DHAVE_STRPTIME -DHAVE_TM_TM_GMTOFF -DHAVE_TM_TM_ZONE
        -D__LITTLE_ENDIAN__=1)
    archive plist-2.0 "$prefix/obj/libplist" "$d"/src/{base64,bytearray,hashtable,ptrarray,time64,xplist,bplist,plist}.c \
        "$d"/libcnary/{node,node_list}.c
    mkdir -p "$prefix/include/plist"
    cp "$d/include/plist/plist.h" "$prefix/include/plist/"
    pc libplist-2.0 "$(basename "$d" | sed 's/^libplist-//')" -lplist-2.0
}

build_pixman() {
    built pixman-1 && return
    local d version
    d="$(fetch pixman)"
    version="$(basename "$d" | sed 's/^pixman-//')"
    local major minor micro
    IFS=. read -r major minor micro <<<"$version"
    sed -e "s/@PIXMAN_VERSION_MAJOR@/$major/" -e "s/@PIXMAN_VERSION_MINOR@/$minor/" \
        -e "s/@PIXMAN_VERSION_MICRO@/$micro/" "$d/pixman/pixman-version.h.in" >"$prefix/include/pixman-version.h"
    # The one setting pixman's build would find for a single-threaded 32-bit target.
    cat >"$prefix/obj-pixman-config.h" <<'EOF'
#define PACKAGE "pixman"
#define HAVE_BUILTIN_CLZ 1
#define PIXMAN_NO_TLS 1
#define SIZEOF_LONG 4
EOF
    ccflags=("${cflags[@]}" -I"$prefix/include" -I"$d/pixman" -DHAVE_CONFIG_H
        -include "$prefix/obj-pixman-config.h" -Wno-unused-command-line-argument)
    local files=()
    for f in pixman access access-accessors bits-image combine32 combine-float conical-gradient \
        filter x86 mips arm ppc edge edge-accessors fast-path glyph general gradient-walker image \
        implementation linear-gradient matrix noop radial-gradient region16 region32 solid-fill \
        timer trap utils; do
        if [ "$f" = pixman ]; then files+=("$d/pixman/pixman.c"); else files+=("$d/pixman/pixman-$f.c"); fi
    done
    touch "$d/pixman/config.h"
    archive pixman-1 "$prefix/obj/pixman" "${files[@]}"
    mkdir -p "$prefix/include/pixman-1"
    cp "$d/pixman/pixman.h" "$prefix/include/pixman-1/"
    cp "$prefix/include/pixman-version.h" "$prefix/include/pixman-1/"
    pc pixman-1 "$version" -lpixman-1
    sed -i 's|^Cflags: .*|Cflags: -I${includedir}/pixman-1|' "$prefix/lib/pkgconfig/pixman-1.pc"
}

# SQLite's amalgamation (one C file) is made from Debian's source tree by its own tools, built
# for this machine, then compiled for the browser without threads.
build_sqlite() {
    built sqlite3 && return
    local d
    d="$(fetch sqlite3)"
    if [ ! -f "$d/bld/sqlite3.c" ]; then
        mkdir -p "$d/bld"
        (cd "$d/bld" && ../configure --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    fi
    ccflags=("${cflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
        -DSQLITE_DEFAULT_MEMSTATUS=0)
    archive sqlite3 "$prefix/obj/sqlite3" "$d/bld/sqlite3.c"
    cp "$d/bld/sqlite3.h" "$prefix/include/"
    pc sqlite3 "$(cat "$d/VERSION")" -lsqlite3
}

started=$SECONDS
build_zlib # libspng needs its header
for lib in libdeflate libspng jansson libplist pixman sqlite; do
    "build_$lib" &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
((failed == 0)) || { echo "web libraries: a library did not build (above)" >&2; exit 1; }
say "built in $prefix in $((SECONDS - started)) s"
