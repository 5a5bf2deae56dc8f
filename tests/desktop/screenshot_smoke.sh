#!/usr/bin/env bash
# Screenshots of the gameplay scene under a virtual display: after its loading screen,
# with the pause panel open, and on a phone-shaped screen with a notch. Each must show
# a drawn game (see png_check.cpp).
#   screenshot_smoke.sh FURROW PNG_CHECK CONTENT_DIR FIXTURES_DIR OUT_DIR
set -euo pipefail
furrow=$1 check=$2 content=$3 fixtures=$4 out=$5
mkdir -p "$out"
run() { xvfb-run -a -s "-screen 0 2560x1440x24" "$furrow" --temp-data --quiet --content "$content" "$@"; }

run --scene Gameplay --at 4 --screenshot "$out/gameplay.png"
"$check" "$out/gameplay.png" 1280 720

run --scene Gameplay --script "$fixtures/pause.fws" --screenshot "$out/paused.png"
"$check" "$out/paused.png" 1280 720

run --scene Gameplay --at 4 --window 2400x1080 --notch --screenshot "$out/phone_notch.png"
"$check" "$out/phone_notch.png" 2400 1080
