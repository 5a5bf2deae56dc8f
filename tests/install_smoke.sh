#!/usr/bin/env bash
# Installs the game under a fresh prefix and runs the installed copy from another
# folder: it must find the content installed beside it.
#   install_smoke.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
prefix=$(cd "$prefix" && pwd -P)
test -x "$prefix/bin/furrow"
test -f "$prefix/share/furrow/content/build.json"
cd /
unset FURROW_CONTENT_DIR
found=$("$prefix/bin/furrow" --check-content)
echo "$found"
[[ $found == "content OK: $prefix/share/furrow/content" ]]
"$prefix/bin/furrow" --headless --quiet --temp-data --seconds 2
echo "installed game ran from /"
