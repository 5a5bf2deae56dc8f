#!/usr/bin/env bash
# Frames through a tool zone's takeover at 2400x1080 with GAS held: every quarter second
# from the drive into the circle until the screen has faded back in. The screen goes dark
# behind the fade, but no frame may be one flat colour.
#   zone_takeover_frames.sh FURROW PNG_CHECK CONTENT_DIR FIXTURES_DIR OUT_DIR
set -euo pipefail
furrow=$1 check=$2 content=$3 fixtures=$4 out=$5
mkdir -p "$out"
faults=0
for at in 0 0.25 0.5 0.75 1 1.25 1.5 1.75 2 2.25 2.5 2.75 3; do
  shot="$out/zone_takeover_$at.png"
  xvfb-run -a -s "-screen 0 2560x1440x24" "$furrow" --temp-data --quiet --content "$content" \
    --script "$fixtures/zone_takeover.fws" --window 2400x1080 --at "$at" --screenshot "$shot"
  "$check" "$shot" 2400 1080 --not-flat || faults=$((faults + 1))
done
exit $((faults > 0))
