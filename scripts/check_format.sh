#!/usr/bin/env bash
# Fails when a C++ file of the game, its tests or its benchmarks is not laid out as
# .clang-format says, listing each such file (docs/style.md). Changes nothing.
#   bash scripts/check_format.sh
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
# clang-format names each file that would change in its "code should be clang-formatted" lines;
# each batch reports into a file of its own, so that parallel batches do not mix their lines.
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "${FORMAT_JOBS:-2}" sh -c 'clang-format --dry-run -Werror "$@" 2>"$(mktemp -p "$0")"' "$reports" || true
mapfile -t drift < <(cat "$reports"/* |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
for f in "${drift[@]}"; do echo "check_format: $f is not formatted" >&2; done
if [ "${#drift[@]}" -gt 0 ]; then
  echo "check_format: ${#drift[@]} of ${#files[@]} files differ from .clang-format (clang-format -i FILE)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
