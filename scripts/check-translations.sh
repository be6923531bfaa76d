#!/usr/bin/env bash
# Fails when a text of the program has no English: runs lupdate over src (the
# windows' tr() texts and the core's KX_TEXT ones) into a scratch copy of
# translations/kxroute_en.ts and requires that no entry is unfinished (a new
# text) and none is left over from a text that is gone; and that every core
# text is marked in the one context the core translates in.
# Usage: scripts/check-translations.sh [--update]   (LUPDATE=/path/to/lupdate to choose one)
#   --update  brings the committed catalogue up to date instead (new texts
#             appear unfinished, texts that are gone are dropped); then fill in
#             their English and run the check.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
catalogue="$root/translations/kxroute_en.ts"

lupdate="${LUPDATE:-}"
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate lupdate6 lupdate-qt6 lupdate; do
    if command -v "$candidate" >/dev/null 2>&1; then
      lupdate="$candidate"
      break
    fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "check-translations: lupdate not found (Debian package qt6-l10n-tools)" >&2
  exit 2
fi

if [ "${1:-}" = "--update" ]; then
  "$lupdate" -silent -I "$root/src" -source-language ru -target-language en \
    -tr-function-alias QT_TRANSLATE_NOOP+=KX_TEXT -no-obsolete "$root/src" -ts "$catalogue"
  exit 0
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$catalogue" "$scratch/kxroute_en.ts"
"$lupdate" -silent -I "$root/src" -source-language ru -target-language en \
  -tr-function-alias QT_TRANSLATE_NOOP+=KX_TEXT \
  "$root/src" -ts "$scratch/kxroute_en.ts"

count() { grep -c "type=\"$1\"" "$2" || true; }
unfinished="$(count unfinished "$scratch/kxroute_en.ts")"
stale=$(( $(count vanished "$scratch/kxroute_en.ts") + $(count obsolete "$scratch/kxroute_en.ts") ))
committed="$(count unfinished "$catalogue")"
texts="$(grep -c '<source>' "$scratch/kxroute_en.ts" || true)"

status=0
if [ "$unfinished" -ne 0 ] || [ "$committed" -ne 0 ]; then
  echo "check-translations: $unfinished text(s) of src without English" \
       "($committed unfinished in the committed catalogue):" >&2
  grep -B2 'type="unfinished"' "$scratch/kxroute_en.ts" | grep '<source>' | sed 's/^ */  /' >&2 || true
  status=1
fi
if [ "$stale" -ne 0 ]; then
  echo "check-translations: $stale entr(y/ies) of the catalogue no longer in src;" \
       "run lupdate -no-obsolete over it" >&2
  status=1
fi
if grep -rnE 'KX_TEXT\("[^"]*"' "$root/src" | grep -v 'KX_TEXT("kx::Core"' >&2; then
  echo "check-translations: core texts above are marked outside the context kx::Core" >&2
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "check-translations: all $texts texts translated"
fi
exit "$status"
