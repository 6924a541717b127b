#!/usr/bin/env bash
# The main job: installs what is missing, builds the app and its local server, starts
# tavelo-server on 127.0.0.1 (remote calls on 8686, the cloud-store stand-in on 8687) and runs
# the app against it. Arguments go to the app (`scripts/run.sh --help` lists its settings and
# the server's). The app runs in the caller's folder, so relative paths (--shot out.png) are
# the caller's.
#
# Both share one upload token and one login salt: TAVELO_UPLOAD_TOKEN and TAVELO_LOGIN_SALT
# when set, else each generated once into the data folder (readable by its owner only) and
# handed to both through the environment, never on a command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
api_port=8686
cloud_port=8687

help=false
headless=false
for arg in "$@"; do
  case "$arg" in
    --help | -h) help=true ;;
    --headless) headless=true ;;
  esac
done

# What can be known before the build is checked before it: a refusal after a long build
# would be a trap.
if ! $help && ! $headless && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the app cannot open its
window. Run it headless; it writes a picture of its first screen:
  scripts/run.sh --headless --shot out.png
or give it a virtual display:
  xvfb-run -s "-screen 0 800x1400x24" scripts/run.sh
TEXT
  exit 1
fi
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
ports_free() {
  local port
  for port in "$api_port" "$cloud_port"; do
    if answers "$port"; then
      cat >&2 <<TEXT
run.sh: port $port on 127.0.0.1 is already taken, most likely by another scripts/run.sh on
this machine; its tavelo-server would answer this app instead of this run's own. Close the
other app (its server stops with it), or end whatever listens there, then try again.
TEXT
      return 1
    fi
  done
}
if ! $help; then ports_free || exit 1; fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target tavelo tavelo-server

if $help; then
  "$build/src/tavelo" --help
  echo
  echo "run.sh starts the local server with --demo on ports $api_port and $cloud_port and its"
  echo "data under the app's data folder; its other settings:"
  echo
  "$build/server/tavelo-server" --help
  exit 0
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

# The server's request log is for developers: it goes to a file, not to the terminal.
server_log="$data/server.log"
ports_free || exit 1  # taken while this run was building
"$build/server/tavelo-server" --data "$data/server" --port "$api_port" \
  --cloud-port "$cloud_port" --demo >"$server_log" 2>&1 &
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
server_failed() {
  echo "run.sh: tavelo-server did not start; the app is not opened. Its last words:" >&2
  tail -n 5 "$server_log" | sed 's/^/  /' >&2
  exit 1
}
# Wait (bounded) until this run's own server answers before the app starts talking to it.
started=false
for _ in $(seq 100); do
  kill -0 "$server" 2>/dev/null || server_failed
  if answers "$api_port"; then
    started=true
    break
  fi
  sleep 0.1
done
$started || {
  echo "run.sh: tavelo-server did not answer on port $api_port within 10 seconds" >&2
  exit 1
}
kill -0 "$server" 2>/dev/null || server_failed
echo "run.sh: tavelo-server runs on 127.0.0.1:$api_port (its log: $server_log)"

# The app runs as a child waited for, so that the traps above run as soon as a signal comes.
"$build/src/tavelo" "$@" &
app=$!
status=0
wait "$app" || status=$?
app=""
exit "$status"
