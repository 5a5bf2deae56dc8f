#!/usr/bin/env bash
# Builds furrow's native dependencies for the browser build (emscripten) from
# Debian's source packages, into a cache outside the checkout:
#
#   prefix=$(bash scripts/web_deps.sh | tail -1)
#
# The last line on stdout is the install prefix; progress goes to stderr.
# The cache is keyed by the emscripten version, each source package's version,
# the Bullet precision and a hash of this script, so a second run with the same
# inputs only prints the prefix. Set FURROW_WEB_DEPS_CACHE to move the cache.
#
# What lands in the prefix:
#   SDL2      static, emscripten video/audio/joystick/touch backends, no threads
#             (the game is built without -pthread); lib/cmake/SDL2 for
#             find_package(SDL2).
#   Bullet    BulletDynamics, BulletCollision, LinearMath only; float or double
#             to match the desktop's `pkg-config --cflags bullet`; our own
#             lib/pkgconfig/bullet.pc.
#   Recast    Recast, Detour, DetourCrowd (and the two small helper libs the
#             same CMake builds), headers in include/recastnavigation like
#             Debian's.
#   SQLite    the amalgamation built from the source tree, compiled with
#             SQLITE_THREADSAFE=0 (no threads here) and
#             SQLITE_OMIT_LOAD_EXTENSION (no dlopen), plus the Debian flags that
#             change what SQL sees, so saves behave as on the desktop. Locking
#             and journal defaults are left alone: WAL needs shared memory that
#             emscripten only emulates, and whether to run it in exclusive
#             locking mode is the game's call, not the library's.
#   headers   nlohmann/json (with its CMake config) and stb, copied from the
#             host's Debian packages: emscripten's sysroot never looks in
#             /usr/include.
#   glesv2.pc an empty one: WebGL comes from emcc's own GL library, this only
#             lets pkg_check_modules(glesv2) succeed.
#
# C and C++ libraries are built with emscripten's default exception setting;
# they link into a game compiled with -fexceptions.
set -euo pipefail

# Everything but the final prefix line goes to stderr.
exec 3>&1 1>&2

log() { printf 'web_deps: %s\n' "$*"; }
die() { printf 'web_deps: error: %s\n' "$*"; exit 1; }

script_path=$(readlink -f "${BASH_SOURCE[0]}")
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive
# Host flags (dpkg-buildflags, a developer's CFLAGS) must not reach emcc.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_opts=(-o DPkg::Lock::Timeout=600 -qq)

# --- host tools -------------------------------------------------------------
# tcl and gcc make SQLite's amalgamation; the rest builds and unpacks.
packages=(emscripten dpkg-dev make cmake ninja-build gcc libc6-dev tcl xz-utils
          nlohmann-json3-dev libstb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  $SUDO apt-get "${apt_opts[@]}" update
  $SUDO apt-get "${apt_opts[@]}" install -y --no-install-recommends "${missing[@]}"
fi

# --- source packages --------------------------------------------------------
src_pkgs=(libsdl2 bullet recastnavigation sqlite3)

. /etc/os-release
codename=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}

# Our suites: the release and its -updates/-security, never backports (apt-get
# source would prefer their newer versions).
our_suite_re="^${codename}(-updates|-security)?$"

has_deb_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v re="$our_suite_re" '
      /^[ \t]*deb-src[ \t]/ {
        n = split($0, w, /[ \t]+/); i = 2
        if (w[1] == "") i = 3
        if (w[i] ~ /^\[/) { while (i <= n && w[i] !~ /\]$/) i++; i++ }
        if (w[i+1] ~ re) found = 1
      }
      END { exit !found }' "$f" && return 0
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v re="$our_suite_re" '
      function check() { if (types ~ /(^|[ \t])deb-src([ \t]|$)/ && enabled != "no" && suites_ok) found = 1
                         types = ""; enabled = ""; suites_ok = 0 }
      /^[ \t]*$/ { check(); next }
      /^#/ { next }
      tolower($1) == "types:" { types = $0 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i ~ re) suites_ok = 1 }
      END { check(); exit !found }' "$f" && return 0
  done
  return 1
}

# Mirrors the machine's own `deb` entries as `deb-src`, limited to our suites.
add_deb_src() {
  local out tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    out=/etc/apt/sources.list.d/furrow-deb-src.sources
    awk -v re="$our_suite_re" '
      function flush(   i, n, s, keep) {
        if (nf > 0 && types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no") {
          n = split(suites, s, /[ \t]+/); keep = ""
          for (i = 1; i <= n; i++) if (s[i] ~ re) keep = keep (keep == "" ? "" : " ") s[i]
          if (keep != "") {
            print "Types: deb-src"
            for (i = 1; i <= nf; i++) {
              if (name[i] == "types" || name[i] == "enabled") continue
              if (name[i] == "suites") print "Suites: " keep
              else print text[i]
            }
            print ""
          }
        }
        nf = 0; types = ""; suites = ""; enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^[ \t]/ { text[nf] = text[nf] "\n" $0; next }
      {
        nf++; text[nf] = $0
        name[nf] = tolower(substr($1, 1, length($1) - 1))
        v = $0; sub(/^[^:]*:[ \t]*/, "", v)
        if (name[nf] == "types") types = v
        if (name[nf] == "suites") suites = v
        if (name[nf] == "enabled") enabled = tolower(v)
      }
      END { flush() }' /etc/apt/sources.list.d/debian.sources > "$tmp"
  elif [ -f /etc/apt/sources.list ]; then
    out=/etc/apt/sources.list.d/furrow-deb-src.list
    awk -v re="$our_suite_re" '
      /^[ \t]*deb[ \t]/ {
        line = $0; sub(/^[ \t]*deb/, "deb-src", line)
        n = split($0, w, /[ \t]+/); i = 2
        if (w[1] == "") i = 3
        if (w[i] ~ /^\[/) { while (i <= n && w[i] !~ /\]$/) i++; i++ }
        if (w[i+1] ~ re) print line
      }' /etc/apt/sources.list > "$tmp"
  else
    die "no /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list to mirror"
  fi
  [ -s "$tmp" ] || { rm -f "$tmp"; die "no deb entry for $codename to mirror as deb-src"; }
  log "adding deb-src entries for $codename: $out"
  $SUDO install -m 0644 "$tmp" "$out"
  rm -f "$tmp"
}

src_uris() { apt-get source --print-uris -qq "${src_pkgs[@]}" 2>/dev/null; }

if ! uris=$(src_uris) || [ -z "$uris" ]; then
  has_deb_src || add_deb_src
  log "apt-get update (source lists)"
  $SUDO apt-get "${apt_opts[@]}" update
  uris=$(src_uris) || die "apt-get source cannot find: ${src_pkgs[*]}"
fi

declare -A dsc ver
for p in "${src_pkgs[@]}"; do
  dsc[$p]=$(printf '%s\n' "$uris" | awk -v p="$p" '$2 ~ "^" p "_.*\\.dsc$" { print $2; exit }')
  [ -n "${dsc[$p]}" ] || die "no .dsc for $p"
  v=${dsc[$p]#"${p}_"}; ver[$p]=${v%.dsc}
done

# --- Bullet precision -------------------------------------------------------
# The game's code compiles against whatever the desktop's bullet.pc says.
bullet_double=OFF
if command -v pkg-config >/dev/null &&
   host_bullet=$(env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH -u PKG_CONFIG_SYSROOT_DIR \
                 pkg-config --cflags bullet 2>/dev/null); then
  case "$host_bullet" in *BT_USE_DOUBLE_PRECISION*) bullet_double=ON ;; esac
else
  log "no host bullet.pc; building float, as Debian's libbullet-dev is"
fi
if [ "$bullet_double" = ON ]; then precision=double; bt_suffix=-float64; bt_def="-DBT_USE_DOUBLE_PRECISION"
else precision=float; bt_suffix=; bt_def=; fi

# --- cache key --------------------------------------------------------------
# Upstream versions keep the folder name readable; the hash covers the exact
# Debian versions, the compiler, the copied headers and this script.
pkgver() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none; }
upstream() { local v=${1#*:}; v=${v%%[-+~]*}; printf '%s' "$v"; }
em_ver=$(pkgver emscripten)
inputs_hash=$( { cat "$script_path"
                 echo "emscripten $em_ver clang-14 $(pkgver clang-14)"
                 for p in "${src_pkgs[@]}"; do echo "$p ${ver[$p]}"; done
                 echo "bullet precision $precision"
                 echo "nlohmann $(pkgver nlohmann-json3-dev) stb $(pkgver libstb-dev)"; } \
               | sha256sum | cut -c1-12)
key="em$(upstream "$em_ver")-sdl$(upstream "${ver[libsdl2]}")-bullet$(upstream "${ver[bullet]}")-$precision"
key+="-recast$(upstream "${ver[recastnavigation]}")-sqlite$(upstream "${ver[sqlite3]}")-$inputs_hash"

cache=${FURROW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/furrow/web-deps}
root=$cache/$key
prefix=$root/prefix
stamp=$root/complete

if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi

mkdir -p "$cache"
exec 9>"$root.lock"
flock 9
# Someone else may have finished it while we waited.
if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi

log "building into $root"
start=$SECONDS
rm -rf "$root"
work=$root/work
mkdir -p "$work/src" "$root/logs" "$prefix/lib/pkgconfig" "$prefix/include"

# --- fetch and unpack -------------------------------------------------------
log "fetching: ${src_pkgs[*]}"
(cd "$work/src" && apt-get source --download-only -qq "${src_pkgs[@]}" >"$root/logs/fetch.log" 2>&1) \
  || { cat "$root/logs/fetch.log"; die "apt-get source failed"; }
for p in "${src_pkgs[@]}"; do
  dpkg-source -x "$work/src/${dsc[$p]}" "$work/$p" >>"$root/logs/fetch.log" 2>&1 \
    || { cat "$root/logs/fetch.log"; die "dpkg-source -x ${dsc[$p]} failed"; }
done

# --- builds -----------------------------------------------------------------
release_flags="-O2 -DNDEBUG"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release
              "-DCMAKE_C_FLAGS_RELEASE=$release_flags" "-DCMAKE_CXX_FLAGS_RELEASE=$release_flags"
              "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib
              -DBUILD_SHARED_LIBS=OFF)

build_sdl2() {
  emcmake cmake -S "$work/libsdl2" -B "$work/build-sdl2" "${cmake_common[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF -DSDL2_DISABLE_UNINSTALL=ON
  cmake --build "$work/build-sdl2" -j "$jobs"
  cmake --install "$work/build-sdl2"
}

build_bullet() {
  local b=$work/build-bullet s=$work/bullet/src d
  # Bullet's own CMake for the flags and file lists, but only the three
  # libraries the game links; extras, demos and tests stay off.
  emcmake cmake -S "$work/bullet" -B "$b" "${cmake_common[@]}" \
    -DUSE_DOUBLE_PRECISION="$bullet_double" -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF \
    -DINSTALL_CMAKE_FILES=OFF
  ninja -C "$b" -j "$jobs" "LinearMath$bt_suffix" "BulletCollision$bt_suffix" "BulletDynamics$bt_suffix"
  for d in LinearMath BulletCollision BulletDynamics; do
    cp "$b/src/$d/lib$d$bt_suffix.a" "$prefix/lib/"
    (cd "$s" && find "$d" -name '*.h' -exec install -D -m 0644 {} "$prefix/include/bullet/{}" \;)
  done
  install -m 0644 "$s/btBulletCollisionCommon.h" "$s/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
  cat > "$prefix/lib/pkgconfig/bullet.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet physics (dynamics, collision, linear math) for emscripten
Version: ${ver[bullet]%%+*}
Libs: -L\${libdir} -lBulletDynamics$bt_suffix -lBulletCollision$bt_suffix -lLinearMath$bt_suffix
Cflags: $bt_def -I\${includedir}
EOF
}

build_recast() {
  emcmake cmake -S "$work/recastnavigation" -B "$work/build-recast" "${cmake_common[@]}" \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$work/build-recast" -j "$jobs"
  cmake --install "$work/build-recast"
}

build_sqlite3() {
  local b=$work/build-sqlite3
  mkdir -p "$b"
  # The amalgamation is made by host tools (gcc, tclsh), not emcc.
  (cd "$b" && "$work/sqlite3/configure" --disable-tcl && make -j "$jobs" sqlite3.c)
  # SQLITE_SECURE_DELETE .. MAX_SCHEMA_RETRY: as Debian's libsqlite3.
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_USE_URI=1 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_ALLOW_ROWID_IN_VIEW \
    -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_MAX_SCHEMA_RETRY=25 \
    -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  rm -f "$b/libsqlite3.a"
  emar rcs "$b/libsqlite3.a" "$b/sqlite3.o"
  install -m 0644 "$b/libsqlite3.a" "$prefix/lib/"
  install -m 0644 "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine for emscripten
Version: ${ver[sqlite3]%%-*}
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# The four are independent; SDL2's configure checks and SQLite's single big
# file are serial, so running them side by side is most of the saving.
# Each build gets its own process group, so an interrupted or failed run stops
# the others' compilers too instead of leaving them writing into the cache.
names=(sdl2 bullet recast sqlite3)
declare -A pid
stop_builds() {
  local n
  for n in "${!pid[@]}"; do kill -TERM -- "-${pid[$n]}" 2>/dev/null || true; done
}
trap stop_builds EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
set -m
for n in "${names[@]}"; do
  log "building $n (log: $root/logs/$n.log)"
  ( set -euo pipefail; "build_$n" ) </dev/null >"$root/logs/$n.log" 2>&1 &
  pid[$n]=$!
done
set +m
failed=()
for n in "${names[@]}"; do
  if wait "${pid[$n]}"; then log "$n done"; else failed+=("$n"); fi
  unset "pid[$n]"
done
if [ ${#failed[@]} -gt 0 ]; then
  for n in "${failed[@]}"; do
    log "--- $n failed; end of $root/logs/$n.log:"
    tail -n 30 "$root/logs/$n.log"
  done
  die "build failed: ${failed[*]}"
fi

# --- header-only packages from the host ---------------------------------------
cp -a /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
cp -a /usr/include/stb "$prefix/include/"

cat > "$prefix/lib/pkgconfig/glesv2.pc" <<EOF
Name: glesv2
Description: WebGL through emscripten's GL library, linked by emcc itself
Version: 3.0
Libs:
Cflags:
EOF

cat > "$root/versions.txt" <<EOF
emscripten ${em_ver}
libsdl2 ${ver[libsdl2]}
bullet ${ver[bullet]} (${precision})
recastnavigation ${ver[recastnavigation]}
sqlite3 ${ver[sqlite3]}
nlohmann-json3-dev $(pkgver nlohmann-json3-dev)
libstb-dev $(pkgver libstb-dev)
EOF

rm -rf "$work"
touch "$stamp"
log "done in $((SECONDS - start))s"
echo "$prefix" >&3
