#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a person installing it would meet
# it: lintian finds no error or warning; unpacked, it has every file in its standard place, one
# version throughout, a velloran-cli that runs and converts calendars as expected, a desktop
# entry and a metainfo file that their validators accept.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/velloran_*.deb)
deb=${debs[0]}
echo "Made $(basename "$deb")"

lintian --fail-on error,warning --display-info "$deb" || fail "lintian: errors or warnings above"

root=$work/root
dpkg-deb -x "$deb" "$root"
metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' -print -quit 2>/dev/null)
for path in usr/bin/velloran usr/bin/velloran-cli usr/share/applications/velloran.desktop \
    usr/share/icons/hicolor/{64x64,128x128,256x256}/apps/velloran.png \
    usr/share/man/man1/velloran.1.gz usr/share/man/man1/velloran-cli.1.gz \
    usr/share/bash-completion/completions/velloran-cli \
    usr/share/doc/velloran/copyright usr/share/doc/velloran/changelog.gz; do
    [ -f "$root/$path" ] || fail "not in the package: /$path"
done
[ -n "$metainfo" ] || fail "no metainfo file in /usr/share/metainfo"

# The package's version is the project's; the programs show its first two parts.
version=$(dpkg-deb -f "$deb" Version)
cli=$root/usr/bin/velloran-cli
shown=$("$cli" --version) || fail "the unpacked velloran-cli --version failed"
[[ $version == "${shown#velloran-cli }".* ]] ||
    fail "velloran-cli --version says '$shown'; the package is $version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
for page in velloran velloran-cli; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Velloran $version\"" ||
        fail "the manual page $page(1) does not name version $version"
done
zcat "$root/usr/share/doc/velloran/changelog.gz" | head -n 1 | grep -qF "velloran ($version)" ||
    fail "the changelog's last entry is not $version"

# The unpacked program converts the calendars of the golden files, with every column of the
# years 2024 and 2025, as their expected CSV says.
mkdir "$work/config"
for calendar in "$source_dir"/tests/fixtures/golden/*.ics; do
    TZ=Europe/Berlin LC_ALL=en_GB.UTF-8 XDG_CONFIG_HOME=$work/config "$cli" --from 2024-01-01 \
        --to 2025-12-31 --columns 1.1.1.1.1.1.1.1.1.1.1 --sep , --sort 0 "$calendar" \
        >"$work/out.csv" || fail "velloran-cli failed on $(basename "$calendar")"
    cmp -s "$work/out.csv" "${calendar%.ics}.expected.csv" ||
        fail "velloran-cli's CSV of $(basename "$calendar") differs from the expected one"
done

# The timesheet's PDF carries its text in an embedded font, which the package depends on.
dpkg-deb -f "$deb" Depends | grep -qE '(^|, )fonts-dejavu-core(,|$| )' ||
    fail "the package does not depend on fonts-dejavu-core"
TZ=Europe/Berlin LC_ALL=en_GB.UTF-8 XDG_CONFIG_HOME=$work/config "$cli" --from 2024-03-01 \
    --to 2024-04-30 --rate 85 --timesheet "$work/sheet.pdf" \
    "$source_dir/tests/fixtures/cli/four-events.ics" 2>"$work/sheet.err" ||
    fail "velloran-cli --timesheet failed: $(cat "$work/sheet.err")"
[ ! -s "$work/sheet.err" ] || fail "velloran-cli --timesheet wrote to standard error: $(cat "$work/sheet.err")"
pdffonts "$work/sheet.pdf" | awk 'NR > 2 && $(NF - 4) == "yes" { found = 1 } END { exit !found }' ||
    fail "the timesheet's PDF embeds no font"
pdftotext "$work/sheet.pdf" - | grep -q 'April review' || fail "the timesheet's PDF has no text"

desktop=$root/usr/share/applications/velloran.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: errors above"
grep -qE '^MimeType=(.*;)?text/calendar;' "$desktop" || fail "the desktop entry does not open text/calendar"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli: issues above"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] ||
    fail "the metainfo launches '$launchable', which the package does not have"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "The package $(basename "$deb") passed"
