#!/usr/bin/env python3
"""Renders one template with Jinja2 as the template language's agreement test needs it:
jinja_render.py TEMPLATE [EXPRESSION_START EXPRESSION_END STATEMENT_START STATEMENT_END].
Writes the output; on a template error writes it to standard error and exits with 3; exits
with 4 when Jinja2 is not installed."""
import sys

try:
    import jinja2
except ImportError:
    sys.exit(4)

markers = sys.argv[2:6] if len(sys.argv) >= 6 else ["{{", "}}", "{%", "%}"]
environment = jinja2.Environment(variable_start_string=markers[0], variable_end_string=markers[1],
                                 block_start_string=markers[2], block_end_string=markers[3],
                                 undefined=jinja2.StrictUndefined, keep_trailing_newline=True)
try:
    sys.stdout.write(environment.from_string(sys.argv[1]).render())
except Exception as error:  # every failure of the template counts as its error
    sys.stderr.write(f"{type(error).__name__}: {error}\n")
    sys.exit(3)
