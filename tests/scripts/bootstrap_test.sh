#!/usr/bin/env bash
# scripts/bootstrap run by an ordinary user with every package missing, against stand-ins for
# id, dpkg-query, sudo (which, like the real one, starts its command with a clean environment)
# and apt-get (which records what it was asked and with which DEBIAN_FRONTEND).
set -euo pipefail
bootstrap=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/odelia-bootstrap-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
stand_in() { printf '#!/bin/bash\n%s\n' "$2" > "$work/bin/$1"; chmod +x "$work/bin/$1"; }
stand_in id 'echo 1000'
stand_in dpkg-query 'exit 1'
stand_in sudo "exec env -i PATH=\"$work/bin:/usr/bin:/bin\" \"\$@\""
stand_in apt-get "echo \"\${DEBIAN_FRONTEND:-unset} \$1\" >> \"$work/apt.log\""

PATH="$work/bin:$PATH" bash "$bootstrap" > "$work/out.log"
expected=$'unset update\nnoninteractive install'
if [ "$(cat "$work/apt.log")" != "$expected" ]; then
  echo "apt-get was called as:"; cat "$work/apt.log"
  echo "expected:"; echo "$expected"
  exit 1
fi
echo "apt-get install ran non-interactively through sudo"
