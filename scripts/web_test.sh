#!/usr/bin/env bash
# Builds the web game from scratch and tests it: every scenario script on node against
# the web build, then the browser test in Debian's Chromium as a landscape phone with
# touch (tests/web/browser_test.mjs). The npm packages come pinned by
# tests/web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

rm -rf build/web-cmake build/web
bash scripts/web.sh --build
ctest --test-dir build/web-cmake --output-on-failure -j "$(nproc)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs --root build/web
