#!/bin/sh
# Builds the Debian package from a build tree with CPack and checks it:
#   package_check.sh CPACK BUILD_DIR VERSION SOURCE_DIR
# - dpkg-deb --info: name, version, section, maintainer, and the dependencies on the
#   SDL2 runtime libraries and the font package;
# - dpkg-deb --contents: the files where they belong (the game in /usr/games), owned by
#   root, with Debian's modes, nothing outside /usr, and the font as a relative link into
#   fonts-dejavu-core;
# - the changelog's newest entry is this version;
# - lintian, when it is installed, reports no error (its other findings are printed).
set -u
if [ $# -ne 4 ]; then
    echo "usage: package_check.sh CPACK BUILD_DIR VERSION SOURCE_DIR" >&2
    exit 2
fi
cpack=$1
build=$2
version=$3
src=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/pt-package-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
failures=0
fail() {
    echo "package_check: $*" >&2
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "package_check: cpack failed" >&2
    exit 1
fi
deb=$(ls "$work/out"/picture-tiles_"$version"_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    ls -l "$work/out" >&2
    echo "package_check: cpack wrote no picture-tiles_${version}_*.deb" >&2
    exit 1
fi

dpkg-deb --info "$deb" >"$work/info" || exit 1
field() { sed -n "s/^ $1: //p" "$work/info"; }
[ "$(field Package)" = picture-tiles ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]* <[^>]*@[^>]*>$' || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 \
           fonts-dejavu-core; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" ||
        fail "Depends lacks $dep: $depends"
done

dpkg-deb --contents "$deb" >"$work/contents" || exit 1
# Lines: MODE OWNER/GROUP SIZE DATE TIME PATH [-> TARGET]
has() { awk -v p="$1" '$6 == p' "$work/contents" | grep -q .; }
for path in ./usr/games/picture-tiles \
            ./usr/share/picture-tiles/scenes/Menu.json \
            ./usr/share/picture-tiles/scenes/.index \
            ./usr/share/picture-tiles/resources/Portraits/Pictures/0.png \
            ./usr/share/picture-tiles/resources/Music/track0.ogg \
            ./usr/share/picture-tiles/resources/Icon/picture-tiles.png \
            ./usr/share/applications/picture-tiles.desktop \
            ./usr/share/icons/hicolor/64x64/apps/picture-tiles.png \
            ./usr/share/icons/hicolor/128x128/apps/picture-tiles.png \
            ./usr/share/icons/hicolor/256x256/apps/picture-tiles.png \
            ./usr/share/man/man6/picture-tiles.6.gz \
            ./usr/share/doc/picture-tiles/copyright \
            ./usr/share/doc/picture-tiles/changelog.gz; do
    has "$path" || fail "the package lacks $path"
done
awk '$6 == "./usr/games/picture-tiles" && $1 != "-rwxr-xr-x" { exit 1 }' "$work/contents" ||
    fail "usr/games/picture-tiles is not mode 0755"
link=$(awk '$6 == "./usr/share/picture-tiles/resources/Fonts/DejaVuSans.ttf" { print $1, $8 }' "$work/contents")
[ "$link" = "lrwxrwxrwx ../../../fonts/truetype/dejavu/DejaVuSans.ttf" ] ||
    fail "the font is not a relative link into fonts-dejavu-core: '$link'"
awk '$6 !~ /^\.\/usr\// && $6 != "./" && $6 != "./usr/" { print "outside /usr: " $6 }
     $6 ~ /^\.\/usr\/local\// { print "under /usr/local: " $6 }
     $6 ~ /^\.\/usr\/bin\// { print "in /usr/bin (a game goes in /usr/games): " $6 }
     $2 != "root/root" { print "not owned by root: " $6 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "directory mode " $1 ": " $6 }
     $1 ~ /^-/ && $1 != "-rw-r--r--" && $6 != "./usr/games/picture-tiles" { print "file mode " $1 ": " $6 }' \
    "$work/contents" >"$work/misplaced"
if [ -s "$work/misplaced" ]; then
    cat "$work/misplaced" >&2
    fail "files out of place or with the wrong owner or mode"
fi

newest=$(sed -n '1s/^picture-tiles (\([^)]*\)).*/\1/p' "$src/packaging/changelog")
[ "$newest" = "$version" ] ||
    fail "packaging/changelog's newest entry is '$newest', the package is $version: add an entry"

if command -v lintian >/dev/null 2>&1; then
    # Run as root, lintian wants to be told; its exit status counts errors only.
    lintian --allow-root --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
    code=$?
    cat "$work/lintian"
    [ "$code" = 0 ] || fail "lintian reports errors"
else
    echo "package_check: lintian is not installed; its checks were skipped"
fi

if [ "$failures" -ne 0 ]; then
    echo "package_check: $failures problem(s) in $(basename "$deb")" >&2
    exit 1
fi
echo "package_check: $(basename "$deb") is complete"
exit 0
