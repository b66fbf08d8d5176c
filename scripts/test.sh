#!/usr/bin/env bash
# Builds with warnings as errors and runs every test. Tests that need a
# display get a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DOSSIANT_WERROR=ON -DOSSIANT_TESTS=ON
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure --timeout 600 -j2
scripts/sanitize.sh
echo "All tests passed. Screenshots of the windows: build/tests/screenshots/"
