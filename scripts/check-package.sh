#!/usr/bin/env bash
# Makes the Debian package (scripts/make-package.sh, in BUILD_DIR or
# build-pkg/) and checks it: the files it installs, its fields, that the
# unpacked tool runs, and the desktop entry, metainfo, file type, man pages
# and bash completion as the desktop's own tools read them.
# Exits non-zero when anything is wrong.
# Usage: scripts/check-package.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$root/scripts/make-package.sh" "$@" | tail -n 1)
echo "package: $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "check-package: FAILED: $*" >&2
  failures=$((failures + 1))
}

# The files the package must hold.
expected=(
  usr/bin/kxroute
  usr/bin/kxroute-editor
  usr/share/applications/kxroute-editor.desktop
  usr/share/mime/packages/kxroute-editor.xml
  usr/share/metainfo/org.example.kxroute.editor.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/kxroute-editor.svg
  usr/share/icons/hicolor/48x48/apps/kxroute-editor.png
  usr/share/icons/hicolor/256x256/apps/kxroute-editor.png
  usr/share/icons/hicolor/scalable/mimetypes/application-x-kxroute-project.svg
  usr/share/icons/hicolor/48x48/mimetypes/application-x-kxroute-project.png
  usr/share/icons/hicolor/256x256/mimetypes/application-x-kxroute-project.png
  usr/share/man/man1/kxroute.1
  usr/share/man/man1/kxroute-editor.1
  usr/share/bash-completion/completions/kxroute
)
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||')
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done

# Its fields: the name, dependencies found by dpkg-shlibdeps, the recommendation.
[ "$(dpkg-deb -f "$deb" Package)" = kxroute ] || fail "package name is not kxroute"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libpugixml1v5 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q qt6-translations-l10n <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "qt6-translations-l10n is not recommended"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

# Unpacked into a scratch folder, the tool runs and tells the built version.
dpkg -x "$deb" "$scratch/root"
tree=$scratch/root
version=$(sed -n 's/^project(kxroute VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
said=$("$tree/usr/bin/kxroute" --version) || fail "kxroute --version failed"
[ "$said" = "kxroute $version" ] || fail "kxroute --version said '$said', not 'kxroute $version'"
"$tree/usr/bin/kxroute" gtfs --help >/dev/null || fail "kxroute gtfs --help failed"

desktop-file-validate "$tree/usr/share/applications/kxroute-editor.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.example.kxroute.editor.metainfo.xml" ||
  fail "appstreamcli validate"

# The file type as shared-mime-info builds it: the glob and the XML root rule.
if ! command -v update-mime-database >/dev/null; then
  echo "check-package: update-mime-database not installed, file type not checked" >&2
else
mkdir -p "$scratch/mime/packages"
cp "$tree/usr/share/mime/packages/kxroute-editor.xml" "$scratch/mime/packages/"
if XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" 2>"$scratch/mime.err" && [ ! -s "$scratch/mime.err" ]; then
  grep -q "application/x-kxroute-project:\*\.kxrtp" "$scratch/mime/globs2" ||
    fail "*.kxrtp is not mapped to application/x-kxroute-project"
  # An empty namespace, the root element, the type.
  grep -qxF " Project application/x-kxroute-project" "$scratch/mime/XMLnamespaces" ||
    fail "no XML root rule for Project"
else
  cat "$scratch/mime.err" >&2
  fail "update-mime-database"
fi
fi

# The man pages format without warnings.
command -v man >/dev/null || echo "check-package: man not installed, man pages not checked" >&2
for page in $(command -v man >/dev/null && echo kxroute kxroute-editor); do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The bash completion: verbs, a verb's options and files chosen by extension.
mkdir -p "$scratch/files/folder"
touch "$scratch/files/"{a.kxrtp,B.KXRTP,c.chp,d.gpx,e.mp3,f.zip,g.txt}
completion=$(cd "$scratch/files" && bash -c '
  source "$1"
  run() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _kxroute
          printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "; echo; }
  run kxroute ""
  run kxroute gtfs f.zip --
  run kxroute scan ""
  run kxroute points ""
  run kxroute gtfs f.zip --route 1 --into ""
  run kxroute export a.kxrtp ""
  run kxroute verify ""
  run kxroute verify a.kxrtp ""
  run kxroute check ""
  run kxroute check a.kxrtp --
' _ "$tree/usr/share/bash-completion/completions/kxroute")
want="--help --version check dump export gtfs info points scan verify 
--capture --help --into --list --out --radius --route 
B.KXRTP a.kxrtp folder 
c.chp d.gpx folder 
B.KXRTP a.kxrtp folder 
folder 
B.KXRTP a.kxrtp folder 
folder 
B.KXRTP a.kxrtp folder 
--help --json "
[ "$completion" = "$want" ] || fail "bash completion offered:
$completion
instead of:
$want"

if [ "$failures" -ne 0 ]; then
  echo "check-package: $failures check(s) failed" >&2
  exit 1
fi
echo "check-package: all checks passed"
