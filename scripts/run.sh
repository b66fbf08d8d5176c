#!/usr/bin/env bash
# Builds if needed and runs D3D Ossiant from its run folder (build/run).
# With no display it starts the shell on a virtual one, checks that its
# window came up, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
run_dir="$(pwd)/build/run"
shell="$run_dir/D3DOssiant"

if [[ -n "${DISPLAY:-}" ]]; then
  echo "Starting $shell"
  exec "$shell" "$@"
fi

echo "No display: starting the shell on a virtual X server."
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" "${@:2}" &
  pid=$!
  for _ in $(seq 1 100); do
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    if grep -q "\"D3D Ossiant 1.0 - Ossiant Gathering\"" <<<"$tree"; then
      echo "The shell came up: its main window is open."
      kill $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true
      exit 0
    fi
    if grep -q "\"Ossiant\"" <<<"$tree"; then
      echo "The shell came up and shows its message window (with no test module in Modules it has nothing to list)."
      kill $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true
      exit 0
    fi
    if ! kill -0 $pid 2>/dev/null; then
      echo "The shell ended before showing a window." >&2
      exit 1
    fi
    sleep 0.2
  done
  echo "The shell showed no window within 20 seconds." >&2
  kill $pid 2>/dev/null || true
  exit 1
' _ "$shell" "$@" && status=0 || status=$?
echo "Run folder: $run_dir"
exit "$status"
