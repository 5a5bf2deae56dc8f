#!/usr/bin/env bash
# Builds furrow for web browsers into build/web/ (everything a web server needs to
# serve) and serves it on the loopback address.
#   bash scripts/web.sh              build, then serve at http://127.0.0.1:8080/
#   bash scripts/web.sh --port N     serve on another port
#   bash scripts/web.sh --build      only build
# The libraries come from Debian's source packages, built once by scripts/web_deps.sh
# into a cache outside the checkout (see docs/web.md).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port="$2"
      shift
      ;;
    *) echo "web.sh: unknown option $1 (use --build or --port N)" >&2; exit 2 ;;
  esac
  shift
done

prefix="$(bash scripts/web_deps.sh | tail -1)"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

echo "== web build" >&2
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURROW_WERROR=ON \
  -DFURROW_WEB_DEPS="$prefix" >/dev/null
cmake --build build/web-cmake -j "$jobs"

# The icons, drawn by the game's own icon program.
mkdir -p build/web-tools
if [ ! -x build/web-tools/make_icon ] || [ src/app/web/make_icon.cpp -nt build/web-tools/make_icon ]; then
  g++ -O2 -std=c++20 -Wall -Wextra -Werror src/app/web/make_icon.cpp -o build/web-tools/make_icon
fi

next=build/web.next
rm -rf "$next"
mkdir -p "$next"
cp build/web-cmake/furrow.js build/web-cmake/furrow.wasm build/web-cmake/furrow.data "$next/"
cp src/app/web/page/index.html src/app/web/page/furrow-page.js src/app/web/page/manifest.webmanifest "$next/"
cp src/app/web/page/sw.js "$next/sw.js.in"
build/web-tools/make_icon 192 "$next/icon-192.png"
build/web-tools/make_icon 512 "$next/icon-512.png"
build/web-tools/make_icon 512 "$next/icon-maskable-512.png" --maskable
node scripts/web_pack.mjs "$next"
rm -rf build/web
mv "$next" build/web
echo "web build: build/web/" >&2

if [ "$build_only" = 1 ]; then exit 0; fi
echo "Open the address below in a browser (a phone on the same machine, or its developer tools' phone view)." >&2
exec node scripts/web_serve.mjs --root build/web --host 127.0.0.1 --port "$port"
