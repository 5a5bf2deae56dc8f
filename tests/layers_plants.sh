#!/usr/bin/env bash
# The layer check must catch a wrong include in every folder it guards: on a copy of the
# sources, each planted include below is added alone and the check must fail naming it.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/src" "$tmp/src"
check() { bash "$root/scripts/check_layers.sh" "$tmp/src" 2>&1; }

if ! out="$(check)"; then
    echo "the unplanted copy already fails:"; echo "$out"; exit 1
fi

# folder | include planted there | what the check must say
plants=(
    "game_core|ads/ads_manager.h|game_core includes a game folder above it"
    "ads|analytics/analytics_listener.h|ads includes a game folder above it"
    "analytics|frontend/profile.h|analytics includes a game folder above it"
    "world|gameplay/game_play_manager.h|world includes a game folder above it"
    "animals|gameplay/game_play_manager.h|animals includes a game folder above it"
    "frontend|world/level_meta.h|frontend includes a game folder above it"
    "gameplay|frontend/profile.h|gameplay includes a game folder above it"
    "gameplay|app/classes/game_classes.h|gameplay includes a game folder above it"
    "ads|platform/physics/colliders.h|the game's advertising includes physics"
    "platform/core|platform/engine/engine.h|platform/core includes only platform/core"
    "platform/kits|world/level_meta.h|the platform includes game code"
    "platform/render|platform/kits/vehicle_controller.h|two folders include each other"
    "app/runner/script|world/level_meta.h|the scenario language includes more than the platform"
    "app/runner|gameplay/game_play_manager.h|only src/gameplay includes the gameplay controller's header"
    "orchard|platform/core/log.h|src/orchard has no layer rule"
)
status=0
for plant in "${plants[@]}"; do
    IFS='|' read -r folder include expected <<<"$plant"
    mkdir -p "$tmp/src/$folder"
    file="$tmp/src/$folder/planted_include.h"
    printf '#pragma once\n#include "%s"\n' "$include" >"$file"
    out="$(check)"
    rc=$?
    if [[ $rc -eq 0 || "$out" != *"$expected"* ]]; then
        echo "planted $include in src/$folder: expected a failure saying '$expected', got rc=$rc:"
        echo "$out"
        status=1
    fi
    rm -f "$file"
    rmdir "$tmp/src/$folder" 2>/dev/null || true
done
[[ $status -eq 0 ]] && echo "layers: all ${#plants[@]} planted includes caught"
exit $status
