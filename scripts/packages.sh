# Debian packages the project needs; sourced by dorn.sh and test.sh.
# Kept in one place so a fresh machine and a developer's machine install the same set.

DORN_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev libgl-dev
  libglib2.0-dev libgsf-1-dev libicu-dev
  fonts-ipafont-gothic breeze-icon-theme desktop-file-utils shared-mime-info qt6-translations-l10n
  gvfs-backends gvfs-fuse
  librsvg2-bin
  plocate
)

# Making the Debian package (package.sh): dpkg-shlibdeps and dpkg-buildflags.
DORN_PACKAGE_PACKAGES=(
  dpkg-dev file
)

DORN_TEST_PACKAGES=(
  xvfb xauth python3-xlrd libfreexl-dev dbus-daemon python3-fusepy
  "${DORN_PACKAGE_PACKAGES[@]}" lintian appstream libglib2.0-bin
)

# Installs every named package that is not installed yet; does nothing when all are there.
dorn_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "必要なパッケージをインストールします: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one build tree (all targets, or those named after the build type)
# with two jobs; a second run only builds what changed.
dorn_build() {
  local dir=$1 type=$2
  shift 2
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Configuring again is cheap and picks up parts added since the last run.
  cmake -S "$DORN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" >/dev/null
  # Ninja builds skip moc for headers that joined since the last build unless the moc step
  # runs again; it only regenerates what changed.
  find "$dir" -path '*_autogen/timestamp' -delete
  cmake --build "$dir" -j2 "${targets[@]}"
}
