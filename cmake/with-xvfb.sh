#!/bin/bash
# Runs a command with DISPLAY set to a private Xvfb (800x600, 24 bits), stopped when it ends.
# The server picks a free display number itself (-displayfd), so that tests started at the same
# time never race for one, as `xvfb-run -a` does.
# Usage: with-xvfb.sh COMMAND [ARGS...]
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2; exit 2; }
display_file=$(mktemp "${TMPDIR:-/tmp}/velmora-xvfb.XXXXXX")
Xvfb -displayfd 9 -nolisten tcp -screen 0 800x600x24 9>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$display_file")
[ -n "$display" ] || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=:$display "$@" || status=$?
exit "$status"
