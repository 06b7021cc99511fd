#!/usr/bin/env bash
# Configures and builds the program and its tests into build/. FEEDSMITH_WERROR=ON makes every compiler
# warning an error, as in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEEDSMITH_WERROR="${FEEDSMITH_WERROR:-OFF}" \
    "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)"
