#!/usr/bin/env bash
# Generated content stays generated: writes the content again, with every generator in
# scripts/ and the navigation bake of the game, into a copy of the tree's content/ and
# tests/scenarios/ that holds only the hand-written files (content/HANDWRITTEN), and fails
# on any file that comes out different, goes missing or appears, naming it.
#   bash scripts/check_generated.sh path/to/furrow
set -euo pipefail
cd "$(dirname "$0")/.."
furrow="${1:?usage: check_generated.sh FURROW_EXECUTABLE}"
# The check leaves the checkout as it found it: no compiled generators beside them.
export PYTHONDONTWRITEBYTECODE=1
# In order: later generators read what earlier ones wrote (the levels, their scenarios).
generators=(make_levels make_open_world make_animals make_avatars make_frontend make_front_screens make_ads)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tests" "$work/content"
cp -r tests/scenarios "$work/tests/"
list=content/HANDWRITTEN
status=0
while read -r file; do
  case "$file" in '' | '#'*) continue ;; esac
  if [ ! -f "content/$file" ]; then
    echo "check_generated: $list names content/$file, which does not exist" >&2
    status=1
    continue
  fi
  mkdir -p "$work/content/$(dirname "$file")"
  cp "content/$file" "$work/content/$file"
done <"$list"
cp "$list" "$work/content/HANDWRITTEN"

for g in "${generators[@]}"; do
  if ! python3 "scripts/$g.py" --root "$work" >"$work/$g.log" 2>&1; then
    echo "check_generated: scripts/$g.py failed:" >&2
    cat "$work/$g.log" >&2
    exit 1
  fi
done
if ! "$furrow" --bake-navmesh --quiet --temp-data --content "$work/content" >"$work/bake.log" 2>&1; then
  echo "check_generated: furrow --bake-navmesh failed:" >&2
  cat "$work/bake.log" >&2
  exit 1
fi
rm -f "$work"/*.log

for tree in content tests/scenarios; do
  while read -r line; do
    case "$line" in
      "Only in $work/"*)
        where="${line#"Only in $work/"}"
        echo "check_generated: ${where%%: *}/${where#*: } is written by a generator but not committed" >&2 ;;
      "Only in "*)
        where="${line#Only in }"
        echo "check_generated: ${where%%: *}/${where#*: } is neither written by a generator nor listed in $list" >&2 ;;
      "Files "*)
        file="${line#Files }"
        echo "check_generated: ${file%% and *} differs from what its generator writes" >&2 ;;
      *) echo "check_generated: $line" >&2 ;;
    esac
    status=1
  done < <(diff -rq "$tree" "$work/$tree" || true)
done
if [ "$status" = 0 ]; then echo "check_generated: every generated file matches its generator"; fi
exit "$status"
