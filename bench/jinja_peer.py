#!/usr/bin/env python3
"""The Jinja2 side of the mapping engine benchmark: renders the exported model with the
Jinja2 equivalents of the engine's templates, writes both outputs and prints its times.

Usage: jinja_peer.py MODEL.json CLASS.j2 DDL.j2 OUT_DIR REPEATS
Prints "class_ms ddl_ms", each the best of REPEATS runs (template compilation included,
JSON loading excluded)."""
import json
import re
import sys
import time

import jinja2


def words(text):
    text = re.sub(r"([a-z0-9])([A-Z])", r"\1 \2", text)
    return [w for w in re.split(r"[_\-\s]+", text) if w]


def pascal(text):
    return "".join(w[:1].upper() + w[1:].lower() for w in words(text))


def snake(text):
    return "_".join(w.lower() for w in words(text))


def make_environment():
    env = jinja2.Environment(trim_blocks=True, lstrip_blocks=True, keep_trailing_newline=True, autoescape=False)
    env.filters["pascal"] = pascal
    env.filters["snake"] = snake
    env.globals["comment"] = lambda text: "// " + str(text)
    return env


def main():
    model_path, class_path, ddl_path, out_dir = sys.argv[1:5]
    repeats = int(sys.argv[5])
    with open(model_path, encoding="utf-8") as f:
        model = json.load(f)
    with open(class_path, encoding="utf-8") as f:
        class_text = f.read()
    with open(ddl_path, encoding="utf-8") as f:
        ddl_text = f.read()

    class_ms = ddl_ms = float("inf")
    for _ in range(repeats):
        # A fresh environment each time, so every run compiles its templates.
        env = make_environment()
        start = time.perf_counter()
        template = env.from_string(class_text)
        classes = [template.render(o=o) for o in model["objects"]]
        class_ms = min(class_ms, (time.perf_counter() - start) * 1000)

        start = time.perf_counter()
        ddl = env.from_string(ddl_text).render(model=model)
        ddl_ms = min(ddl_ms, (time.perf_counter() - start) * 1000)

    with open(out_dir + "/jinja-classes.txt", "w", encoding="utf-8", newline="") as f:
        f.write("".join(classes))
    with open(out_dir + "/jinja-ddl.txt", "w", encoding="utf-8", newline="") as f:
        f.write(ddl)
    print(f"{class_ms:.1f} {ddl_ms:.1f}")


if __name__ == "__main__":
    main()
