#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DTORNEVO_TESTS=ON
cd "$ROOT/build-test"
ctest --output-on-failure --timeout 600 -j2
