#!/usr/bin/env bash
# Installs what is needed, builds the client and starts it, with a valid launch, against a simulated room.
# Arguments are passed to the room simulator; --help lists those it takes. KOVA_BUILD_DIR names another
# build folder (default: build/ here); with KOVA_SKIP_BUILD=1 that folder is used as it is built, without
# installing or building (the tests run it so, on their own build folder).
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/run.sh [OPTION]...
Installs the packages the client needs, builds what it runs (the client, its skin, the room simulator and
the web simulator) and starts the client, with a valid launch, as player1 against the room simulator in
demo mode: whole games with three simulated players. The web simulator serves the sample advert and help
pages on port 7180 meanwhile. The client needs an X display (DISPLAY); without one:
xvfb-run -a scripts/run.sh. A run that finds another one building or starting from the same build folder
waits until that one has started.

environment:
  KOVA_BUILD_DIR=DIR  the build folder (default: build/ in the source tree)
  KOVA_SKIP_BUILD=1   use that folder as it is built: install and build nothing

options, passed on to the room simulator (the demo's defaults):
  --decks N           decks 1..4 (default 4); a hand holds 13, 27, 40 or 54 cards at 1, 2, 3 or 4 decks
  --seed N            seed of the first deal (default 1; each later game adds one)
  --games N           games to play, 0 until the client leaves (default 0)
  --limit N --backs N --seconds N --first CHAIR   the start's fields (default 5, 1, 30, 0)
  --partner-hand      the deal also sends the partner's hand
  --seat-wait MS      the client's seat is played for it after MS (default: 5 s past the turn's seconds,
                      so the client's own time-out plays first)
  --pace MS           pause after each ordinary play (default 700)
  --auto-ready        start without the client's hand up or ready
  --spectate CHAIR    the client watches that chair's player
  --see-changes       spectating: the watched player allows and forbids the face-up hand
  --notices --replace --chat   a notice box, the hand sent again, a chat line (after each deal)
  --remove-self       after the games the client's seat is removed; it must leave
  --no-pauses         send on at once instead of waiting out the client's pauses
  --port N            the simulator's port on 127.0.0.1 (default 0: any free port)
  --accept-timeout MS time to wait for the client (default 30000)
  --timeout MS        time allowed to each expectation (default 5000)
  --log PATH          every message both ways as hex lines
  -v                  print every message
  -h, --help          this text

exit status: the client's; 1 without an X display that answers; 2 for an argument the run command sets
itself (a scenario, --demo, --game, --port-file, --user); when the simulator ends before it listens
(an option it refuses among others), the simulator's.
EOF
}

# Before anything is installed or built: the help, and what the run command sets itself.
help=0 refused=
for ((i = 1; i <= $#; ++i)); do
  a=${!i}
  case $a in
    -h | --help) help=1 ;;
    --demo | --game) refused=${refused:-"run.sh: $a: the run command always runs the simulator in demo mode"} ;;
    --user)
      refused=${refused:-"run.sh: $a: the run command seats the client as player1 itself"}
      ((++i)) ;;
    --port-file)
      refused=${refused:-"run.sh: $a: the run command reads the simulator's port from a file of its own"}
      ((++i)) ;;
    # The simulator takes the next argument as the value, whatever it looks like.
    --decks | --seed | --games | --limit | --backs | --seconds | --first | --seat-wait | --pace | --spectate | \
      --port | --accept-timeout | --timeout | --log | --set) ((++i)) ;;
    "" | -*) ;;
    *) refused=${refused:-"run.sh: $a: the run command plays no scenario, only the simulator's demo"} ;;
  esac
done
if [ "$help" = 1 ]; then
  usage
  exit 0
fi
if [ -n "$refused" ]; then
  echo "$refused" >&2
  exit 2
fi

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
sim= web= client= relay=
portfile=$(mktemp)
simerr=$(mktemp)
trap 'kill $sim $web $client $relay 2>/dev/null || true; rm -f "$portfile" "$simerr"' EXIT
# A simulated room on this machine: the client is seated with three other users. What it says on stderr
# waits in a file until it listens: a refusal's usage names forms the run command does not take.
"$build/tools/roomsim/kova-roomsim" --demo --user player1 --port-file "$portfile" "$@" 2>"$simerr" 9<&- &
sim=$!
# The advert and help pages at the client's default web host; without the port free, the panes stay blank.
"$build/tools/websim/kova-websim" --root tools/websim/pages --port 7180 >/dev/null 9<&- &
web=$!
# The simulator listens, or ends first (bad arguments among others): then no client, and its status.
until [ -s "$portfile" ]; do
  if ! kill -0 "$sim" 2>/dev/null; then
    status=0
    wait "$sim" || status=$?
    # Its first line says what is wrong.
    head -n 1 "$simerr" >&2
    echo "run.sh: the room simulator ended (status $status) before it listened; no client started" \
      "(scripts/run.sh --help lists what it takes)" >&2
    exit "$status"
  fi
  sleep 0.05
done
# From now on what it says shows as it comes.
tail -n +1 -f --pid="$sim" "$simerr" >&2 9<&- &
relay=$!
started "$web"
# In the background, to let the lock go once it has started; the wait ends with its status.
"$build/stage/lobby/KOVA/kova-client" "$token" 127.0.0.1 "$(cat "$portfile")" KOVA "新手_0\`高手_100" - - player1 0 9<&- &
client=$!
started "$client"
flock -u 9
exec 9<&-
wait "$client"
