#!/usr/bin/env python3
"""The Jinja2 side of the generation benchmark: loads the model exported as JSON, renders a
C# class file per object and one DDL file with the Jinja2 equivalents of the strategies'
templates, and writes them as the generation run does (CR LF after every line, UTF-8).

Usage: generate_peer.py MODEL.json CLASS.j2 DDL.j2 OUT_DIR"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jinja_peer import make_environment  # noqa: E402  the same filters and comment()


def write(path, text):
    lines = text.splitlines()
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def main():
    model_path, class_path, ddl_path, out_dir = sys.argv[1:5]
    with open(model_path, encoding="utf-8") as f:
        model = json.load(f)
    env = make_environment()
    with open(class_path, encoding="utf-8") as f:
        class_template = env.from_string(f.read())
    with open(ddl_path, encoding="utf-8") as f:
        ddl_template = env.from_string(f.read())
    classes = os.path.join(out_dir, "classes")
    os.makedirs(classes, exist_ok=True)
    for o in model["objects"]:
        write(os.path.join(classes, o["ObjectName"] + ".cs"), class_template.render(o=o))
    write(os.path.join(out_dir, "schema.sql"), ddl_template.render(model=model))


if __name__ == "__main__":
    main()
