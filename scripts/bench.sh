#!/usr/bin/env bash
# Builds and runs the benchmarks.
#   scripts/bench.sh d3d9 [flags]     the Direct3D device's state calls against
#                                     plain OpenGL, offscreen (Google Benchmark
#                                     flags, e.g. --benchmark_filter=SetTexture)
#   scripts/bench.sh framework        an empty frame step through the test
#                                     module framework against a bare loop
#   scripts/bench.sh occludra         the hidden surface removal frame against
#                                     the same scene drawn with plain OpenGL
#   scripts/bench.sh togglon [secs]   the state profiler frame against the same
#                                     pass loop in plain OpenGL, then the
#                                     frame rate of every switch (runs of
#                                     secs seconds, default 10)
#   scripts/bench.sh                  all of them
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
which=${1:-all}
[[ $# -gt 0 ]] && shift
cmake -S . -B build -G Ninja >/dev/null
if [[ $which == d3d9 || $which == all ]]; then
  cmake --build build --target ossiant_d3d9_bench
  build/bench/ossiant_d3d9_bench "$@"
fi
if [[ $which == occludra || $which == all ]]; then
  cmake --build build --target ossiant_occludra_bench
  # Two windows side by side.
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ossiant_occludra_bench
  else
    build/bench/ossiant_occludra_bench
  fi
fi
if [[ $which == togglon || $which == all ]]; then
  cmake --build build --target ossiant_togglon_bench
  # Its only argument is its own; "all" passes none.
  togglon_args=()
  [[ $which == togglon ]] && togglon_args=("$@")
  # Two windows side by side.
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ossiant_togglon_bench "${togglon_args[@]}"
  else
    build/bench/ossiant_togglon_bench "${togglon_args[@]}"
  fi
fi
if [[ $which == framework || $which == all ]]; then
  cmake --build build --target ossiant_framework_step_bench
  # The framework renders into a real window.
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ossiant_framework_step_bench
  else
    build/bench/ossiant_framework_step_bench
  fi
fi
