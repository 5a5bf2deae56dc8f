#!/usr/bin/env bash
# Fails when an #include crosses a layer the wrong way (see docs/architecture.md), or when
# two folders under src/ include each other, directly or round a loop.
# The platform:
#   platform/core includes only platform/core and the standard library;
#   the parts the engine assembles (scene, input, host, store) never include the engine
#   or anything built on it;
#   the platform never includes the game;
#   physics and navigation never include the kits;
#   the particle emitters and the clip player stand on the engine alone;
#   the analytics stand-in (platform/sdk/analytics) stands on the engine and the store only;
#   the advertising stand-in (platform/sdk/ads) on the engine, scenes and widgets only.
# The runner: the scenario language, the recorder and the steering (app/runner/script)
# stand on the platform alone: no game code and none of the rest of the runner.
# The game: each folder names the game folders it may include (table below); a game
# folder without a rule is an error, and no game folder includes src/app; only
# src/gameplay includes the gameplay controller's header.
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

game='game_core|gameplay|world|frontend|animals|ads|analytics'
above_parts='platform/(engine|ui|audio|render|physics|nav|anim|fx|kits|sdk)/'
only platform/core platform/core/ "platform/core includes only platform/core"
report "platform/core includes only the standard library besides itself" "$(foreign_includes "$src/platform/core")"
for part in scene input host store; do
    forbid "platform/$part" "$above_parts|$game|app/" "platform/$part includes the engine or what is built on it"
done
forbid platform "($game)/" "the platform includes game code"
forbid platform/physics 'platform/kits/' "physics includes a kit"
forbid platform/nav 'platform/kits/' "navigation includes a kit"
forbid platform/anim 'platform/(kits|ui|audio|physics|nav|sdk)/' "the clip player includes more than the engine"
forbid platform/fx 'platform/(kits|ui|audio|render|physics|nav|anim|sdk)/' "the particle emitters include more than the engine"
forbid platform/sdk/analytics 'platform/(ui|audio|render|physics|nav|anim|kits|sdk/ads)/' "analytics includes more than the engine and the store"
forbid platform/sdk/ads 'platform/(audio|render|physics|nav|anim|kits|sdk/analytics)/' "advertising includes more than the engine, scenes and widgets"

if [[ -d "$src/app/runner/script" ]]; then
    report "the scenario language includes more than the platform and itself" \
        "$(includes "$src/app/runner/script" | grep -vE ': (platform|app/runner/script)/' || true)"
fi

# The game's folders, bottom to top, and the game folders each may include besides
# itself (the platform is open to all of them).
declare -A may=(
    [game_core]=''
    [ads]='game_core'
    [analytics]='game_core ads'
    [world]='game_core'
    [animals]='game_core world'
    [frontend]='game_core ads analytics'
    [gameplay]='game_core ads analytics world animals'
)
for dir in "$src"/*/; do
    folder="$(basename "$dir")"
    [[ "$folder" == platform || "$folder" == app ]] && continue
    if [[ ! -v "may[$folder]" ]]; then
        report "src/$folder has no layer rule in check_layers.sh" "  src/$folder"
        continue
    fi
    allowed="$folder ${may[$folder]}"
    report "$folder includes a game folder above it (it may use: ${may[$folder]:-the platform only})" \
        "$(includes "$src/$folder" | grep -E ": (${game}|app)/" |
            grep -vE ": ($(echo $allowed | tr ' ' '|'))/" || true)"
done
if [[ -d "$src/ads" ]]; then
    forbid ads 'platform/(physics|nav|render)/' "the game's advertising includes physics, navigation or drawing"
fi

# The gameplay controller's header stays in its folder: a level reaches it through the level
# host it is handed, the level bot through the screen it shows (gameplay/gameplay_screen.h).
report "only src/gameplay includes the gameplay controller's header" \
    "$(includes "$src" | grep -F ': gameplay/game_play_manager.h' | grep -v "^$src/gameplay/" || true)"

# No two folders include each other, however far round.
report "two folders include each other" "$(python3 "$(dirname "$0")/folder_cycles.py" "$src" 2>&1 >/dev/null || true)"

[[ $status -eq 0 ]] && echo "check_layers: every include keeps to its layer"
exit $status
