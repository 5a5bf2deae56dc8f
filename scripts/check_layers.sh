#!/usr/bin/env bash
# Fails when an #include crosses a layer the wrong way (see docs/architecture.md):
#   platform/core includes only platform/core and the standard library;
#   the parts the engine assembles (scene, input, app, store) never include the engine
#   or anything built on it;
#   the platform never includes the game;
#   physics and navigation never include the kits;
#   the particle emitters stand on the engine alone;
#   analytics stands on the engine and the store only: no widgets, sound, drawing,
#   physics, navigation, kits or advertising;
#   advertising stands on the engine, scenes and widgets: no sound, drawing, physics,
#   navigation, kits or analytics;
#   the game's advertising (src/ads) stands on the platform and the game's saved keys:
#   no world, front end, analytics or other gameplay code, no physics, navigation or drawing;
#   the scenario language, the recorder and the steering (app/runner/script) stand on the
#   platform alone: no game code and none of the rest of the runner.
# Usage: check_layers.sh [SOURCE_ROOT]   (default: the src folder of this checkout)
set -uo pipefail
src="${1:-$(dirname "$0")/../src}"
status=0

# Prints every quoted include of the files under $1 as "file:line: include".
includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" 2>/dev/null |
        sed -E 's/^([^:]*:[0-9]+):[^"]*"([^"]*)".*/\1: \2/'
}

# Prints every angle-bracket include that is not a standard header (those have no '/' or '.',
# but for the library's own <experimental/...> headers).
foreign_includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*[/.]' "$1" 2>/dev/null |
        grep -vE '#[[:space:]]*include[[:space:]]*<experimental/[a-z_]+>'
}

report() {
    if [[ -n "$2" ]]; then
        echo "check_layers: $1:" >&2
        echo "$2" | sed "s|^$src/|  src/|" >&2
        status=1
    fi
}
# forbid FOLDER REGEX WHY: an include in FOLDER matching REGEX is an error.
forbid() { report "$3" "$(includes "$src/$1" | grep -E ": ($2)" || true)"; }
# only FOLDER PREFIX WHY: an include in FOLDER not starting with PREFIX is an error.
only() { report "$3" "$(includes "$src/$1" | grep -vF ": $2" || true)"; }

if [[ ! -d "$src/platform/core" ]]; then
    echo "check_layers: no platform/core under $src" >&2
    exit 1
fi

game='gameplay|world|frontend|animals|ads|analytics'
above_parts='platform/(engine|ui|audio|render|physics|nav|anim|fx|kits|analytics|ads)/'
only platform/core platform/core/ "platform/core includes only platform/core"
report "platform/core includes only the standard library besides itself" "$(foreign_includes "$src/platform/core")"
for part in scene input app store; do
    forbid "platform/$part" "$above_parts|$game|app/" "platform/$part includes the engine or what is built on it"
done
forbid platform "($game)/" "the platform includes game code"
forbid platform/physics 'platform/kits/' "physics includes a kit"
forbid platform/nav 'platform/kits/' "navigation includes a kit"
forbid platform/anim 'platform/(kits|ui|audio|physics|nav|ads|analytics)/' "the clip player includes more than the engine"
forbid platform/fx 'platform/(kits|ui|audio|render|physics|nav|anim|ads|analytics)/' "the particle emitters include more than the engine"
forbid platform/analytics 'platform/(ui|audio|render|physics|nav|anim|kits|ads)/' "analytics includes more than the engine and the store"
forbid platform/ads 'platform/(audio|render|physics|nav|anim|kits|analytics)/' "advertising includes more than the engine, scenes and widgets"

if [[ -d "$src/ads" ]]; then
    forbid ads '(world|frontend|analytics|animals)/|platform/(physics|nav|render)/' \
        "ads includes game code above it or the world's physics, navigation or drawing"
    report "ads includes gameplay code other than the saved keys" \
        "$(includes "$src/ads" | grep -E ': gameplay/' | grep -vF ': gameplay/saved_keys.h' || true)"
fi

if [[ -d "$src/app/runner/script" ]]; then
    report "the scenario language includes more than the platform and itself" \
        "$(includes "$src/app/runner/script" | grep -vE ': (platform|app/runner/script)/' || true)"
fi

[[ $status -eq 0 ]] && echo "check_layers: every include keeps to its layer"
exit $status
