#!/usr/bin/env python3
"""Writes the performance tables of the top-level README from a benchmark CSV.

    python3 bench/report.py [--csv bench/figures.csv] [--readme README.md] [--print]

The tables go between the README's marker comments
    <!-- performance tables: begin (bench/report.py) -->
    <!-- performance tables: end -->
and replace what was there; --print writes them to standard output instead.
They show Korvane beside NuSMV's recorded figures (bench/nusmv.csv) at the
sizes NuSMV was measured, the largest size of each workload finished within
the budget, and the listing and encoding workloads.
"""
import argparse
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import run  # noqa: E402

BEGIN = "<!-- performance tables: begin (bench/report.py) -->"
END = "<!-- performance tables: end -->"


def load_results(path):
    """{workload: {options: {size: Result}}} of the build "new" (a plain run's only build), the budget,
    the option sets in order and the workloads in order."""
    per, sets, order, budget = {}, [], [], None
    for row in run.read_csv([path]):
        if row["build"] != "new":
            continue
        size = int(row["size"]) if row["size"].isdigit() else row["size"]
        name = row["workload"]
        if name not in per:
            order.append(name)
        per.setdefault(name, {}).setdefault(row["options"], {})[size] = run.result_of(row)
        if row["options"] not in sets and row["options"] not in ("-s", "-t"):
            sets.append(row["options"])
        if row.get("budget_s"):
            budget = float(row["budget_s"])
    return per, sets, order, budget if budget is not None else 60.0


def load_nusmv(path):
    """{(workload, size): {config: (bound, seconds, note)}} in the file's order."""
    out = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            size = int(row["size"]) if row["size"].isdigit() else row["size"]
            out.setdefault((row["workload"], size), {})[row["config"]] = (row["bound"], float(row["user_s"]),
                                                                          row["note"])
    return out


MODEL_TITLES = {"erbb": "ErbB (`erbb.rs`, 6721 reactions)", "lac-operon": "lac operon", "petre": "petre"}


def title(name):
    """mutex-safety -> mutex `safety`; the models by their name."""
    family, _, prop = name.partition("-")
    if prop and family in run.families.FAMILIES:
        return "%s `%s`" % (family, prop)
    return MODEL_TITLES.get(name, name)


def size_text(size):
    return "N=%s" % size if isinstance(size, int) else "-"


def nusmv_text(entry):
    bound, seconds, _ = entry
    return "%s %g s" % (bound, seconds)


def korvane_at(per_set, sets, size):
    """(fastest result, its option set) at one size, and the default set's result."""
    ok = [(per_set[o][size], o) for o in sets if size in per_set.get(o, {}) and per_set[o][size].status == "ok"]
    best = min(ok, key=lambda p: p[0].user) if ok else None
    return best, per_set.get(sets[0], {}).get(size) if sets else None


def missing(results, size, budget):
    """What to say of one option set at a size that it did not finish."""
    r = results.get(size)
    if r is None:
        stopped = any(isinstance(s, int) and isinstance(size, int) and s < size and x.status != "ok"
                      for s, x in results.items())
        return "over %g s" % budget if stopped else "not run"
    return {"timeout": "over %g s" % budget, "mem": "out of memory"}.get(r.status, r.status)


def nusmv_table(per, sets, order, nusmv, budget):
    default = sets[0] if sets else "-c"
    md = ["| workload | size | Korvane, best option set | Korvane `%s` | NuSMV, best of four | NuSMV `-df` |"
          % default,
          "|---|---|---|---|---|---|"]
    rows = sorted((k for k in nusmv if k[0] in per),
                  key=lambda k: (order.index(k[0]), isinstance(k[1], str), k[1] if isinstance(k[1], int) else 0))
    for name, size in rows:
        configs = nusmv[(name, size)]
        per_set = per[name]
        best, d = korvane_at(per_set, sets, size)
        if best:
            best_cell = "%s (`%s`)" % (best[0].time(), best[1])
        else:
            why = [missing(per_set.get(o, {}), size, budget) for o in sets]
            best_cell = next((w for w in why if w.startswith("over")), why[0] if why else "not run")
        default_cell = d.time() if d and d.status == "ok" else missing(per_set.get(default, {}), size, budget)
        plain = nusmv_text(configs["best"]) if "best" in configs else ""
        df = ""
        if "df" in configs:
            df = nusmv_text(configs["df"])
            if "plain" in configs:
                df += " (without: %s)" % nusmv_text(configs["plain"])
        md.append("| %s | %s | %s | %s | %s | %s |" % (title(name), size_text(size), best_cell, default_cell, plain,
                                                       df))
    return md


def largest_table(per, sets, order):
    default = sets[0] if sets else "-c"
    md = ["| workload | largest size | best option set | time | peak memory | `%s` largest | time |" % default,
          "|---|---|---|---|---|---|---|"]
    for name in order:
        per_set = per[name]
        if not any(o in per_set for o in sets):
            continue
        sizes = sorted({s for o in sets for s in per_set.get(o, {})}, key=lambda s: (isinstance(s, str), s))
        best = None
        for size in sizes:
            found, _ = korvane_at(per_set, sets, size)
            if found:
                best = (size, found)
        if best is None:
            md.append("| %s | none | | | | | |" % title(name))
            continue
        size, (r, o) = best
        own = [s for s in sizes if s in per_set.get(default, {}) and per_set[default][s].status == "ok"]
        own_cells = (size_text(own[-1]), per_set[default][own[-1]].time()) if own else ("none", "")
        md.append("| %s | %s | `%s` | %s | %.0f MB | %s | %s |" % (title(name), size_text(size), o, r.time(),
                                                                 r.peak_mb, own_cells[0], own_cells[1]))
    return md


def listing_table(per, order):
    md = ["| workload | task | largest size | time | peak memory | listed |", "|---|---|---|---|---|---|"]
    for name in order:
        for task in ("-s", "-t"):
            done = [(s, r) for s, r in sorted(per[name].get(task, {}).items()) if r.status == "ok"]
            if done:
                size, r = done[-1]
                md.append("| %s | `%s` | %s | %s | %.0f MB | %s |" % (name, task, size_text(size), r.time(), r.peak_mb,
                                                                     r.verdict))
    return md


def encoding_table(per, sets):
    default = sets[0] if sets else "-c"
    md = ["| workload | largest size | encoding | whole run |", "|---|---|---|---|"]
    for name in run.ENCODING_WORKLOADS:
        done = [(s, r) for s, r in sorted(per.get(name, {}).get(default, {}).items())
                if r.status == "ok" and r.encode is not None]
        if done:
            size, r = done[-1]
            md.append("| %s | %s | %s | %s |" % (title(name), size_text(size), r.encoding(), r.cell()))
    return md if len(md) > 2 else []


def tables(csv_path, nusmv_path):
    per, sets, order, budget = load_results(csv_path)
    runs = max([r.runs for w in per.values() for o in w.values() for r in o.values()] or [1])
    what = "the median of %d runs with their spread [min-max]" % runs if runs > 1 else "one run per case"
    md = ["From `%s`: user CPU time, %s," % (os.path.relpath(csv_path, ROOT), what),
          "and peak resident memory; each series stopped at its first run over %g s. NuSMV's figures are" % budget,
          "recorded numbers (`bench/nusmv.csv`, with their source).", ""]
    md += nusmv_table(per, sets, order, load_nusmv(nusmv_path), budget) + [""]
    md += ["Largest size finished within %g s, by the fastest option set, and by the default `%s`:"
           % (budget, sets[0] if sets else "-c"), ""]
    md += largest_table(per, sets, order) + [""]
    listings = listing_table(per, order)
    if len(listings) > 2:
        md += ["State listings (`-s`) and successor listings (`-t`), the largest size within %g s:" % budget, ""]
        md += listings + [""]
    encoding = encoding_table(per, sets)
    if encoding:
        md += ["Encoding time (`-m`) at the largest size within %g s with `%s`:" % (budget, sets[0]), ""]
        md += encoding + [""]
    return "\n".join(md).rstrip("\n") + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--csv", default=os.path.join(HERE, "figures.csv"), help="results of a benchmark run")
    ap.add_argument("--nusmv", default=os.path.join(HERE, "nusmv.csv"), help="NuSMV's recorded figures")
    ap.add_argument("--readme", default=os.path.join(ROOT, "README.md"))
    ap.add_argument("--print", action="store_true", help="write the tables to standard output")
    args = ap.parse_args(argv)
    text = tables(args.csv, args.nusmv)
    if args.print:
        sys.stdout.write(text)
        return 0
    with open(args.readme) as f:
        readme = f.read()
    if readme.count(BEGIN) != 1 or readme.count(END) != 1 or readme.index(BEGIN) > readme.index(END):
        print("%s: needs one pair of marker lines:\n%s\n%s" % (args.readme, BEGIN, END), file=sys.stderr)
        return 1
    head, rest = readme.split(BEGIN)
    _, tail = rest.split(END)
    with open(args.readme, "w") as f:
        f.write(head + BEGIN + "\n" + text + END + tail)
    print("tables written to %s" % args.readme)
    return 0


if __name__ == "__main__":
    sys.exit(main())
