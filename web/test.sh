#!/usr/bin/env bash
# The web stage of ./test: builds the page and the WebAssembly simulator, then runs the browser
# tests (Debian's Chromium, a phone viewport, real touch) and the replay parity against the
# native simulator, with node's test runner. Installs what is missing.
#   web/test.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
scripts/deps.sh chromium nodejs
# Some Node.js packages bring npm themselves; Debian's own npm is only needed where none is there.
command -v npm >/dev/null || scripts/deps.sh npm

echo "== web build"
web/build.sh "$jobs"

# The native simulator for the parity check: ./test's release build, built here when missing.
native=${EYELET_NATIVE_BUILD:-build}
if [ ! -f "$native/build.ninja" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEYELET_WERROR="${EYELET_WERROR:-OFF}" >/dev/null
fi
ninja -C "$native" -j "$jobs" eyelet-sim >/dev/null
export EYELET_NATIVE_SIM="$PWD/$native/eyelet-sim"

# playwright-core as the lock file pins it (it brings no browser: the tests use Debian's chromium).
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

echo "== web tests (browser, replay parity)"
cd web && node --test tests/
