#!/usr/bin/env bash
# Test programs that write files, run with a temporary folder of their own in which another
# user's run has left names behind: they must neither stumble on those names nor leave anything.
# They run as the suite runs them (SDL on its dummy audio driver). Arguments: test program,
# GoogleTest filter, then more pairs.
set -euo pipefail
tmp=$(mktemp -d "${TMPDIR:-/tmp}/odelia-temp-check-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/mix.wav" "$tmp/not_a_sound.ogg" "$tmp/never.wav"
touch "$tmp/odelia-integration" "$tmp/odelia-save-1" "$tmp/odelia-camera-1"
before=$(ls -A "$tmp" | sort)
while [ $# -ge 2 ]; do
  if ! SDL_AUDIODRIVER=dummy TMPDIR="$tmp" "$1" --gtest_filter="$2" > "$tmp.log" 2>&1; then
    cat "$tmp.log"; rm -f "$tmp.log"
    echo "$(basename "$1") failed beside names another run left"
    exit 1
  fi
  shift 2
done
rm -f "$tmp.log"
after=$(ls -A "$tmp" | sort)
if [ "$before" != "$after" ]; then
  echo "left behind:"; comm -13 <(echo "$before") <(echo "$after")
  exit 1
fi
echo "every run wrote into a folder of its own and removed it"
