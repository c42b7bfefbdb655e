#!/usr/bin/env python3
"""The English catalogue covers every text of the program: the catalogue refreshed from the
sources holds the same texts as the committed one, and each has a translation that keeps the
source's place markers (%1, %2 ...)."""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

root = pathlib.Path(sys.argv[1])
committed = root / "data/translations/velmora_en.ts"


def messages(path):
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            done = translation is not None and translation.get("type") is None and (translation.text or "")
            found[(name, message.findtext("source"))] = done
    return found


with tempfile.TemporaryDirectory() as work:
    refreshed = pathlib.Path(work) / "velmora_en.ts"
    subprocess.run(["bash", str(root / "scripts/update-translations.sh"), str(refreshed)], check=True)
    now, before = messages(refreshed), messages(committed)

problems = []
for key in sorted(set(now) - set(before)):
    problems.append(f"new text not in the committed catalogue: {key}")
for key in sorted(set(before) - set(now)):
    problems.append(f"text no longer in the sources: {key}")
for key, english in sorted(now.items()):
    if not english:
        problems.append(f"untranslated: {key}")
    elif sorted(re.findall(r"%\d", key[1])) != sorted(re.findall(r"%\d", english)):
        problems.append(f"place markers differ: {key} -> {english!r}")
if problems:
    print("\n".join(problems))
    print("run scripts/update-translations.sh and translate what is new")
    sys.exit(1)
print(f"{len(now)} texts, all translated")
