#!/usr/bin/env bash
# Builds the Debian package as the build's `package` target does, into a
# folder of its own, and inspects it: its name, control fields and files,
# the program stripped and working, the manual pages and changelog
# compressed without time stamps, the copyright file machine-readable, the
# metainfo valid with the installed tree, the packaged program's window
# showing the packaged icon, the program without metafile libraries or a
# library search path while its module decodes, and lintian's verdict (no
# error).
#   check_package.sh BUILD_FOLDER NAME VERSION DESKTOP_ID
set -euo pipefail
build=$1 name=$2 version=$3 id=$4
# A work folder and an X server of its own, both gone at the end.
# shellcheck source=../tests/endtoend/xserver.sh
. "$(dirname "$0")/../tests/endtoend/xserver.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/${name}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$work")"
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
depends=$(field Depends)
# The fonts by hand; the libraries found by dpkg-shlibdeps.
for needed in fonts-wine fonts-urw-base35 libqt6widgets6 libemf2svg1 libwmf-0.2-7 librsvg2-2; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
echo "depends: $depends"

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/files"
expected=(
    ./usr/bin/$name
    ./usr/lib/$name/modules/$name-metafile.so
    ./usr/share/applications/$id.desktop
    ./usr/share/kio/servicemenus/$id.desktop
    ./usr/share/$name/translations/${name}_ru.qm
    ./usr/share/metainfo/$id.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/$id.svg
    ./usr/share/man/man1/$name.1.gz
    ./usr/share/man/ru/man1/$name.1.gz
    ./usr/share/doc/$name/copyright
    ./usr/share/doc/$name/changelog.gz
    ./usr/share/$name/editors/kettrow.lua
    ./usr/share/$name/editors/kettrow.el
    ./usr/share/$name/editors/lspclient-settings.json
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
if grep -v -e '^\./usr/' -e '^\./$' "$work/files"; then fail "files outside /usr"; fi

dpkg-deb -x "$deb" "$work/root"
file -L "$work/root/usr/bin/$name" | grep ', stripped' >/dev/null || fail "the program is not stripped"
[ "$("$work/root/usr/bin/$name" --version)" = "$name $version" ] ||
    fail "the packaged program's --version says: $("$work/root/usr/bin/$name" --version)"
# The metafile libraries come with the module only, found by its path: the
# program names none of them and needs no library search path; the packaged
# program finds its packaged module.
dynamic=$(readelf --dynamic "$work/root/usr/bin/$name")
if grep -E 'wmf|emf|uemf|rsvg|cairo|gobject|glib|RUNPATH|RPATH' <<<"$dynamic"; then
    fail "the program links metafile libraries or carries a library search path"
fi
# The packaged program finds its packaged translation.
usage=$(LC_ALL=ru_RU.UTF-8 "$work/root/usr/bin/$name" --help | head -n 1)
[ "$usage" = "Использование: $name [ПАРАМЕТР]... [ПАПКА]" ] ||
    fail "the packaged program's help under a Russian locale begins: $usage"
metafile_mod=$(cd "$(dirname "$0")/../tests/metafile/mod" && pwd)
check=$(cd "$metafile_mod" && QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/$name" --check 2>&1) ||
    fail "the packaged program's check of the metafile mod: $check"
for gz in usr/share/man/man1/$name.1.gz usr/share/man/ru/man1/$name.1.gz \
    usr/share/doc/$name/changelog.gz; do
    # Byte 3 holds the flags (8: a file name follows), bytes 4 to 7 the time.
    header=$(od -An -tx1 -j3 -N5 "$work/root/$gz" | tr -d ' \n')
    [ "$header" = 0000000000 ] || fail "$gz carries a name or time stamp ($header)"
done
# Machine-readable (DEP-5): parsed strictly, and every licence that a Files
# paragraph names is given in full.
# Debian's own Python, which python3-debian serves, whatever python3 PATH finds.
/usr/bin/python3 - "$work/root/usr/share/doc/$name/copyright" <<'PYTHON' || fail "the copyright file is not machine-readable"
import sys
from debian.copyright import Copyright

with open(sys.argv[1], encoding="utf-8") as file:
    copyright = Copyright(file, strict=True)
given = {paragraph.license.synopsis for paragraph in copyright.all_license_paragraphs()}
files = list(copyright.all_files_paragraphs())
assert files, "no Files paragraph"
for paragraph in files:
    licence = paragraph.license
    assert licence.text or licence.synopsis in given, f"{licence.synopsis} is not given"
PYTHON

# The metainfo with the installed tree: its launcher entry and icon there.
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli rejects the installed tree"

# The window finds its icon by the launcher's name among the installed icons.
start_xserver
(cd "$work" && XDG_DATA_DIRS="$work/root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
    exec "$work/root/usr/bin/$name") >"$work/kettrow.log" 2>&1 &
app=$!
window=$(wait_for_window "$main_caption" 20 "$app") || fail "no window; $(tail -n 5 "$work/kettrow.log")"
# The window may be mapped a moment before its icon is set: a loaded
# machine shows the gap, so the icon is waited for as the window was.
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_ICON >"$work/icon.txt" 2>&1 || true
    grep -q 'Icon (' "$work/icon.txt" && break
    sleep 0.1
done
icon=$(head -n 2 "$work/icon.txt")
[[ "$icon" == *"Icon ("* ]] || fail "the window shows no icon: $icon"
echo "window icon: $(grep -m1 -o 'Icon ([0-9]* x [0-9]*)' "$work/icon.txt")"
kill "$app"
app=""

status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"
echo "PASS"
