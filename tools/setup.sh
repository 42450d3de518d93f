#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent and
# non-interactive: packages already present are skipped, and apt is only
# touched when something is missing. Runs apt directly as root, else via sudo.
# `setup.sh --bench` also installs the outside tools benchmarks compare against
# (GifBench: ImageMagick and ffmpeg); nothing needs them to build, test or play.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libbox2d-dev librecast-dev
  nlohmann-json3-dev libsqlite3-dev libgif-dev libstb-dev libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev
  fonts-dejavu-core fonts-droid-fallback fonts-symbola xdg-utils
  python3
)
BENCH_PACKAGES=(imagemagick ffmpeg)
CLANG_PACKAGES=(clang)
for arg in "$@"; do
  case "$arg" in
    --bench) PACKAGES+=("${BENCH_PACKAGES[@]}") ;;
    --clang) PACKAGES+=("${CLANG_PACKAGES[@]}") ;;
    *) echo "setup: unknown option '$arg' (--bench, --clang)" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    :
  else
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

# Another install (unattended upgrades, a second checkout's setup) may hold the package
# manager's locks; wait for it a few minutes instead of failing.
LOCK_WAIT_SECONDS="${SETUP_LOCK_WAIT_SECONDS:-300}"
LOCK_POLL_SECONDS="${SETUP_LOCK_POLL_SECONDS:-5}"

apt_waiting() {
  local deadline=$(( $(date +%s) + LOCK_WAIT_SECONDS ))
  local said=0 output status
  while :; do
    set +e
    output="$("${SUDO[@]}" apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" "$@" 2>&1)"
    status=$?
    set -e
    if [ $status -eq 0 ]; then
      printf '%s\n' "$output"
      return 0
    fi
    if ! printf '%s' "$output" | grep -qiE 'could not get lock|unable to acquire|is another process using it'; then
      printf '%s\n' "$output" >&2
      return $status
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      printf '%s\n' "$output" >&2
      echo "setup: the package manager stayed locked for ${LOCK_WAIT_SECONDS} s; try again later" >&2
      return $status
    fi
    if [ $said -eq 0 ]; then
      echo "setup: another package install is running; waiting up to ${LOCK_WAIT_SECONDS} s for it"
      said=1
    fi
    sleep "$LOCK_POLL_SECONDS"
  done
}

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_waiting update -q
apt_waiting install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
