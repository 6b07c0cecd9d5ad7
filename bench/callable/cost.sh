#!/usr/bin/env bash
# What one lambda type costs the page's wasm in std::function and in engine::Function (bytes raw
# and gzip -9), from cost.cpp built at the web build's flags with 1 and 41 lambda pairs.
#   bench/callable/cost.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
size() { stat -c %s "$1"; }
gz() { gzip -9c "$1" | wc -c; }
for impl in std own; do
    def=()
    [ "$impl" = std ] && def=(-DUSE_STD)
    for n in 0 20; do
        em++ -std=c++20 -Oz -fno-rtti "${def[@]}" -DN=$n -I. bench/callable/cost.cpp \
            -o "$out/$impl$n.js" -sERROR_ON_UNDEFINED_SYMBOLS=0 2>/dev/null
    done
    raw=$(( $(size "$out/${impl}20.wasm") - $(size "$out/${impl}0.wasm") ))
    zip=$(( $(gz "$out/${impl}20.wasm") - $(gz "$out/${impl}0.wasm") ))
    printf '%-16s one pair: %6d raw %6d gzip; each further lambda type: %5.1f raw %5.1f gzip\n' \
        "$impl" "$(size "$out/${impl}0.wasm")" "$(gz "$out/${impl}0.wasm")" \
        "$(echo "$raw / 40" | bc -l)" "$(echo "$zip / 40" | bc -l)"
done
