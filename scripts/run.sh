#!/usr/bin/env bash
# The main job: builds if needed, then runs the default batch
# (build/run/Batches/Default.ovb) unattended and prints where the results
# are. Without a default batch it opens the shell instead. With no display
# everything runs on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
run_dir="$(pwd)/build/run"
shell="$run_dir/D3DOssiant"

on_display() {
  if [[ -n "${DISPLAY:-}" ]]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

if [[ -f "$run_dir/Batches/Default.ovb" ]]; then
  results="$run_dir/Results/results-$(date +%Y%m%d-%H%M%S).html"
  echo "Running the default batch unattended..."
  status=0
  on_display "$shell" -runbatch -results "$results" || status=$?
  if [[ -f "$results" ]]; then
    echo "Results: $results"
  else
    echo "No results were written." >&2
  fi
  exit "$status"
fi

if [[ -n "${DISPLAY:-}" ]]; then
  echo "No default batch yet: opening the shell."
  exec "$shell" "$@"
fi

echo "No default batch yet and no display: starting the shell on a virtual X server."
status=0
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
' _ "$shell" "$@" || status=$?
echo "Run folder: $run_dir"
exit "$status"
