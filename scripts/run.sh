#!/usr/bin/env bash
# Installs what is needed, builds the client and starts it, with a valid launch, against a simulated room.
# Arguments are passed to the room simulator (see build/tools/roomsim/kova-roomsim --help).
# KOVA_BUILD_DIR names another build folder (default: build/ here); with KOVA_SKIP_BUILD=1 that folder is
# used as it is built, without installing or building (the tests run it so, on their own build folder).
set -euo pipefail
build=$(realpath -m -- "${KOVA_BUILD_DIR:-$(dirname "$0")/../build}")
skip=${KOVA_SKIP_BUILD:-0}
cd "$(dirname "$0")/.."
[ "$skip" = 1 ] || scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display (DISPLAY is not set): run it in a desktop session, or without one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
# Bounded: a stopped X server takes the connection and never answers.
if ! timeout -k 2 5 xdpyinfo >/dev/null 2>&1; then
  echo "run.sh: the X display $DISPLAY does not answer: run it in a desktop session, or without one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi

# One run at a time builds in a folder and starts its programs from it: two builds at once write the same
# files, and a build replaces a program another run is starting. Held until this run's programs have
# started, not while they run, so a second run can start beside a first one that plays.
[ "$skip" = 1 ] || mkdir -p "$build"
exec 9<"$build"
if ! flock -n 9; then
  echo "run.sh: another run is building or starting from $build; waiting for it" >&2
  flock 9
fi
if [ "$skip" != 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  # Only what runs here: the client, the skin it draws with, and the two simulated servers.
  cmake --build "$build" -j "$(nproc)" -t kova-client kova-skin kova-roomsim kova-websim
fi
token=$(sed -n 's/^#define KOVA_LAUNCH_TOKEN "\(.*\)"$/\1/p' "$build/generated/buildconfig.h")
shell=$(readlink /proc/$$/exe)
# Until the process has left this shell for its program (or ended): then the file may be replaced.
started() {
  while [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$shell" ]; do sleep 0.02; done
}
sim= web= client=
portfile=$(mktemp)
trap 'kill $sim $web $client 2>/dev/null || true; rm -f "$portfile"' EXIT
# A simulated room on this machine: the client is seated with three other users.
"$build/tools/roomsim/kova-roomsim" --demo --user player1 --port-file "$portfile" "$@" 9<&- &
sim=$!
# The advert and help pages at the client's default web host; without the port free, the panes stay blank.
"$build/tools/websim/kova-websim" --root tools/websim/pages --port 7180 >/dev/null 9<&- &
web=$!
# The simulator listens, or ends first (bad arguments among others): then no client, and its status.
until [ -s "$portfile" ]; do
  if ! kill -0 "$sim" 2>/dev/null; then
    status=0
    wait "$sim" || status=$?
    echo "run.sh: the room simulator ended (status $status) before it listened; no client started" >&2
    exit "$status"
  fi
  sleep 0.05
done
started "$web"
# In the background, to let the lock go once it has started; the wait ends with its status.
"$build/stage/lobby/KOVA/kova-client" "$token" 127.0.0.1 "$(cat "$portfile")" KOVA "新手_0\`高手_100" - - player1 0 9<&- &
client=$!
started "$client"
flock -u 9
exec 9<&-
wait "$client"
