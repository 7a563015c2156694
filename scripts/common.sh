# Shared by run.sh and test.sh: installs what is missing from Debian's packages
# and configures/builds one build folder.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

BUILD_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  qt6-translations-l10n libgl-dev zlib1g-dev libisal-dev libzip-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core fonts-liberation2)
# The benches are built (not run) with the tests, so they keep compiling; the
# summary bench compares with SQLite and the start-up bench watches an X server.
# libxlsxwriter writes the workbooks of other programs the import is tested on.
TEST_PACKAGES=(xvfb xauth xdotool poppler-utils libxlsxwriter-dev libsqlite3-dev libxcb1-dev libxcb-damage0-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build DIR [cmake options...]
build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}
