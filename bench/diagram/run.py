#!/usr/bin/env python3
"""Times opening and exporting a large model diagram, beside pgmodeler-cli's export of the same schema.

Starts a throw-away PostgreSQL server, creates databases of N tables with 20 columns each and
1.25 foreign keys per table, imports each into a model with velmora-cli import-schema, then
times the diagram: OpenModel to first paint (velmora-bench-diagram-open) and velmora-cli
export-diagram --columns to SVG and PNG. pgmodeler-cli imports the same databases (up to
--peer-max tables, its import being slow) and exports them to SVG and PNG.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "import_schema"))
import run as importbench  # noqa: E402  (the throw-away server and its login)


def schema_sql(n):
    """N tables of 20 columns; table i refers to table (i*7+3) % n, every fourth also to (i*11+5) % n."""
    name = lambda i: f"t{i + 1:04d}"
    out = []
    for i in range(n):
        cols = ", ".join(f"c{k:02d} varchar(40)" for k in range(16))
        out.append(f"create table {name(i)} (id integer primary key, ref_id integer, ref2_id integer, qty integer, {cols});")
    for i in range(n):
        out.append(f"alter table {name(i)} add foreign key (ref_id) references {name((i * 7 + 3) % n)} (id);")
        if i % 4 == 0:
            out.append(f"alter table {name(i)} add foreign key (ref2_id) references {name((i * 11 + 5) % n)} (id);")
    return "\n".join(out) + "\n"


def timed(cmd, env=None):
    start = time.perf_counter()
    p = subprocess.run(cmd, capture_output=True, text=True, env=env)
    seconds = time.perf_counter() - start
    if p.returncode != 0:
        raise SystemExit(f"diagram bench: {' '.join(cmd)} failed ({p.returncode})\n{p.stdout}{p.stderr}")
    return seconds, p.stdout


def median(runs, f):
    return statistics.median(f() for _ in range(runs))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", required=True, help="folder of velmora-cli and velmora-bench-diagram-open")
    ap.add_argument("--example", required=True, help="model file holding the model OrderManagement")
    ap.add_argument("--sizes", default="60,2000")
    ap.add_argument("--peer-max", type=int, default=60, help="largest size pgmodeler-cli imports")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--keep-model", help="copies the largest imported model file there, for profiling")
    args = ap.parse_args()
    cli = os.path.join(args.bin, "velmora-cli")
    opener = os.path.join(args.bin, "velmora-bench-diagram-open")
    peer = shutil.which("pgmodeler-cli")
    folder = tempfile.mkdtemp(prefix="velmora-bench-diagram-")
    peer_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=os.path.join(folder, "home"),
                    XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=os.path.join(folder, "run"))
    for d in ("home", "config", "run"):
        os.makedirs(os.path.join(folder, d), mode=0o700, exist_ok=True)
    if peer:
        subprocess.run([peer, "--create-configs"], capture_output=True, env=peer_env)
    server = importbench.Server(folder, importbench.free_port(54431))
    rows = []
    try:
        server.start()
        server.psql("postgres", "-c", f"create role {importbench.USER} login password '{importbench.PASSWORD}'")
        for n in (int(s) for s in args.sizes.split(",")):
            db = f"velmora_diagram_{n}"
            server.psql("postgres", "-c", f"create database {db} owner {importbench.USER}")
            sql = os.path.join(folder, f"{db}.sql")
            with open(sql, "w") as f:
                f.write(schema_sql(n))
            server.psql(db, "-f", sql, user=importbench.USER)
            connection = (f"Driver={{PostgreSQL Unicode}};Server=127.0.0.1;Port={server.port};"
                          f"Database={db};Uid={importbench.USER};Pwd={importbench.PASSWORD}")
            model = os.path.join(folder, f"{db}.vmd")
            shutil.copy(args.example, model)
            timed([cli, "import-schema", model, "--model", "OrderManagement", "--connection", connection])
            opened = median(args.runs, lambda: float(timed([opener, model, "OrderManagement", "--columns"])[1]))
            ours = {}
            for ext in ("svg", "png"):
                out = os.path.join(folder, f"{db}.{ext}")
                ours[ext] = median(args.runs, lambda: timed([cli, "export-diagram", model, "--model", "OrderManagement",
                                                             "--out", out, "--columns"])[0])
            theirs = {}
            if peer and n <= args.peer_max:
                dbm = os.path.join(folder, f"{db}.dbm")
                timed([peer, "--import-db", "--input-db", db, "--host", "127.0.0.1", "--port", str(server.port),
                       "--user", importbench.USER, "--passwd", importbench.PASSWORD, "--output", dbm, "--silent"],
                      env=peer_env)
                for ext, flag in (("svg", "--export-to-svg"), ("png", "--export-to-png")):
                    out = os.path.join(folder, f"{db}-peer.{ext}")
                    theirs[ext] = median(args.runs, lambda: timed([peer, flag, "--input", dbm, "--output", out, "--silent"],
                                                                  env=peer_env)[0])
            rows.append((n, opened, ours, theirs))
            if args.keep_model:
                shutil.copy(model, args.keep_model)
            print(f"  {n} tables: OpenModel to first paint {opened:.3f} s; export svg {ours['svg']:.3f} s, "
                  f"png {ours['png']:.3f} s; pgmodeler " +
                  (", ".join(f"{k} {v:.3f} s" for k, v in theirs.items()) or "not run"), flush=True)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print("\n tables  open s  svg s  png s  pgmodeler svg s  pgmodeler png s  svg ratio  png ratio")
    for n, opened, ours, theirs in rows:
        ps, pp = theirs.get("svg"), theirs.get("png")
        ratio = lambda p, o: f"{p / o:9.1f}x" if p else "        -"
        print(f"{n:7d} {opened:7.3f} {ours['svg']:6.3f} {ours['png']:6.3f} "
              f"{(f'{ps:16.3f}' if ps else '               -')} {(f'{pp:16.3f}' if pp else '               -')} "
              f"{ratio(ps, ours['svg'])} {ratio(pp, ours['png'])}")


if __name__ == "__main__":
    main()
