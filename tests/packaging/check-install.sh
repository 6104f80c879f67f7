#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as a desktop would read it: the
# desktop entry, the AppStream metainfo and the MIME type validate, group files are recognised by
# name and by content, and the installed programs find each other and the Type 1 service library.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/typestow bin/typestow-system bin/typestow-info lib/typestow/ATM32T.DLL lib/typestow/typestow.HLP \
    share/applications/typestow.desktop share/metainfo/org.typestow.Typestow.metainfo.xml \
    share/mime/packages/typestow.xml share/icons/hicolor/16x16/apps/typestow.png \
    share/icons/hicolor/32x32/apps/typestow.png share/icons/hicolor/48x48/apps/typestow.png \
    share/icons/hicolor/scalable/apps/typestow.svg; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 32 48; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/typestow.png" | grep -q "PNG image data, $size x $size" ||
        fail "the $size-pixel icon is not a $size by $size PNG"
done
if command -v xmllint >/dev/null; then xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/typestow.svg"; fi

desktop-file-validate "$prefix/share/applications/typestow.desktop" || fail "typestow.desktop"
grep -qx 'MimeType=application/x-typestow-group;' "$prefix/share/applications/typestow.desktop" ||
    fail "typestow.desktop does not open group files"
grep -qx 'Exec=typestow %f' "$prefix/share/applications/typestow.desktop" || fail "typestow.desktop Exec"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.typestow.Typestow.metainfo.xml" >/dev/null ||
        fail "the metainfo does not validate"
else
    echo "appstreamcli missing: metainfo not validated" >&2
fi

# The MIME type: update-mime-database rejects a malformed file; then a group file is known by its
# name, and by its version tag when the name says nothing.
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" 2>/dev/null
    grep -q '^50:application/x-typestow-group:\*\.fgp$' "$prefix/share/mime/globs2" || fail "no glob for *.fgp"
    if command -v gio >/dev/null; then
        printf '6.1Sans\0\0\0\0' >"$tmp/group.bin"
        printf '6.0Old\0\0\0\0' >"$tmp/OLD.FGP"
        echo "6.1 release notes" >"$tmp/notes"
        type_of() { XDG_DATA_DIRS="$prefix/share:/usr/share" gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
        [ "$(type_of "$tmp/group.bin")" = application/x-typestow-group ] || fail "a 6.1 group file is not recognised"
        [ "$(type_of "$tmp/OLD.FGP")" = application/x-typestow-group ] || fail "a .FGP file is not recognised"
        [ "$(type_of "$tmp/notes")" != application/x-typestow-group ] || fail "a text file is taken for a group"
    fi
fi

# The installed programs work from the links in bin/: an image made by them has the Type 1 service,
# copied from beside the programs.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config XDG_RUNTIME_DIR=$tmp/home/run
mkdir -p "$HOME"
unset TYPESTOW_ATM32T TYPESTOW_SYSTEM
"$prefix/bin/typestow-system" --root "$tmp/image" init >/dev/null
"$prefix/bin/typestow-system" --root "$tmp/image" status | grep -qx 'Type 1 service: running' ||
    fail "the installed image has no Type 1 service"
"$prefix/bin/typestow-system" --root "$tmp/image" status | grep -qx 'Z: remote /' || fail "no Z: on /"
echo "installed tree checked"
