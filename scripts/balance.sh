#!/usr/bin/env bash
# Regenerates the balance report: writes the level set from tools/levels.py into assets/, builds
# the release bot and plays every level of the set and the ten after it 400 times per player on
# four processes, from seed 1 and again from seed 2, and level 1 10,000 times more by the greedy
# player; rewrites docs/balance.md and docs/balance.svg.
#   scripts/balance.sh [more eyelet-bot report arguments, e.g. --jobs 2]
# On many machines: each plays `--shard K/N --table runsK.tsv` (the same other arguments), and one
# makes the report from all the tables with `--merge runs1.tsv,...,runsN.tsv`: the same report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libglfw3-dev libgles-dev libegl-dev \
  libopenal-dev libstb-dev python3
python3 tools/levels.py
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j 4 eyelet-bot
exec build/tools/bot/eyelet-bot report --runs 400 --seed 1 --second-seed 2 --tutorial-runs 10000 --jobs 4 "$@"
