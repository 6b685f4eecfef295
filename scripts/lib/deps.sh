# Installs the Debian packages Velloran needs to build, test and run, when they are missing.
# Sourced by scripts/run, scripts/test, scripts/package and scripts/try-mysql.

VELLORAN_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev qt6-qpa-plugins libgtest-dev
    libmariadb-dev libical-dev zlib1g-dev fonts-dejavu-core)
# What only the tests use: python3-openpyxl reads the Excel export back, a reader not ours.
VELLORAN_TEST_PACKAGES=(python3-openpyxl)
# openssl makes the self-signed certificate of the HTTPS download test.
VELLORAN_BUILD_PACKAGES+=(openssl)
# poppler-utils reads the timesheet's PDF back in the tests (pdftotext, pdfinfo).
VELLORAN_BUILD_PACKAGES+=(poppler-utils)
# What it takes to show the real window without a display, press its keys, read its clipboard
# and look at it.
VELLORAN_DISPLAY_PACKAGES=(xvfb xdotool xclip imagemagick)
# The throwaway MariaDB server of the tests and of scripts/try-mysql (scripts/lib/mariadb.sh);
# a system service that installing it may start is never used.
VELLORAN_MYSQL_PACKAGES=(mariadb-server mariadb-client)
# clang and its sanitizer runtimes, for the second build of scripts/test; libFuzzer too, for the
# fuzz targets (scripts/fuzz).
VELLORAN_CLANG_PACKAGES=(clang clang-format libclang-rt-14-dev)
VELLORAN_FUZZ_PACKAGES=("${VELLORAN_CLANG_PACKAGES[@]}")
# Making the Debian package (scripts/package) and checking it (scripts/test): dpkg-shlibdeps and
# file work out its dependencies; lintian, desktop-file-validate and appstreamcli check it.
VELLORAN_PACKAGING_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$package"
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing </dev/null; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
        # shellcheck disable=SC2086
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing </dev/null
    fi
}

cmake_generator() {
    if command -v ninja >/dev/null 2>&1; then echo Ninja; else echo "Unix Makefiles"; fi
}

build_jobs() {
    nproc 2>/dev/null || echo 2
}
