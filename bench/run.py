#!/usr/bin/env python3
"""Korvane's benchmark runner.

    python3 bench/run.py [--korvane PATH] [--budget S] [--runs R] [--only W,W] [--sets "-c;-x -c"]
                         [--max-size N] [--jobs J] [--out DIR]
    python3 bench/run.py --compare OLD NEW [same options]
    python3 bench/run.py --from-csv FILE [FILE...] [--out DIR]
    python3 bench/run.py --list

Runs the workloads (the families of families.py at growing sizes, the stored
random instances and the published models of models/) with every option set,
as `korvane -m OPTIONS FILE`, and records per case the median user CPU time of
R runs (default 3) with its spread (min-max), the peak resident memory, the
encoding time that -m reports and the verdict. The listing workloads run their
own task (-s or -t) instead of the option sets, and their result is the number
of states listed, with a digest of the listing that does not depend on its
order. A series (one workload, one option set) stops at the first run that
takes longer than the budget, fails or runs out of memory. The results go to
DIR/results.md and DIR/results.csv, with a summary: per workload the largest
size finished within the budget by the best option set, and the default
option set's figures beside it.

With --compare, both builds run every case, their runs interleaved, and the
table shows the time of each and the ratio NEW/OLD (below 1: NEW is faster).
--jobs runs that many series at once (faster, but the runs then share the
machine); --from-csv writes the tables again from the CSV files of earlier
runs.

Every result is checked against the one that holds by construction (where the
family knows it: a verdict, or the number of reachable states) and against the
other runs of the same case (other option sets, both builds, the repeated
runs); a disagreement is flagged in the table and makes the exit status 1.
"""
import argparse
import concurrent.futures
import csv
import hashlib
import os
import resource
import signal
import statistics
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import families  # noqa: E402

DEFAULT_SETS = ["-c", "-b -c", "-x -c", "-z -c", "-x -z -c"]

WIDE = [8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512]
RANDOM = families.random_sizes()
# (name, family, property, sizes, task); the sizes grow until a run exceeds the
# budget. A workload without a task runs with every option set; one with a task
# (-s or -t) runs that task alone and lists states.
FAMILY_WORKLOADS = [
    ("mutex-safety", "mutex", "safety", [4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512], None),
    ("mutex-reach", "mutex", "reach", [4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512], None),
    ("counter-full", "counter", "full", [6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26], None),
    ("ring-safety", "ring", "safety", WIDE, None),
    ("ring-reach", "ring", "reach", sorted(WIDE + [40, 56, 80]), None),
    ("ring-au-expr", "ring", "au-expr", WIDE, None),
    ("random-inv", "random", "inv", RANDOM, None),
    ("random-reach", "random", "reach", RANDOM, None),
    ("random-a-list", "random", "a-list", RANDOM, None),
    ("chain-reach", "chain", "reach", [40, 79, 80, 120, 200, 500, 1000, 2000, 5000, 10000], None),
    ("keep-reach", "keep", "reach", [1000, 2000, 5000, 10000, 20000, 50000], None),
    ("ring-states", "ring", "safety", [4, 6, 8, 10, 12, 14, 16], "-s"),
    ("ring-successors", "ring", "safety", [4, 6, 8, 10], "-t"),
    ("random-states", "random", "inv", [n for n in RANDOM if n <= 48], "-s"),
    ("chain-states", "chain", "reach", [250, 500, 1000, 2000], "-s"),
]
# (name, file under the models folder)
MODEL_WORKLOADS = [
    ("lac-operon", "lac-operon.rs"),
    ("petre", "petre.rs"),
    ("erbb", "erbb.rs"),
]
# Workloads whose encoding time gets a table of its own: the encoding dominates them at large sizes.
ENCODING_WORKLOADS = ["mutex-safety", "keep-reach"]
MEMORY_LIMIT = 8 << 30  # a run above this is stopped and reported as out of memory


class Case:
    """One input file of a workload; the file is written when a series first needs it."""

    def __init__(self, workload, size, expected, task=None, family=None, prop=None, path=None):
        self.workload, self.size, self.expected, self.task = workload, size, expected, task
        self.family, self.prop, self.path = family, prop, path
        self.lock = threading.Lock()

    def file(self, tmp):
        with self.lock:
            if self.path is None:
                text = families.generate(self.family, self.size, self.prop)[0]
                self.path = os.path.join(tmp, "%s-%d.rs" % (self.workload, self.size))
                with open(self.path, "w") as f:
                    f.write(text)
            return self.path


def expected_result(family, n, prop, task):
    """The verdict (checks) or the number of reachable states (listings) that holds by construction."""
    _, _, verdict, states = families.expectation(family, n, prop)
    return states if task else verdict


def workloads(args):
    """(name, task, cases in growing size) of every selected workload."""
    only = set(args.only.split(",")) if args.only else None
    out = []
    for name, family, prop, sizes, task in FAMILY_WORKLOADS:
        if only and name not in only:
            continue
        sizes = [n for n in sizes if not args.max_size or n <= args.max_size]
        if not sizes:
            continue
        cases = [Case(name, n, expected_result(family, n, prop, task), task, family, prop) for n in sizes]
        out.append((name, task, cases))
    for name, file in MODEL_WORKLOADS:
        if only and name not in only:
            continue
        path = os.path.join(args.models, file)
        if os.path.exists(path):
            out.append((name, None, [Case(name, "-", None, path=path)]))
        else:
            print("model %s not found" % path, file=sys.stderr)
    if only:
        unknown = only - {w[0] for w in FAMILY_WORKLOADS} - {w[0] for w in MODEL_WORKLOADS}
        if unknown:
            print("no such workload: %s" % ", ".join(sorted(unknown)), file=sys.stderr)
    return out


class Result:
    """One case of one series: the median of its runs, or the first run that failed."""

    def __init__(self, status, user=0.0, peak_mb=0.0, verdict="", low=None, high=None, encode=None,
                 encode_low=None, encode_high=None, digest="", runs=1):
        self.status, self.user, self.peak_mb, self.verdict = status, user, peak_mb, verdict
        self.low = user if low is None else low
        self.high = user if high is None else high
        self.encode = encode
        self.encode_low = encode if encode_low is None else encode_low
        self.encode_high = encode if encode_high is None else encode_high
        self.digest, self.runs = digest, runs

    def time(self):
        if self.runs > 1:
            return "%.2f s [%.2f-%.2f]" % (self.user, self.low, self.high)
        return "%.2f s" % self.user

    def cell(self):
        if self.status != "ok":
            return "%s (%.1f s)" % (self.status, self.user)
        return "%s, %.0f MB" % (self.time(), self.peak_mb)

    def encoding(self):
        if self.encode is None:
            return ""
        if self.runs > 1:
            return "%.2f s [%.2f-%.2f]" % (self.encode, self.encode_low, self.encode_high)
        return "%.2f s" % self.encode


class OutputReader(threading.Thread):
    """Reads korvane's standard output as it comes: the verdict, the encoding time, and for a listing
    the number of states and successors with a digest of the listing that ignores its order."""

    def __init__(self, fd):
        super().__init__(daemon=True)
        self.fd = fd
        self.verdict, self.encode = "", None
        self.states = self.successors = self.digest = 0

    @staticmethod
    def value(line):
        return int.from_bytes(hashlib.blake2b(line, digest_size=8).digest(), "little")

    def run(self):
        state = b""
        with os.fdopen(self.fd, "rb", buffering=1 << 16) as f:
            for line in f:
                if line.startswith(b"{"):
                    if state:
                        self.successors += 1
                        self.digest += self.value(state + line)
                    else:
                        self.states += 1
                        self.digest += self.value(line)
                elif line.startswith(b"Successors of "):
                    state = line
                    self.states += 1
                    self.digest += self.value(line)
                elif line.startswith(b"Formula "):
                    self.verdict = "holds" if line.rstrip().endswith(b" holds") else "fails"
                elif line.startswith(b"Encoding time: "):
                    self.encode = float(line.split()[2])
        self.digest %= 1 << 64

    def listing(self, task):
        if task == "-t":
            return "%d states, %d successors" % (self.states, self.successors)
        return "%d states" % self.states


def become_subreaper():
    """Orphaned descendants are reparented to this process, so that it can wait for them."""
    import ctypes
    PR_SET_CHILD_SUBREAPER = 36
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def run_one(korvane, options, path, budget, task):
    """Runs `korvane -m OPTIONS PATH` once; user CPU time and peak resident size from its own rusage.

    A process forked from this interpreter would start with the interpreter's
    resident size as its peak, so korvane is started by a small shell that
    exits at once; korvane is then reparented to this process (a subreaper)
    and waited for here."""
    err = tempfile.TemporaryFile()
    argv = [korvane, "-m"] + options.split() + [path]
    out_rd, out_wr = os.pipe()
    rd, wr = os.pipe()
    starter = os.fork()
    if starter == 0:
        try:
            os.close(rd)
            os.close(out_rd)
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
            cpu = int(budget) + 2
            resource.setrlimit(resource.RLIMIT_CPU, (cpu, cpu + 5))
            os.dup2(out_wr, 1)
            os.dup2(err.fileno(), 2)
            os.dup2(wr, 3)
            os.execv("/bin/sh", ["sh", "-c", '"$@" 3>&- & echo $! >&3', "sh"] + argv)
        finally:
            os._exit(127)
    os.close(wr)
    os.close(out_wr)
    reader = OutputReader(out_rd)
    reader.start()
    with os.fdopen(rd) as f:
        pid = int(f.read().strip() or "0")
    os.waitpid(starter, 0)
    if pid <= 0:
        reader.join()
        return Result("error")
    start = time.time()
    killed = False
    while True:
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            break
        if time.time() - start > 2 * budget + 10:
            os.kill(pid, signal.SIGKILL)
            killed = True
            _, status, usage = os.wait4(pid, 0)
            break
        time.sleep(0.01)
    reader.join()
    user = usage.ru_utime
    peak = usage.ru_maxrss / 1024.0
    verdict = reader.listing(task) if task else reader.verdict
    if killed or user > budget or (os.WIFSIGNALED(status) and os.WTERMSIG(status) in (signal.SIGXCPU, signal.SIGKILL)):
        return Result("timeout", user, peak)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0 or not verdict:
        err.seek(0)
        memory = "memory" in err.read().decode(errors="replace").lower()
        return Result("mem" if memory else "error", user, peak)
    return Result("ok", user, peak, verdict, encode=reader.encode, digest="%016x" % reader.digest if task else "")


def combine(runs):
    """The median of a case's runs with its spread; the first failed run if one failed."""
    failed = [r for r in runs if r.status != "ok"]
    if failed:
        return failed[0]
    times = [r.user for r in runs]
    encodes = [r.encode for r in runs if r.encode is not None]
    verdicts = sorted({r.verdict for r in runs})
    digests = sorted({r.digest for r in runs})
    return Result("ok", statistics.median(times), max(r.peak_mb for r in runs), "/".join(verdicts),
                  min(times), max(times), statistics.median(encodes) if encodes else None,
                  min(encodes) if encodes else None, max(encodes) if encodes else None,
                  "/".join(digests), len(runs))


def run_series(builds, options, cases, budget, runs, tmp, log):
    """Results per build for the cases of one workload, stopped at the first failing size."""
    results = {}
    alive = set(builds)
    for case in cases:
        if not alive:
            break
        path = case.file(tmp)
        done = {label: [] for label in builds if label in alive}
        for _ in range(runs):  # the builds' runs interleaved, so that both see the same machine
            for label in list(done):
                if done[label] and done[label][-1].status != "ok":
                    continue
                done[label].append(run_one(builds[label], options, path, budget, case.task))
        for label, got in done.items():
            r = combine(got)
            results[(label, case.size)] = r
            log("%-16s %-5s %-10s %-4s %s %s" % (case.workload, case.size, options, label, r.cell(), r.verdict))
            if r.status != "ok":
                alive.discard(label)
    return results


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--korvane", default=os.path.join(ROOT, "build", "korvane"))
    ap.add_argument("--compare", nargs=2, metavar=("OLD", "NEW"), help="two korvane binaries side by side")
    ap.add_argument("--budget", type=float, default=60.0, help="user CPU seconds per run (default 60)")
    ap.add_argument("--runs", type=int, default=3, help="runs per case; the figure is their median (default 3)")
    ap.add_argument("--sets", default=";".join(DEFAULT_SETS), help="option sets, separated by ';'")
    ap.add_argument("--only", help="comma-separated workload names (--list shows them)")
    ap.add_argument("--max-size", type=int, help="largest family size to run")
    ap.add_argument("--models", default=os.path.join(HERE, "models"), help="folder of the published models")
    ap.add_argument("--out", default=os.path.join(HERE, "results"), help="folder for results.md and results.csv")
    ap.add_argument("--jobs", type=int, default=1, help="series run at the same time (default 1)")
    ap.add_argument("--from-csv", nargs="+", metavar="FILE", help="write the tables from earlier results")
    ap.add_argument("--list", action="store_true", help="list the workloads and their sizes")
    args = ap.parse_args(argv)
    if args.list:
        for name, family, prop, sizes, task in FAMILY_WORKLOADS:
            print("%-16s %s %s%s, N = %s" % (name, family, prop, " " + task if task else "",
                                              " ".join(map(str, sizes))))
        for name, file in MODEL_WORKLOADS:
            print("%-16s %s" % (name, os.path.join(args.models, file)))
        return 0
    if args.from_csv:
        return tables_from_csv(args)

    builds = {"new": args.korvane}
    if args.compare:
        builds = {"old": os.path.abspath(args.compare[0]), "new": os.path.abspath(args.compare[1])}
    for path in builds.values():
        if not os.access(path, os.X_OK):
            ap.error("not an executable: %s" % path)
    if args.runs < 1:
        ap.error("--runs must be at least 1")
    sets = [s.strip() for s in args.sets.split(";") if s.strip()]
    os.makedirs(args.out, exist_ok=True)
    become_subreaper()

    lock = threading.Lock()

    def log(line):
        with lock:
            print(line, flush=True)

    all_results = []  # (workload, cases, {options: {(label, size): Result}})
    with tempfile.TemporaryDirectory() as tmp:
        loads = workloads(args)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = {(name, options): pool.submit(run_series, builds, options, cases, args.budget, args.runs,
                                                    tmp, log)
                       for name, task, cases in loads for options in ([task] if task else sets)}
            for name, task, cases in loads:
                all_results.append((name, cases, {o: futures[(name, o)].result() for o in ([task] if task else sets)}))

    bad = write_tables(args.out, args.budget, builds, sets, all_results)
    print("tables written to %s" % os.path.join(args.out, "results.md"))
    return 1 if bad else 0


def read_csv(paths):
    """The rows of results.csv files, older ones (without spread or encoding columns) included."""
    rows = []
    for path in paths:
        with open(path, newline="") as f:
            rows += list(csv.DictReader(f))
    return rows


def result_of(row):
    def number(key):
        return float(row[key]) if row.get(key) not in (None, "") else None
    user = float(row["user_s"])
    return Result(row["status"], user, float(row["peak_mb"]), row["verdict"], number("user_min_s"),
                  number("user_max_s"), number("encode_s"), number("encode_min_s"), number("encode_max_s"),
                  row.get("digest") or "", int(row.get("runs") or 1))


def tables_from_csv(args):
    """The tables of earlier runs, from their CSV files (rows of later files win)."""
    rows = read_csv(args.from_csv)
    builds, sets, order, cases, per = {}, [], [], {}, {}
    budget = None
    tasks = {w[0]: (w[1], w[2], w[4]) for w in FAMILY_WORKLOADS}
    for row in rows:
        builds.setdefault(row["build"], row["build"])
        name = row["workload"]
        task = tasks.get(name, (None, None, None))[2]
        if not task and row["options"] not in sets:
            sets.append(row["options"])
        if row.get("budget_s"):
            budget = float(row["budget_s"])
        if name not in cases:
            order.append(name)
            cases[name] = []
            per[name] = {}
        size = int(row["size"]) if row["size"].isdigit() else row["size"]
        if size not in [c.size for c in cases[name]]:
            family, prop, _ = tasks.get(name, (None, None, None))
            try:
                expected = expected_result(family, size, prop, task) if family and isinstance(size, int) else None
            except ValueError:  # a size that the family no longer has
                expected = None
            cases[name].append(Case(name, size, expected, task))
        per[name].setdefault(row["options"], {})[(row["build"], size)] = result_of(row)
    all_results = []
    for name in order:
        cases[name].sort(key=lambda c: (isinstance(c.size, str), c.size if isinstance(c.size, int) else 0))
        task = cases[name][0].task
        for o in ([task] if task else sets):
            per[name].setdefault(o, {})
        all_results.append((name, cases[name], per[name]))
    os.makedirs(args.out, exist_ok=True)
    if set(builds) != {"old", "new"}:
        builds = {"new": "new"}
    bad = write_tables(args.out, budget if budget is not None else 60.0, builds, sets, all_results)
    print("tables written to %s" % os.path.join(args.out, "results.md"))
    return 1 if bad else 0


def verdict_problems(case, results):
    """Flags results that differ from the expected one, from each other or between repeated runs."""
    ok = [r for r in results if r.status == "ok"]
    if any("/" in r.verdict or "/" in r.digest for r in ok):
        return "runs differ"
    verdicts = {r.verdict for r in ok}
    if len(verdicts) > 1:
        return "results differ"
    if len({r.digest for r in ok}) > 1:
        return "listings differ"
    if not verdicts or case.expected is None:
        return ""
    if case.task:
        want = "%d states" % case.expected
        if not next(iter(verdicts)).startswith(want + ",") and verdicts != {want}:
            return "expected %s" % want
    elif verdicts != {"holds" if case.expected else "fails"}:
        return "expected %s" % ("holds" if case.expected else "fails")
    return ""


def write_csv(out, budget, builds, all_results):
    with open(os.path.join(out, "results.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["workload", "size", "options", "build", "status", "user_s", "user_min_s", "user_max_s",
                    "peak_mb", "encode_s", "encode_min_s", "encode_max_s", "verdict", "digest", "runs", "budget_s"])

        def sec(v):
            return "" if v is None else "%.3f" % v
        for name, cases, per_set in all_results:
            for case in cases:
                for options in per_set:
                    for label in builds:
                        r = per_set[options].get((label, case.size))
                        if r:
                            w.writerow([name, case.size, options, label, r.status, sec(r.user), sec(r.low),
                                        sec(r.high), "%.1f" % r.peak_mb, sec(r.encode), sec(r.encode_low),
                                        sec(r.encode_high), r.verdict, r.digest, r.runs, "%g" % budget])


def compare_cell(old, new, time_of=lambda r: r.user, text=lambda r: r.time()):
    if old is None and new is None:
        return ""
    if old and new and old.status == "ok" and new.status == "ok":
        a, b = time_of(old), time_of(new)
        ratio = "x%.2f" % (b / a) if b is not None and a and a >= 0.01 else "x-"
        return "%s / %s (%s)" % (text(old), text(new), ratio)
    return "%s / %s" % (old.cell() if old else "-", new.cell() if new else "-")


def grid(builds, sets, rows, title):
    """One table: a row per case, a column per option set, and the verdicts. With sets None, a
    workload runs its own task alone (the listings), shown in a column of its own."""
    compare = len(builds) == 2
    columns = sets if sets is not None else ["time"]
    header = "| workload | size | " + ("" if sets is not None else "task | ")
    md = [header + " | ".join("`%s`" % s if sets is not None else s for s in columns) + " | %s |" % title,
          "|" + "---|" * (len(columns) + 3 + (sets is None))]
    bad = False
    for name, cases, per_set in rows:
        for case in cases:
            cells, results = [], []
            for options in (sets if sets is not None else [case.task]):
                got = {label: per_set.get(options, {}).get((label, case.size)) for label in builds}
                results += [r for r in got.values() if r]
                if compare:
                    cells.append(compare_cell(got["old"], got["new"]))
                else:
                    cells.append(got["new"].cell() if got["new"] else "")
            if not any(cells):
                continue
            if sets is None:
                cells.insert(0, "`%s`" % case.task)
            problem = verdict_problems(case, results)
            bad = bad or bool(problem)
            verdicts = sorted({r.verdict for r in results if r.status == "ok"})
            md.append("| %s | %s | %s | %s |" % (name, case.size, " | ".join(cells),
                                                 "/".join(verdicts) + (" **%s**" % problem if problem else "")))
    return md, bad


def encoding_table(builds, default, all_results):
    compare = len(builds) == 2
    md = ["## Encoding time\n",
          "The encoding time that `-m` reports, with the default option set `%s`, and the whole run's time." % default,
          "",
          "| workload | size | encoding | whole run |",
          "|---|---|---|---|"]
    for name, cases, per_set in all_results:
        if name not in ENCODING_WORKLOADS:
            continue
        for case in cases:
            got = {label: per_set.get(default, {}).get((label, case.size)) for label in builds}
            if not any(got.values()):
                continue
            if compare:
                enc = compare_cell(got["old"], got["new"], lambda r: r.encode, lambda r: r.encoding())
                whole = compare_cell(got["old"], got["new"])
            else:
                r = got["new"]
                enc, whole = (r.encoding(), r.cell()) if r.status == "ok" else ("", r.cell())
            md.append("| %s | %s | %s | %s |" % (name, case.size, enc, whole))
    return md + [""]


def write_tables(out, budget, builds, sets, all_results):
    write_csv(out, budget, builds, all_results)
    checks = [w for w in all_results if not w[1][0].task]
    listings = [w for w in all_results if w[1][0].task]
    md = ["# Benchmark results\n",
          "User CPU time and peak memory of `korvane -m OPTIONS FILE`, budget %g s per run." % budget,
          "A time is the median of the case's runs, with their spread [min-max] when there were several."]
    if len(builds) == 2:
        md.append("Each cell: OLD time / NEW time, and the ratio NEW/OLD of the medians (below 1: NEW is faster).")
    md.append("")
    table, bad = grid(builds, sets, checks, "verdict")
    md += table + [""]
    if listings:
        table, bad_listing = grid(builds, None, listings, "listed")
        md += ["## Listings\n", "State listings (`-s`) and successor listings (`-t`); the output is read, not stored.",
               ""] + table + [""]
        bad = bad or bad_listing
    if any(name in ENCODING_WORKLOADS for name, _, _ in checks) and sets:
        md += encoding_table(builds, sets[0], checks)
    md += summary(builds, sets, checks, budget)
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write("\n".join(md) + "\n")
    return bad


def best_at_largest(cases, per_set, sets, label="new"):
    """(case, result, option set) of the fastest set at the largest size that some set finished."""
    best = None
    for case in cases:
        ok = [(per_set[o][(label, case.size)], o) for o in sets
              if (label, case.size) in per_set.get(o, {}) and per_set[o][(label, case.size)].status == "ok"]
        if ok:
            r, o = min(ok, key=lambda p: p[0].user)
            best = (case, r, o)
    return best


def largest_ok(cases, per_set, options, label="new"):
    """(case, result) of the largest size that one option set finished, or None."""
    own = [(c, per_set.get(options, {}).get((label, c.size))) for c in cases]
    own = [(c, r) for c, r in own if r and r.status == "ok"]
    return own[-1] if own else None


def summary(builds, sets, all_results, budget):
    """Largest size within the budget with the best option set, and the default set beside it."""
    default = sets[0] if sets else ""
    out = ["## Largest size within %g s\n" % budget,
           "Per workload the largest size that some option set finished within the budget, the fastest",
           "option set at that size, and the default option set `%s` at that size (with its time over" % default,
           "the best one) and its own largest size.\n",
           "| workload | size | best option set | time | peak memory | `%s` at that size | ratio | `%s` largest |"
           % (default, default),
           "|---|---|---|---|---|---|---|---|"]
    for name, cases, per_set in all_results:
        best = best_at_largest(cases, per_set, sets)
        if best is None:
            out.append("| %s | none | | | | | | |" % name)
            continue
        case, r, o = best
        d = per_set.get(default, {}).get(("new", case.size))
        dcell = d.cell() if d else "not run"
        ratio = "%.1f" % (d.user / r.user) if d and d.status == "ok" and r.user > 0.005 else ""
        own = largest_ok(cases, per_set, default)
        largest = "%s (%.2f s)" % (own[0].size, own[1].user) if own else "none"
        out.append("| %s | %s | `%s` | %s | %.0f MB | %s | %s | %s |" % (name, case.size, o, r.time(), r.peak_mb,
                                                                       dcell, ratio, largest))
    return out


if __name__ == "__main__":
    sys.exit(main())
