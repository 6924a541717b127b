#!/usr/bin/env bash
# The main job: installs what is missing, builds the app and its local server, starts
# tavelo-server on 127.0.0.1 (remote calls on 8686, the cloud-store stand-in on 8687) and runs
# the app against it. Arguments go to the app (`scripts/run.sh --help` lists its settings).
#
# Both share one upload token and one login salt: TAVELO_UPLOAD_TOKEN and TAVELO_LOGIN_SALT
# when set, else each generated once into the data folder (readable by its owner only) and
# handed to both through the environment, never on a command line.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tavelo tavelo-server

headless=false
for arg in "$@"; do
  case "$arg" in
    --help | -h) exec ./build/src/tavelo --help ;;
    --headless) headless=true ;;
  esac
done
if ! $headless && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the app cannot open its
window. Run it headless; it writes a picture of its first screen:
  scripts/run.sh --headless --shot out.png
or give it a virtual display:
  xvfb-run -s "-screen 0 800x1400x24" scripts/run.sh
TEXT
  exit 1
fi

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
if [ -z "${TAVELO_LOGIN_SALT:-}" ]; then
  salt_file="$data/login-salt"
  if [ ! -s "$salt_file" ]; then
    # 13 lower-case letters and digits, the form of the app's salt. The random bytes are read
    # whole (about 70 of 512 fall in the range), so no step of the pipe ends early.
    salt=$(head -c 512 /dev/urandom | LC_ALL=C tr -dc 'a-z0-9')
    (umask 077 && printf '%s' "${salt:0:13}" > "$salt_file")
  fi
  chmod 600 "$salt_file"
  TAVELO_LOGIN_SALT=$(cat "$salt_file")
fi
export TAVELO_LOGIN_SALT

./build/server/tavelo-server --data "$data/server" --demo &
server=$!
app=""
stop() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null || true
}
trap stop EXIT
# A signal to this script ends the app and the server as well (through the EXIT trap).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Wait (bounded) until the server answers before the app starts talking to it.
for _ in $(seq 50); do
  if (exec 3<>/dev/tcp/127.0.0.1/8686) 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then echo "tavelo-server did not start" >&2; exit 1; fi
  sleep 0.1
done
# The app runs as a child waited for, so that the traps above run as soon as a signal comes.
./build/src/tavelo "$@" &
app=$!
status=0
wait "$app" || status=$?
app=""
exit "$status"
