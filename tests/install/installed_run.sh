#!/bin/sh
# Installs the build into a temporary prefix and checks the installed game:
#   installed_run.sh CMAKE BUILD_DIR
# - every file lands where the desktop looks for it (bin, share/picture-tiles with a
#   .index per folder that names exactly the folder's files, the font link, the desktop
#   entry, the icons at their sizes, the manual page and the package documents);
# - the manual page names every option of --help;
# - the installed binary, started from another working folder, finds its assets under
#   the prefix and plays a short script headless; so does a moved prefix reached through a
#   symbolic link on PATH.
set -u
if [ $# -ne 2 ]; then
    echo "usage: installed_run.sh CMAKE BUILD_DIR" >&2
    exit 2
fi
cmake=$1
build=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/pt-install-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
work=$(cd "$work" && pwd -P)
failures=0
fail() {
    echo "installed_run: $*" >&2
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "installed_run: cmake --install failed" >&2
    exit 1
fi

prefix=$work/prefix
data=$prefix/share/picture-tiles
for f in bin/picture-tiles share/picture-tiles/scenes/Menu.json \
         share/picture-tiles/resources/Portraits/Pictures/0.png \
         share/picture-tiles/resources/Sounds/turn.wav \
         share/picture-tiles/resources/Icon/picture-tiles.png \
         share/applications/picture-tiles.desktop share/man/man6/picture-tiles.6.gz \
         share/doc/picture-tiles/copyright share/doc/picture-tiles/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/picture-tiles" ] || fail "bin/picture-tiles is not executable"

font=$data/resources/Fonts/DejaVuSans.ttf
if [ ! -L "$font" ]; then
    fail "resources/Fonts/DejaVuSans.ttf is not a link to the system font"
elif [ ! -f "$font" ]; then
    fail "resources/Fonts/DejaVuSans.ttf points nowhere: $(readlink "$font")"
fi

# PNG width and height: big-endian words at bytes 16 and 20.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
for n in 64 128 256; do
    icon=$prefix/share/icons/hicolor/${n}x${n}/apps/picture-tiles.png
    if [ ! -f "$icon" ]; then
        fail "missing share/icons/hicolor/${n}x${n}/apps/picture-tiles.png"
    elif [ "$(png_size "$icon")" != "${n}x${n}" ]; then
        fail "the ${n}x${n} icon is $(png_size "$icon")"
    fi
done

# Each folder's index names exactly its files: a stale index hides files from a phone.
find "$data" -type d | while read -r dir; do
    if [ ! -f "$dir/.index" ]; then
        echo "no .index in ${dir#"$data"/}"
        continue
    fi
    actual=$(find "$dir" -mindepth 1 -maxdepth 1 ! -type d ! -name .index -exec basename {} \; | LC_ALL=C sort)
    listed=$(LC_ALL=C sort "$dir/.index")
    [ "$actual" = "$listed" ] || echo "the .index of ${dir#"$data"} does not match its files"
done >"$work/index.problems"
if [ -s "$work/index.problems" ]; then
    cat "$work/index.problems" >&2
    fail "folder indexes are missing or stale"
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/picture-tiles.desktop" >&2 ||
        fail "desktop-file-validate rejects the desktop entry"
fi

# Every option of --help is described in the manual page.
"$prefix/bin/picture-tiles" --help >"$work/help.txt" || fail "--help failed"
gzip -dc "$prefix/share/man/man6/picture-tiles.6.gz" | sed 's/\\-/-/g' >"$work/man.txt"
for opt in $(grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
    grep -q -- "^\.[A-Z]* *$opt\b" "$work/man.txt" || fail "the manual page lacks $opt"
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
play() {  # play BINARY ASSETS_FOLDER: the menu comes up from the installed assets
    mkdir -p "$work/elsewhere" "$work/data" "$work/cache"
    printf 'wait 5\nexpect scene Menu\nexpect log assets folder: %s\nquit\n' "$2" >"$work/check.play"
    (cd "$work/elsewhere" &&
        "$1" --headless --seed 1 --script "$work/check.play" --data-dir "$work/data" \
            --cache-dir "$work/cache" >"$work/run.log" 2>&1)
    code=$?
    if [ "$code" != 0 ]; then
        cat "$work/run.log" >&2
        fail "$1 ended with exit code $code"
    fi
}
play "$prefix/bin/picture-tiles" "$data"

# Moved, and started through a link on PATH: still its own assets.
mv "$prefix" "$work/moved" || exit 1
mkdir -p "$work/links"
ln -s "$work/moved/bin/picture-tiles" "$work/links/picture-tiles"
PATH="$work/links:$PATH"
export PATH
play picture-tiles "$work/moved/share/picture-tiles"
version=$(picture-tiles --version) || fail "--version failed"
case $version in
    "picture-tiles "[0-9]*) ;;
    *) fail "--version printed '$version'" ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "installed_run: $failures problem(s)" >&2
    exit 1
fi
exit 0
