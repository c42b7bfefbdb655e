#!/usr/bin/env python3
"""Checks that every folder includes only headers of the floors below it (or its own).

The floors, from the bottom: platform/, store/, components/, app/, the subsystems (editors/,
diagram/, template/, reverse/, codegen/, which do not include each other), shell/, tools/,
and tests/ and bench/ on top. Prints each include that runs back up; exits 1 if there is one.
"""
import pathlib
import re
import sys

FLOORS = {
    "platform": 1, "store": 2, "components": 3, "app": 4,
    "editors": 5, "diagram": 5, "template": 5, "reverse": 5, "codegen": 5,
    "shell": 6, "tools": 7, "tests": 8, "bench": 8,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(path):
    top = path.split("/", 1)[0]
    return top, FLOORS.get(top)


def main(root):
    root = pathlib.Path(root)
    wrong = []
    for source in sorted(root.glob("**/*")):
        if source.suffix not in (".h", ".cpp", ".c", ".inc", ".def") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        folder, floor = floor_of(relative)
        if floor is None:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target, target_floor = floor_of(match.group(1))
            if target_floor is None or target == folder:
                continue
            if target_floor > floor or (target_floor == floor == 5):
                wrong.append(f"{relative}:{number}: includes {match.group(1)} ({target} is not below {folder})")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
