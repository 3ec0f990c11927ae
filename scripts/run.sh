#!/usr/bin/env bash
# Installs what is needed, builds the client and starts it, with a valid launch, against a simulated room.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
token=$(sed -n 's/^#define KOVA_LAUNCH_TOKEN "\(.*\)"$/\1/p' build/generated/buildconfig.h)
# A simulated room on this machine: the client is seated with three other users.
portfile=$(mktemp)
build/tools/roomsim/kova-roomsim --demo --user player1 --port-file "$portfile" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$portfile"' EXIT
for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.05; done
build/stage/lobby/KOVA/kova-client "$token" 127.0.0.1 "$(cat "$portfile")" KOVA "新手_0\`高手_100" - - player1 0
