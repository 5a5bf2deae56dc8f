#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the game's sources, every finding an
# error, using the compile commands of a configured build folder (docs/style.md).
#   bash scripts/check_tidy.sh BUILD_DIR [FOLDER...]
# FOLDER defaults to every source folder under src/; TIDY_JOBS (default: the number of
# cores) sets how many files are checked at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: check_tidy.sh BUILD_DIR [FOLDER...]}"
shift
[ -f "$build/compile_commands.json" ] || { echo "check_tidy: no $build/compile_commands.json (configure first)" >&2; exit 2; }
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src)
jobs="${TIDY_JOBS:-$(nproc)}"
root="$(pwd)"

# The sources of the build under the chosen folders, each once.
files="$(mktemp)"
out="$(mktemp -d)"
trap 'rm -rf "$files" "$out"' EXIT
python3 - "$build/compile_commands.json" "$root" "${folders[@]}" >"$files" <<'PY'
import json, os, sys
db, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
wanted = [os.path.join(root, f.rstrip("/")) + "/" for f in folders]
seen = set()
for entry in json.load(open(db)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path not in seen and any(path.startswith(w) for w in wanted):
        seen.add(path)
        print(path)
PY
count="$(wc -l <"$files")"
[ "$count" -gt 0 ] || { echo "check_tidy: no sources under ${folders[*]} in $build" >&2; exit 2; }

# One report per file; a header's findings show once however many files include it. The
# build's GCC-only warning options mean nothing to clang-tidy's clang, which leaves
# signedness alone as the clang builds do (CMakeLists.txt).
status=0
xargs -a "$files" -P "$jobs" -I{} sh -c \
  'clang-tidy -p "$1" --quiet --warnings-as-errors="*" --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-sign-conversion "$2" >"$3/$(echo "$2" | md5sum | cut -c1-16).log" 2>&1' \
  _ "$build" {} "$out" || status=1
if [ "$status" != 0 ]; then
  cat "$out"/*.log | grep -E '^[^ ].*: (error|warning): ' | sort -u >&2
  echo "check_tidy: clang-tidy found the problems above" >&2
  exit 1
fi
echo "check_tidy: $count files clean"
