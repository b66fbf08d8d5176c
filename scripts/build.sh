#!/usr/bin/env bash
# Builds everything into build/; the program and its files end up in build/run.
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build
