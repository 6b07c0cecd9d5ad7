#!/usr/bin/env bash
# Builds the web page into build-web/site (and eyelet-sim for node), installing what is missing.
#   web/build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh emscripten nodejs node-terser zopfli webp cmake ninja-build libstb-dev fonts-quicksand
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
# emscripten's optimiser needs Debian's acorn, which lives there.
export NODE_PATH=/usr/share/nodejs
build=${EYELET_WEB_BUILD:-build-web}
# Warnings are errors where EYELET_WERROR=ON says so (./test does).
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEYELET_WERROR="${EYELET_WERROR:-OFF}" >/dev/null
ninja -C "$build" -j "$jobs" eyelet_page eyelet-sim eyelet_web_floor
