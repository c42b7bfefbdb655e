#!/usr/bin/env python3
"""Times `velmora-cli import-schema` against `pgmodeler-cli --import-db` on generated databases.

Starts a throw-away PostgreSQL server on 127.0.0.1, creates one database per size (N tables of
10 columns, N foreign keys), imports each with both tools, checks both results and prints the
median times, their ratio, velmora's peak memory and its cost per 100 tables. pgmodeler-cli is
given --peer-limit seconds for one import (10 minutes unless told) and left out of larger sizes
once it needs more.
"""
import argparse
import glob
import os
import secrets
import shlex
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
USER, MODEL = "velmora_bench", "OrderManagement"
PASSWORD = secrets.token_hex(12)  # the throw-away server's login, made up for each run
SLOW_SECONDS = 120  # after one run slower than this, the median is taken over fewer runs


def fail(message):
    raise SystemExit("import_schema bench: " + message)


def run(cmd, **kw):
    """Runs cmd, returns the completed process; fails with its output when the exit code is not 0."""
    p = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if p.returncode != 0:
        fail(f"{' '.join(cmd)}\nexit {p.returncode}\n{p.stdout}{p.stderr}")
    return p


def has_import(cli):
    try:
        return "import-schema" in subprocess.run([cli, "--help"], capture_output=True, text=True).stdout
    except OSError:
        return False


def default_cli():
    """The release build's velmora-cli, else the one in build/; an old one without import-schema is skipped."""
    paths = [os.path.normpath(os.path.join(HERE, "..", "..", b, "bin", "velmora-cli")) for b in ("build-release", "build")]
    return next((p for p in paths if has_import(p)), paths[0])


def pg_bindir():
    found = shutil.which("initdb")
    if found:
        return os.path.dirname(os.path.realpath(found))
    dirs = sorted(glob.glob("/usr/lib/postgresql/*/bin"))
    if not dirs:
        fail("no PostgreSQL server binaries (initdb) found")
    return dirs[-1]


def free_port(start):
    for port in range(start, start + 100):
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
                return port
            except OSError:
                pass
    fail(f"no free port from {start}")


class Server:
    """A PostgreSQL cluster in a temporary folder; runs as `postgres` when we are root."""

    def __init__(self, folder, port):
        self.bin, self.folder, self.port = pg_bindir(), folder, port
        self.data = os.path.join(folder, "data")
        self.as_owner = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []
        self.started = False

    def pg(self, tool, *args):
        return run(self.as_owner + [os.path.join(self.bin, tool), *args], cwd=self.folder)

    def start(self):
        sock = os.path.join(self.folder, "sock")
        os.mkdir(sock)
        if self.as_owner:
            for path in (self.folder, sock):
                shutil.chown(path, "postgres", "postgres")
        self.pg("initdb", "-D", self.data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C")
        options = f"-p {self.port} -c listen_addresses=127.0.0.1 -c unix_socket_directories={sock} -c fsync=off"
        self.pg("pg_ctl", "-D", self.data, "-l", os.path.join(self.folder, "server.log"), "-w", "-o", options, "start")
        self.started = True

    def stop(self):
        if self.started:
            self.pg("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
            self.started = False

    def psql(self, db, *args, user="postgres"):
        return run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p", str(self.port),
                    "-U", user, "-d", db, *args])


def schema_sql(n):
    """N tables t0001.. of 10 columns, then one foreign key per table spread over the others."""
    name = lambda i: f"t{i + 1:04d}"
    out = []
    for i in range(n):
        key = "serial" if i % 2 == 0 else "integer"
        out.append(f"create table {name(i)} (id {key} primary key, qty integer not null, total bigint, "
                   f"code varchar({20 + i % 60}) not null, note text, price numeric({10 + i % 8},2), "
                   f"active boolean default true, created_at timestamp, due_on date, ref_id integer);")
    for i in range(n):
        out.append(f"alter table {name(i)} add constraint {name(i)}_ref_fk "
                   f"foreign key (ref_id) references {name((i * 7 + 3) % n)} (id);")
    return "\n".join(out) + "\n"


class Finished:
    """What a timed run left: its exit code, its output and its peak resident memory."""

    def __init__(self, returncode, stdout, stderr, peak_mib):
        self.returncode, self.stdout, self.stderr, self.peak_mib = returncode, stdout, stderr, peak_mib


def timed(cmd, env=None, limit=None):
    """Seconds the command took and how it finished; None for the run when it passed limit seconds."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, env=env)
        deadline = None if limit is None else start + limit
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if deadline is not None and time.perf_counter() > deadline:
                proc.kill()
                os.wait4(proc.pid, 0)
                return time.perf_counter() - start, None
            time.sleep(0.01)
        seconds = time.perf_counter() - start
        out.seek(0)
        err.seek(0)
        code = os.waitstatus_to_exitcode(status)
        return seconds, Finished(code, out.read().decode(errors="replace"), err.read().decode(errors="replace"),
                                 usage.ru_maxrss / 1024)


def median_of(runs, measure):
    """Median of up to `runs` calls of measure() (which returns seconds, or None for a run past its
    time limit); fewer when one is very slow; None when a run did not finish."""
    times = []
    while len(times) < runs:
        seconds = measure()
        if seconds is None:
            return None, len(times) + 1
        times.append(seconds)
        if times[-1] > SLOW_SECONDS:
            break
    return statistics.median(times), len(times)


def entity_counts(cli, model_file):
    out = run([cli, "check", model_file]).stdout
    return {k: int(v) for k, v in (line.split() for line in out.splitlines() if len(line.split()) == 2)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", default=default_cli(), help="velmora-cli to time")
    ap.add_argument("--example", help="model file holding the model OrderManagement (default: the built Example.vmd)")
    ap.add_argument("--sizes", default="250,1000,5000", help="table counts, comma separated")
    ap.add_argument("--peer-limit", type=float, default=600,
                    help="seconds pgmodeler-cli may take for one import; past it, larger sizes skip it")
    ap.add_argument("--runs", type=int, default=3, help="runs per measurement; the median is reported")
    ap.add_argument("--port", type=int, default=54331, help="first port to try for the server")
    args = ap.parse_args()
    cli = os.path.abspath(args.cli) if os.sep in args.cli else shutil.which(args.cli) or fail(f"{args.cli} not found")
    shipped = [os.path.join(d, "share", "velmora", "Example.vmd")
               for d in (os.path.join(os.path.dirname(cli), ".."), os.path.join(HERE, "..", "..", "build"))]
    example = args.example or next((p for p in shipped if os.path.exists(p)), shipped[0])
    if not os.path.exists(example):
        fail(f"no model file {example} (pass --example)")
    if not has_import(cli):
        fail(f"{cli} has no import-schema command; rebuild it")
    peer = shutil.which("pgmodeler-cli") or fail("pgmodeler-cli not found (apt-get install pgmodeler)")
    sizes = [int(s) for s in args.sizes.split(",")]

    folder = tempfile.mkdtemp(prefix="velmora-bench-import-")
    # Keep pgmodeler's settings and Qt's runtime files in the temporary folder.
    peer_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=os.path.join(folder, "home"),
                    XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=os.path.join(folder, "run"))
    server = Server(folder, free_port(args.port))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # so the server is still stopped
    rows = []
    peer_in_time = True
    try:
        for d in ("home", "config", "run"):
            os.mkdir(os.path.join(folder, d), 0o700)
        run([peer, "--create-configs", "--silent"], env=peer_env)
        server.start()
        server.psql("postgres", "-c", f"create role {USER} login password '{PASSWORD}'")
        before = entity_counts(cli, example)
        print(f"server 127.0.0.1:{server.port}; velmora-cli {cli}; pgmodeler-cli {peer}", flush=True)

        for n in sizes:
            db = f"velmora_bench_{n}"
            server.psql("postgres", "-c", f"create database {db} owner {USER}")
            sql = os.path.join(folder, f"{db}.sql")
            with open(sql, "w") as f:
                f.write(schema_sql(n))
            server.psql(db, "-f", sql, user=USER)

            connection = (f"Driver={{PostgreSQL Unicode}};Server=127.0.0.1;Port={server.port};"
                          f"Database={db};Uid={USER};Pwd={PASSWORD}")
            model_file = os.path.join(folder, f"{db}.vmd")
            ours = [cli, "import-schema", model_file, "--model", MODEL, "--connection", connection]

            peaks = []

            def velmora():
                shutil.copyfile(example, model_file)
                seconds, p = timed(ours)
                peaks.append(p.peak_mib)
                if p.returncode != 0:
                    fail(f"velmora-cli import-schema failed at {n} tables, exit {p.returncode}\n{p.stdout}{p.stderr}")
                after = entity_counts(cli, model_file)
                for kind in ("SysObject", "SysForeign"):
                    if after.get(kind, 0) - before.get(kind, 0) != n:
                        fail(f"{kind}: {before.get(kind)} before, {after.get(kind)} after importing {n} tables")
                return seconds

            dbm = os.path.join(folder, f"{db}.dbm")
            theirs = [peer, "--import-db", "--input-db", db, "--host", "127.0.0.1", "--port", str(server.port),
                      "--user", USER, "--passwd", PASSWORD, "--output", dbm, "--silent"]

            def pgmodeler():
                if os.path.exists(dbm):
                    os.remove(dbm)
                seconds, p = timed(theirs, env=peer_env, limit=args.peer_limit)
                if p is None:
                    return None
                if p.returncode != 0:
                    fail(f"pgmodeler-cli failed at {n} tables, exit {p.returncode}\n{p.stdout}{p.stderr}")
                text = open(dbm, encoding="utf-8").read() if os.path.exists(dbm) else ""
                tables, fks = text.count("<table name="), text.count('type="fk-constr"')
                if (tables, fks) != (n, n):
                    fail(f"pgmodeler-cli wrote {tables} tables and {fks} foreign keys for {n} tables")
                return seconds

            if n == sizes[0]:
                print("velmora:   " + shlex.join(ours))
                print("pgmodeler: " + shlex.join(theirs), flush=True)
            ours_s, ours_runs = median_of(args.runs, velmora)
            theirs_s, theirs_runs = median_of(args.runs, pgmodeler) if peer_in_time else (None, 0)
            peer_in_time = theirs_s is not None
            rows.append((n, ours_s, theirs_s, ours_runs, theirs_runs, max(peaks)))
            theirs_text = f"{theirs_s:.3f} s ({theirs_runs} runs)" if theirs_s is not None else \
                f"did not finish within {args.peer_limit:.0f} s" if theirs_runs else "not run (slower than the limit before)"
            print(f"  {n} tables: velmora {ours_s:.3f} s ({ours_runs} runs, peak {max(peaks):.0f} MiB), "
                  f"pgmodeler {theirs_text}", flush=True)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)

    print(f"\n{'tables':>7} {'velmora s':>10} {'peak MiB':>9} {'pgmodeler s':>12} {'pgmodeler/velmora':>18} "
          f"{'velmora s/100 tables':>21}")
    for n, ours_s, theirs_s, _, _, peak in rows:
        theirs = f"{theirs_s:>12.3f} {theirs_s / ours_s:>17.2f}x" if theirs_s is not None else f"{'-':>12} {'-':>18}"
        print(f"{n:>7} {ours_s:>10.3f} {peak:>9.0f} {theirs} {ours_s / n * 100:>21.3f}")
    if any(r[3] < args.runs or (r[2] is not None and r[4] < args.runs) for r in rows):
        print(f"(runs slower than {SLOW_SECONDS} s were not repeated: the median is over fewer runs)")
    if len(rows) > 1:
        (n0, s0, *_), (n1, s1, *_) = rows[0], rows[-1]
        growth = (s1 / n1) / (s0 / n0)
        verdict = "about linear" if growth <= 1.25 else "grows faster than linear"
        print(f"velmora per-table cost at {n1} tables is {growth:.2f}x that at {n0}: {verdict}")


if __name__ == "__main__":
    main()
