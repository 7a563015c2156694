#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it from its program folder.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}"
build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
cd "$ROOT/build/Tornevo"
exec ./Tornevo
