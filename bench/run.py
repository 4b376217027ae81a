#!/usr/bin/env python3
"""Korvane's benchmark runner.

    python3 bench/run.py [--korvane PATH] [--budget S] [--only W,W] [--sets "-c;-x -c"] [--out DIR]
    python3 bench/run.py --compare OLD NEW [same options]
    python3 bench/run.py --from-csv FILE [FILE...] [--out DIR]

Generates the reference workloads at growing sizes (the scalable families with
families.py, and the real models), runs `korvane -c -m OPTIONS FILE` with each
option set and records the user CPU time, the peak memory and the verdict of
every run. A series (one workload, one option set) stops at the first run that
takes longer than the budget, fails or runs out of memory. The results go to
DIR/results.md and DIR/results.csv, with a summary: per workload the largest
size finished within the budget by the best option set, and the default
option set's figures beside it.

With --compare, both builds run every case, and the table shows the time of
each and the ratio NEW/OLD (below 1: NEW is faster). --jobs runs that many
series at once (faster, but the runs then share the machine); --from-csv
writes the tables again from the CSV files of earlier runs.

The verdict of every run is checked against the one that holds by
construction (where the family knows it) and against the other runs of the
same case; a disagreement is flagged in the table and makes the exit status 1.
"""
import argparse
import concurrent.futures
import csv
import os
import resource
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED = os.path.join(os.path.dirname(ROOT), "shared")

DEFAULT_SETS = ["-c", "-b -c", "-x -c", "-z -c", "-x -z -c"]

# (name, family, property, sizes); the sizes grow until a run exceeds the budget.
FAMILY_WORKLOADS = [
    ("mutex-safety", "mutex", "safety", [4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512]),
    ("mutex-reach", "mutex", "reach", [4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512]),
    ("counter-full", "counter", "full", [6, 8, 10, 12, 14, 16, 18, 20, 22, 24]),
    ("ring-safety", "ring", "safety", [8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512]),
    ("ring-au-expr", "ring", "au-expr", [8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 320, 384, 512]),
    ("random-inv", "random", "inv", [10, 16, 20, 24, 32, 40, 48, 56, 64, 80, 96, 128]),
    ("random-reach", "random", "reach", [10, 16, 20, 24, 32, 40, 48, 56, 64, 80, 96, 128]),
]
# (name, file under the models folder)
MODEL_WORKLOADS = [
    ("lac-operon", "lac-operon.rs"),
    ("petre", "petre.rs"),
    ("erbb", "erbb.rs"),
]
MEMORY_LIMIT = 8 << 30  # a run above this is stopped and reported as out of memory


def find_families(path):
    for candidate in [path, os.path.join(SHARED, "bench", "families.py")]:
        if candidate and os.path.exists(candidate):
            sys.path.insert(0, os.path.dirname(os.path.abspath(candidate)))
            import families  # noqa: E402
            return families
    return None


class Case:
    def __init__(self, workload, size, path, expected):
        self.workload, self.size, self.path, self.expected = workload, size, path, expected


def workloads(args, families, tmp):
    """Per workload, the list of its cases in growing size."""
    only = set(args.only.split(",")) if args.only else None
    out = []
    if families is None:
        print("families.py not found: only the real models are run", file=sys.stderr)
    else:
        for name, family, prop, sizes in FAMILY_WORKLOADS:
            if only and name not in only:
                continue
            cases = []
            for n in sizes:
                if args.max_size and n > args.max_size:
                    break
                text, _, _, expected = families.generate(family, n, prop)
                path = os.path.join(tmp, "%s-%d.rs" % (name, n))
                with open(path, "w") as f:
                    f.write(text)
                cases.append(Case(name, n, path, expected))
            out.append((name, cases))
    for name, file in MODEL_WORKLOADS:
        if only and name not in only:
            continue
        path = os.path.join(args.models, file)
        if os.path.exists(path):
            out.append((name, [Case(name, "-", path, None)]))
        else:
            print("model %s not found" % path, file=sys.stderr)
    return out


class Result:
    def __init__(self, status, user=0.0, peak_mb=0.0, verdict=""):
        self.status, self.user, self.peak_mb, self.verdict = status, user, peak_mb, verdict

    def cell(self):
        if self.status != "ok":
            return "%s (%.1f s)" % (self.status, self.user)
        return "%.2f s, %.0f MB" % (self.user, self.peak_mb)


def become_subreaper():
    """Orphaned descendants are reparented to this process, so that it can wait for them."""
    import ctypes
    PR_SET_CHILD_SUBREAPER = 36
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def run_one(korvane, options, path, budget):
    """Runs korvane once; user CPU time and peak resident size from its own rusage.

    A process forked from this interpreter would start with the interpreter's
    resident size as its peak, so korvane is started by a small shell that
    exits at once; korvane is then reparented to this process (a subreaper)
    and waited for here."""
    out, err = tempfile.TemporaryFile(), tempfile.TemporaryFile()
    argv = [korvane, "-c", "-m"] + options.split() + [path]
    rd, wr = os.pipe()
    starter = os.fork()
    if starter == 0:
        try:
            os.close(rd)
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
            cpu = int(budget) + 2
            resource.setrlimit(resource.RLIMIT_CPU, (cpu, cpu + 5))
            os.dup2(out.fileno(), 1)
            os.dup2(err.fileno(), 2)
            os.dup2(wr, 3)
            os.execv("/bin/sh", ["sh", "-c", '"$@" 3>&- & echo $! >&3', "sh"] + argv)
        finally:
            os._exit(127)
    os.close(wr)
    with os.fdopen(rd) as f:
        pid = int(f.read().strip() or "0")
    os.waitpid(starter, 0)
    if pid <= 0:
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
    out.seek(0)
    text = out.read().decode(errors="replace")
    user = usage.ru_utime
    peak = usage.ru_maxrss / 1024.0
    verdict = ""
    for line in text.splitlines():
        if line.startswith("Formula "):
            verdict = "holds" if line.endswith(" holds") else "fails"
    if killed or user > budget or (os.WIFSIGNALED(status) and os.WTERMSIG(status) in (signal.SIGXCPU, signal.SIGKILL)):
        return Result("timeout", user, peak)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0 or not verdict:
        err.seek(0)
        memory = "memory" in err.read().decode(errors="replace").lower()
        return Result("mem" if memory else "error", user, peak)
    return Result("ok", user, peak, verdict)


def run_series(builds, options, cases, budget, log):
    """Results per build for the cases of one workload, stopped at the first failing size."""
    results = {}
    alive = set(builds)
    for case in cases:
        if not alive:
            break
        for label in builds:
            if label not in alive:
                continue
            r = run_one(builds[label], options, case.path, budget)
            results[(label, case.size)] = r
            log("%-14s %-5s %-10s %-6s %s %s" % (case.workload, case.size, options, label, r.cell(), r.verdict))
            if r.status != "ok":
                alive.discard(label)
    return results


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--korvane", default=os.path.join(ROOT, "build", "korvane"))
    ap.add_argument("--compare", nargs=2, metavar=("OLD", "NEW"), help="two korvane binaries side by side")
    ap.add_argument("--budget", type=float, default=60.0, help="user CPU seconds per run (default 60)")
    ap.add_argument("--sets", default=";".join(DEFAULT_SETS), help="option sets, separated by ';'")
    ap.add_argument("--only", help="comma-separated workload names")
    ap.add_argument("--max-size", type=int, help="largest family size to run")
    ap.add_argument("--families", help="path of families.py (default: ../shared/bench/families.py)")
    ap.add_argument("--models", default=os.path.join(SHARED, "models"), help="folder of the real models")
    ap.add_argument("--out", default=os.path.join(HERE, "results"), help="folder for results.md and results.csv")
    ap.add_argument("--jobs", type=int, default=1, help="series run at the same time (default 1)")
    ap.add_argument("--from-csv", nargs="+", metavar="FILE", help="write the tables from earlier results")
    args = ap.parse_args(argv)
    if args.from_csv:
        return tables_from_csv(args)

    builds = {"new": args.korvane}
    if args.compare:
        builds = {"old": os.path.abspath(args.compare[0]), "new": os.path.abspath(args.compare[1])}
    for path in builds.values():
        if not os.access(path, os.X_OK):
            ap.error("not an executable: %s" % path)
    sets = [s.strip() for s in args.sets.split(";") if s.strip()]
    families = find_families(args.families)
    os.makedirs(args.out, exist_ok=True)
    become_subreaper()

    def log(line):
        print(line, flush=True)

    all_results = []  # (workload, cases, {options: {(label, size): Result}})
    with tempfile.TemporaryDirectory() as tmp:
        loads = workloads(args, families, tmp)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = {(name, options): pool.submit(run_series, builds, options, cases, args.budget, log)
                       for name, cases in loads for options in sets}
            for name, cases in loads:
                all_results.append((name, cases, {o: futures[(name, o)].result() for o in sets}))

    bad = write_tables(args, builds, sets, all_results)
    print("tables written to %s" % os.path.join(args.out, "results.md"))
    return 1 if bad else 0


def tables_from_csv(args):
    """The tables of earlier runs, from their CSV files (rows of later files win)."""
    rows = []
    for path in args.from_csv:
        with open(path, newline="") as f:
            rows += list(csv.DictReader(f))
    builds = {}
    sets, order, cases, per = [], [], {}, {}
    for row in rows:
        builds.setdefault(row["build"], row["build"])
        if row["options"] not in sets:
            sets.append(row["options"])
        name = row["workload"]
        if name not in cases:
            order.append(name)
            cases[name] = []
            per[name] = {}
        size = int(row["size"]) if row["size"].isdigit() else row["size"]
        if size not in [c.size for c in cases[name]]:
            cases[name].append(Case(name, size, "", None))
        r = Result(row["status"], float(row["user_s"]), float(row["peak_mb"]), row["verdict"])
        per[name].setdefault(row["options"], {})[(row["build"], size)] = r
    families = find_families(args.families)
    all_results = []
    for name in order:
        known = [w for w in FAMILY_WORKLOADS if w[0] == name]
        for c in cases[name]:
            if known and families is not None and isinstance(c.size, int):
                c.expected = families.generate(known[0][1], c.size, known[0][2])[3]
        cases[name].sort(key=lambda c: (isinstance(c.size, str), c.size if isinstance(c.size, int) else 0))
        for o in sets:
            per[name].setdefault(o, {})
        all_results.append((name, cases[name], per[name]))
    os.makedirs(args.out, exist_ok=True)
    if set(builds) != {"old", "new"}:
        builds = {"new": "new"}
    bad = write_tables(args, builds, sets, all_results)
    print("tables written to %s" % os.path.join(args.out, "results.md"))
    return 1 if bad else 0


def verdict_problems(case, results):
    """Flags verdicts that differ from the expected one or from each other."""
    verdicts = {r.verdict for r in results if r.status == "ok"}
    if len(verdicts) > 1:
        return "verdicts differ"
    if verdicts and case.expected is not None and verdicts != {"holds" if case.expected else "fails"}:
        return "expected %s" % ("holds" if case.expected else "fails")
    return ""


def write_tables(args, builds, sets, all_results):
    compare = len(builds) == 2
    md = []
    bad = False
    with open(os.path.join(args.out, "results.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["workload", "size", "options", "build", "status", "user_s", "peak_mb", "verdict"])
        for name, cases, per_set in all_results:
            for case in cases:
                for options in sets:
                    for label in builds:
                        r = per_set[options].get((label, case.size))
                        if r:
                            w.writerow([name, case.size, options, label, r.status, "%.3f" % r.user,
                                        "%.1f" % r.peak_mb, r.verdict])

    md.append("# Benchmark results\n")
    md.append("User CPU time and peak memory of `korvane -c -m OPTIONS`, budget %g s per run." % args.budget)
    if compare:
        md.append("Each cell: OLD time / NEW time, and the ratio NEW/OLD (below 1: NEW is faster).")
    md.append("")
    header = "| workload | size | " + " | ".join("`%s`" % s for s in sets) + " | verdict |"
    md.append(header)
    md.append("|" + "---|" * (len(sets) + 3))
    for name, cases, per_set in all_results:
        for case in cases:
            cells, results = [], []
            for options in sets:
                got = {label: per_set[options].get((label, case.size)) for label in builds}
                results += [r for r in got.values() if r]
                if compare:
                    old, new = got["old"], got["new"]
                    if old is None and new is None:
                        cells.append("")
                    elif old and new and old.status == "ok" and new.status == "ok":
                        ratio = new.user / old.user if old.user > 0 else float("nan")
                        cells.append("%.2f / %.2f s (x%.2f)" % (old.user, new.user, ratio))
                    else:
                        cells.append("%s / %s" % (old.cell() if old else "-", new.cell() if new else "-"))
                else:
                    r = got["new"]
                    cells.append(r.cell() if r else "")
            if not any(cells):
                continue
            problem = verdict_problems(case, results)
            bad = bad or bool(problem)
            verdicts = sorted({r.verdict for r in results if r.status == "ok"})
            md.append("| %s | %s | %s | %s |" % (name, case.size, " | ".join(cells),
                                                 "/".join(verdicts) + (" **%s**" % problem if problem else "")))
    md.append("")
    md += summary(builds, sets, all_results, args.budget)
    with open(os.path.join(args.out, "results.md"), "w") as f:
        f.write("\n".join(md) + "\n")
    return bad


def summary(builds, sets, all_results, budget):
    """Largest size within the budget with the best option set, and the default set beside it."""
    label = "new"
    default = sets[0]
    out = ["## Largest size within %g s\n" % budget,
           "Per workload the largest size that some option set finished within the budget, the fastest",
           "option set at that size, and the default option set `%s` at that size (with its time over" % default,
           "the best one) and its own largest size.\n",
           "| workload | size | best option set | time | peak memory | `%s` at that size | ratio | `%s` largest |"
           % (default, default),
           "|---|---|---|---|---|---|---|---|"]
    for name, cases, per_set in all_results:
        best = None
        for case in cases:
            ok = [(per_set[o][(label, case.size)], o) for o in sets
                  if (label, case.size) in per_set[o] and per_set[o][(label, case.size)].status == "ok"]
            if ok:
                r, o = min(ok, key=lambda p: p[0].user)
                best = (case, r, o)
        if best is None:
            out.append("| %s | none | | | | | | |" % name)
            continue
        case, r, o = best
        d = per_set[default].get((label, case.size))
        dcell = d.cell() if d else "not run"
        ratio = "%.1f" % (d.user / r.user) if d and d.status == "ok" and r.user > 0.005 else ""
        own = [c for c in cases if (label, c.size) in per_set[default] and per_set[default][(label, c.size)].status == "ok"]
        largest = "%s (%.2f s)" % (own[-1].size, per_set[default][(label, own[-1].size)].user) if own else "none"
        out.append("| %s | %s | `%s` | %.2f s | %.0f MB | %s | %s | %s |" % (name, case.size, o, r.user, r.peak_mb,
                                                                        dcell, ratio, largest))
    return out


if __name__ == "__main__":
    sys.exit(main())
