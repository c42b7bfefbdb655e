#!/usr/bin/env bash
# Refreshes the English catalogue data/translations/velmora_en.ts from the program's sources:
# the texts in tr(), QT_TR_NOOP() and QCoreApplication::translate(), and the Chinese texts of
# the kinds' descriptions (store/kinds/*.def, context "Kinds"). A text new to the catalogue
# stays unfinished until it is translated; texts no longer in the sources are dropped.
# With an argument the catalogue is written there instead (starting from the committed one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
catalogue="$root/data/translations/velmora_en.ts"
out=${1:-$catalogue}
if [ "$out" != "$catalogue" ]; then cp "$catalogue" "$out"; fi
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$root/store/kinds" > "$work/kind_texts.cpp" <<'PY'
import pathlib, re, sys
texts = []
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.def")):
    for text in re.findall(r'u"((?:[^"\\]|\\.)*)"', path.read_text(encoding="utf-8")):
        if not text.isascii() and text not in texts:
            texts.append(text)
for text in texts:
    print(f'QT_TRANSLATE_NOOP("Kinds", "{text}");')
PY
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language en \
  "$root/app" "$root/shell" "$root/editors" "$root/codegen" "$root/reverse" "$root/platform/widgets" \
  "$root/platform/graph" "$root/template" "$root/diagram" "$work/kind_texts.cpp" -ts "$out" 2>"$work/warnings"
# The parser does not follow "namespace a::b" blocks and says so for every class; the
# translator looks texts up by the unqualified class name (app/translations.cpp).
grep -v 'Qualifying with unknown namespace/class' "$work/warnings" >&2 || true
