#!/usr/bin/env bash
# Builds and runs the benchmarks: the Direct3D device's state calls against
# plain OpenGL, on an offscreen context. Arguments go to the benchmark
# program (Google Benchmark flags, e.g. --benchmark_filter=SetTexture or
# --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target ossiant_d3d9_bench
exec build/bench/ossiant_d3d9_bench "$@"
