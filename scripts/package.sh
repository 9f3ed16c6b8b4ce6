#!/usr/bin/env bash
# Builds the Debian package (zavdepot_<version>_amd64.deb) in a clean Release build folder, with the
# hardening flags Debian builds its own packages with (dpkg-buildflags: stack protector, _FORTIFY_SOURCE,
# full RELRO with BIND_NOW, PIE), and checks it: every program and module in it is hardened (readelf),
# lintian reports no error and no warning, the desktop entry and the AppStream metainfo validate. With
# --install-check it also installs the package with apt-get, checks the installed program (help, version,
# manual page, bash completion, the user guide, the demo office from the documentation examples
# converts), removes it and checks nothing of it is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
tools=(dpkg-dev desktop-file-utils appstream man-db lintian binutils bash-completion)  # shlibdeps, validators, man, readelf
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's hardening flags; CMake takes the preprocessor's (_FORTIFY_SOURCE) with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
dir=build-package
rm -rf "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZAVDEPOT_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$(ls "$dir"/zavdepot_*_amd64.deb)"
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Depends

desktop-file-validate packaging/zavdepot.desktop
appstreamcli validate --no-net packaging/com.halvary.zavdepot.metainfo.xml

# Every ELF file of the package is hardened: position independent (an executable is of type DYN), full
# RELRO (a GNU_RELRO segment and BIND_NOW), the stack protector, and fortified calls where the compiler
# could use them (the command line and the desktop at least).
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
bad=0
while IFS= read -r f; do
    readelf -h "$f" >/dev/null 2>&1 || continue  # not an ELF file
    name="${f#"$unpacked"}"
    readelf -h "$f" | grep -q 'Type:.*DYN' || { echo "not position independent: $name" >&2; bad=1; }
    readelf -lW "$f" | grep -q 'GNU_RELRO' || { echo "no RELRO: $name" >&2; bad=1; }
    readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || { echo "no BIND_NOW: $name" >&2; bad=1; }
    syms="$(readelf --dyn-syms -W "$f")"
    grep -q '__stack_chk_fail' <<<"$syms" || { echo "no stack protector: $name" >&2; bad=1; }
    case "$name" in
    */bin/zavdepot | */zavdepot-desktop)
        grep -Eq '__[a-z0-9_]+_chk' <<<"$syms" || { echo "no fortified calls: $name" >&2; bad=1; } ;;
    esac
    echo "hardened: $name"
done < <(find "$unpacked" -type f)
[ $bad -eq 0 ] || exit 1

# lintian: no error and no warning (information tags are shown, not counted).
lintian_out="$(lintian --info "$deb" || true)"
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -Eq '^(E|W): ' <<<"$lintian_out"; then
    echo "lintian reports errors or warnings" >&2
    exit 1
fi
echo "lintian: no errors, no warnings"

[ "${1:-}" = "--install-check" ] || exit 0

# Installed as a user would, then removed; nothing of it may remain.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
files="$(dpkg -L zavdepot)"
zavdepot --help >/dev/null
[ "$(zavdepot --version)" = "zavdepot $(dpkg-deb --field "$deb" Version)" ] || { echo "zavdepot --version" >&2; exit 1; }
[ -f /usr/share/doc/zavdepot/guide.md ] || { echo "the user guide is not installed" >&2; exit 1; }
[ -f /usr/share/icons/hicolor/48x48/apps/zavdepot.png ] || { echo "no PNG icon" >&2; exit 1; }
# Bash completion is found where bash-completion looks and completes the commands.
completed="$(bash -c 'source /usr/share/bash-completion/completions/zavdepot
    COMP_WORDS=(zavdepot rep); COMP_CWORD=1; _zavdepot; echo "${COMPREPLY[*]}"')"
[ "$completed" = "report" ] || { echo "bash completion: '$completed'" >&2; exit 1; }
man -P cat zavdepot | grep -q "route and reading conversions" || { echo "man zavdepot: no page" >&2; exit 1; }
[ -x /usr/libexec/zavdepot/zavdepot-desktop ] || { echo "desktop executable not installed" >&2; exit 1; }
desktop-file-validate /usr/share/applications/zavdepot.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.halvary.zavdepot.metainfo.xml
home="$(mktemp -d)"
cp -R /usr/share/doc/zavdepot/examples/demo-home/. "$home/"
chmod -R u+w "$home"
zavdepot --home "$home" --yes route >/dev/null
zavdepot --home "$home" view "$home/RouteZAV.pdb" >"$home/view.txt"
grep -q "^1	0412	80" "$home/view.txt" || { echo "the demo route did not convert" >&2; exit 1; }
# Without a display the desktop says so (it is found in the private folder and starts).
said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM zavdepot --home "$home" 2>&1 || true)"
grep -q "no display" <<<"$said" || { echo "zavdepot without a command did not reach the desktop: $said" >&2; exit 1; }
rm -rf "$home"

DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq zavdepot >/dev/null
left=0
while IFS= read -r f; do
    [ -f "$f" ] && { echo "left behind: $f" >&2; left=1; }
done <<<"$files"
dpkg-query -W -f='${Status}' zavdepot 2>/dev/null | grep -q "install ok installed" && left=1
[ $left -eq 0 ] || exit 1
echo "Package installed, checked and removed cleanly."
