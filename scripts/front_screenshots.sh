#!/usr/bin/env bash
# Takes the screenshot of every screen before play and of the gameplay panels, at
# 1280x720 and on a 2400x1080 phone with a notch, into docs/screenshots/.
# Usage: bash scripts/front_screenshots.sh [BUILD_DIR]   (default build/dev; needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/dev}/furrow"
out=docs/screenshots
fixtures=tests/fixtures/desktop/front
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# name, then the game seconds to play after the script before the frame is drawn
shots=(
  "splash 0" "about 0.3" "splash_consent 0.3" "consent 0.3" "profile 0.1" "countries 0.1"
  "profile_loading 0" "main_menu 0.5" "daily_reward 0.2" "shop 0.2" "free_coins 0.2" "reward_box 0.2"
  "exit_panel 0.2" "settings 0.2" "menu_loading 0" "mode_selection 0.2" "mode_loading 0"
  "level_panel_mode1 0.2" "level_panel_mode2 0.2" "level_panel_mode3 0.2" "level_panel_mode4 0.2"
  "level_loading 0" "tractor_store 0.5" "store_not_enough 0.3" "store_loading 0"
  "gameplay_loading 0" "gameplay_hud 0.5" "pause 0" "completion 0" "failure 0"
)

for shot in "${shots[@]}"; do
  read -r name at <<<"$shot"
  for screen in "1280x720" "2400x1080 --notch"; do
    suffix=""
    [[ "$screen" == *notch* ]] && suffix="_notch"
    # shellcheck disable=SC2086
    xvfb-run -a "$game" --temp-data --content content --window $screen \
      --script "$fixtures/$name.fws" --at "$at" --screenshot "$out/$name$suffix.png" >"$log" 2>&1 \
      || { cat "$log"; exit 1; }
    echo "$out/$name$suffix.png"
  done
done
