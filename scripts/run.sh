#!/usr/bin/env bash
# Installs what is needed, builds the client and starts it with a valid launch.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
token=$(sed -n 's/^#define KOVA_LAUNCH_TOKEN "\(.*\)"$/\1/p' build/generated/buildconfig.h)
exec build/stage/lobby/KOVA/kova-client "$token" 127.0.0.1 7100 KOVA "新手_0\`高手_100" - - player1 0
