#!/usr/bin/env bash
# The main job: installs what is missing, builds the app and its local server, starts
# tavelo-server on 127.0.0.1 (remote calls on 8686, the cloud-store stand-in on 8687) and runs
# the app against it. Arguments go to the app (`scripts/run.sh --help` lists its settings).
#
# Both share one upload token: TAVELO_UPLOAD_TOKEN when set, else one generated once into the
# data folder (readable by its owner only).
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tavelo tavelo-server

data="${TAVELO_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tavelo}"
mkdir -p "$data"
chmod 700 "$data"
if [ -z "${TAVELO_UPLOAD_TOKEN:-}" ]; then
  token_file="$data/upload-token"
  if [ ! -s "$token_file" ]; then
    (umask 077 && head -c 32 /dev/urandom | base64 | tr -d '/+=\n' > "$token_file")
  fi
  TAVELO_UPLOAD_TOKEN=$(cat "$token_file")
fi
export TAVELO_UPLOAD_TOKEN

./build/server/tavelo-server --data "$data/server" --demo &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
# Wait (bounded) until the server answers before the app starts talking to it.
for _ in $(seq 50); do
  if (exec 3<>/dev/tcp/127.0.0.1/8686) 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then echo "tavelo-server did not start" >&2; exit 1; fi
  sleep 0.1
done
./build/src/tavelo "$@"
