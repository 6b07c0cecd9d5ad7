#!/usr/bin/env bash
# ./play --web: builds the page and serves it on http://127.0.0.1:8080/ (this machine only).
#   web/serve.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
web/build.sh
exec node web/server.mjs --root build-web/site --port "${1:-8080}" --host 127.0.0.1
