#!/usr/bin/env bash
# Installs what is missing, builds the program, its tests and its benches (built, not
# run, so they never stop compiling), and runs every test;
# then builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan) and runs them there, where any finding fails the test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DTORNEVO_TESTS=ON -DTORNEVO_BENCH=ON
(cd "$ROOT/build-test" && ctest --output-on-failure --timeout 600 -j2)

# Only the tests are built there: the program and the guide come from build-test.
cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORNEVO_TESTS=ON -DTORNEVO_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build-asan" --target all_tests
cd "$ROOT/build-asan"
ctest --output-on-failure --timeout 600 -j2
