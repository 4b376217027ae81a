#!/usr/bin/env python3
"""Scalable reaction systems for Korvane's benchmarks.

    python3 bench/families.py FAMILY N [--prop NAME] > FILE
    python3 bench/families.py --list
    python3 bench/families.py --check [--korvane PATH]

Families, with N the size:
  mutex    N processes, each out_i -> req_i -> in_i -> out_i around one lock;
           the context entity act_i moves process i. A requesting process
           enters only when the lock is free and it is the only process moved
           in that step, so no two are ever in together.
           Reachable states: 2^(N-1) (N+2).
  counter  N-bit binary counter b0..b(N-1), incremented by the context entity
           inc; a bit keeps its value unless the increment carries into it.
           Reachable states: 2^N, one chain of depth 2^N - 1.
  ring     token ring of N stations: t_i token, w_i waiting, c_i critical;
           req_i makes station i wait, a waiting holder of the token enters,
           leaves after one step and hands the token on, and a holder that
           does not enter passes the token on when the context supplies pass.
           Reachable states: N 2^(N+1).
  chain    N entities a_0..a_(N-1), each producing the next; the initial
           context is {a_0}. Reachable states: N.
  keep     N entities that each keep themselves, all in the one initial
           context. Reachable states: 1.
  random   the stored instances of random/ (seeded random sparse systems, see
           random/README.md); only the stored sizes and properties exist.

Every property comes with the verdict that holds by construction (random ones
have none). --check runs korvane on small instances of the families and
compares the number of states that -s lists with the counts above, and each
property's verdict (with -c and -b -c) with the expected one.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RANDOM_DIR = os.path.join(HERE, "random")


def conj(atoms):
    return atoms[0] if len(atoms) == 1 else "(%s)" % " AND ".join(atoms)


def system(comment, contexts, reactions, initial):
    """The text of one input file without its property section."""
    lines = ["# " + comment]
    if contexts:
        lines.append("context-entities { %s }" % ", ".join(contexts))
    lines.append("reactions {")
    for reactants, inhibitors, products in reactions:
        lines.append("  {{%s},{%s} -> {%s}};" % (",".join(reactants), ",".join(inhibitors), ",".join(products)))
    lines.append("}")
    lines.append("initial-contexts { {%s} }" % ",".join(initial))
    return "\n".join(lines) + "\n"


def mutex(n):
    act = ["act_%d" % i for i in range(1, n + 1)]
    reactions = []
    for i in range(1, n + 1):
        me = "act_%d" % i
        others = [a for a in act if a != me]
        out, req, inside = "out_%d" % i, "req_%d" % i, "in_%d" % i
        reactions.append(([out], [me], [out]))  # idle until moved
        reactions.append(([out, me], [], [req]))
        reactions.append(([req], [me], [req]))  # waits while not moved,
        reactions.append(([req, me, "lock"], [], [req]))  # while the lock is taken,
        for other in others:  # and while another process moves too
            reactions.append(([req, me, other], [], [req]))
        reactions.append(([req, me], ["lock"] + others, [inside, "lock"]))
        reactions.append(([inside], [me], [inside, "lock"]))
        reactions.append(([inside, me], [], [out]))
    return system("mutex, %d processes" % n, act, reactions, ["out_%d" % i for i in range(1, n + 1)])


def mutex_properties(n):
    return {
        "safety": (True, "AG ~(in_1 AND in_2)"),
        "reach": (True, "EF in_1"),
        "both": (False, "EF (in_1 AND in_2)"),
        "ereach-list": (True, "E[{act_1}]F in_1"),
        "areach-list": (True, "A[{act_1}]F in_1"),
        "areach-expr": (False, "A<act_1>F in_1"),
        "until-expr": (True, "E<~act_2>U(~in_2, in_1)"),
        "au-list": (True, "A[{act_1}]U(~in_2, in_1)"),
        "live": (True, "AG (req_1 IMPLIES EF in_1)"),
        "starve": (False, "AG (req_1 IMPLIES AF in_1)"),
    }


def counter(n):
    bits = ["b%d" % i for i in range(n)]
    reactions = []
    for i, bit in enumerate(bits):
        reactions.append(([bit], ["inc"], [bit]))
        for lower in bits[:i]:  # no carry into bit i: it keeps its value
            reactions.append(([bit, "inc"], [lower], [bit]))
        reactions.append((["inc"] + bits[:i], [bit], [bit]))  # the carry sets it
    return system("counter, %d bit%s" % (n, "" if n == 1 else "s"), ["inc"], reactions, [])


def counter_properties(n):
    bits = ["b%d" % i for i in range(n)]
    full = conj(bits)
    zero = conj(["~" + b for b in bits])
    return {
        "full": (True, "EF %s" % full),
        "wrap": (True, "AG (%s IMPLIES AX (%s OR %s))" % (full, full, zero)),
        "zero": (True, "AG EF %s" % zero),
        "afull": (False, "AF %s" % full),
        "afull-list": (True, "A[{inc}]F %s" % full),
        "noinc": (False, "E<~inc>F %s" % full),
        "eg": (True, "EG ~%s" % bits[-1]),
    }


def ring(n):
    reactions = []
    for i in range(n):
        t, w, c, req, nxt = "t_%d" % i, "w_%d" % i, "c_%d" % i, "req_%d" % i, "t_%d" % ((i + 1) % n)
        reactions.append(([req], [c], [w]))
        reactions.append(([w], [t], [w]))  # waits for the token,
        reactions.append(([w, c], [], [w]))  # and across its own critical step
        reactions.append(([w, t], [c], [c, t]))  # enters
        reactions.append(([t], ["pass", c], [t]))
        reactions.append(([t, "pass"], [w, c], [nxt]))
        reactions.append(([c], [], [nxt]))  # leaves, the token moves on
    return system("token ring, %d stations" % n, ["pass"] + ["req_%d" % i for i in range(n)], reactions, ["t_0"])


def ring_properties(n):
    last = n - 1
    return {
        "safety": (True, "AG ~(c_0 AND c_1)"),
        "reach": (True, "EF c_%d" % last),
        "never": (False, "EF (c_0 AND c_1)"),
        "eg": (True, "EG ~c_0"),
        "until": (True, "EU(~c_1, c_%d)" % last),
        "ereach-list": (True, "E[{pass}]F t_%d" % last),
        "au-expr": (True, "A<pass>U(~c_%d, t_%d)" % (last, last)),
        "au": (False, "AU(~c_%d, t_%d)" % (last, last)),
        "live": (True, "AG (w_0 IMPLIES EF c_0)"),
    }


def chain(n):
    reactions = [(["a_%d" % i], [], ["a_%d" % (i + 1)]) for i in range(n - 1)]
    return system("chain of %d entities" % n, [], reactions, ["a_0"])


def keep(n):
    atoms = ["a_%d" % i for i in range(n)]
    return system("%d entities that keep themselves" % n, [], [([a], [], [a]) for a in atoms], atoms)


def random_sizes():
    names = os.listdir(RANDOM_DIR) if os.path.isdir(RANDOM_DIR) else []
    return sorted(int(f[len("random-"):-len(".rs")]) for f in names if f.startswith("random-") and f.endswith(".rs"))


def random_file(n):
    path = os.path.join(RANDOM_DIR, "random-%d.rs" % n)
    if not os.path.exists(path):
        raise ValueError("random: no stored instance of size %d (stored: %s)"
                         % (n, ", ".join(map(str, random_sizes()))))
    return path


def random_properties(n):
    """The properties of random-N.rs, from random/properties (lines "N NAME FORMULA")."""
    random_file(n)
    out = {}
    with open(os.path.join(RANDOM_DIR, "properties")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                size, name, formula = line.split(None, 2)
                if int(size) == n:
                    out[name] = (None, formula.strip())
    return out


def random(n):
    with open(random_file(n)) as f:
        return f.read()


# family: (system text, {property: (verdict by construction, formula)}, reachable states, smallest N)
FAMILIES = {
    "mutex": (mutex, mutex_properties, lambda n: 2 ** (n - 1) * (n + 2), 2),
    "counter": (counter, counter_properties, lambda n: 2 ** n, 1),
    "ring": (ring, ring_properties, lambda n: n * 2 ** (n + 1), 2),
    "chain": (chain, lambda n: {"reach": (True, "EF a_%d" % (n - 1))}, lambda n: n, 2),
    "keep": (keep, lambda n: {"reach": (True, "EF a_0")}, lambda n: 1, 1),
    "random": (random, random_properties, lambda n: None, 1),
}


def expectation(family, n, prop=None):
    """(property name, formula, verdict by construction or None, reachable states or None)."""
    _, props_of, states, smallest = FAMILIES[family]
    if n < smallest:
        raise ValueError("%s needs N >= %d" % (family, smallest))
    props = props_of(n)
    if prop is None:
        prop = next(iter(props))
    if prop not in props:
        raise ValueError("%s %d has no property %s (it has: %s)" % (family, n, prop, ", ".join(props)))
    verdict, formula = props[prop]
    return prop, formula, verdict, states(n)


def generate(family, n, prop=None):
    """(input text, property name, expected verdict or None, reachable-state count or None)."""
    prop, formula, verdict, states = expectation(family, n, prop)
    return FAMILIES[family][0](n) + "rsctl-property { %s }\n" % formula, prop, verdict, states


def properties(family, n):
    """The (name, expected verdict, formula) of every property of one instance."""
    return [(name, e, f) for name, (e, f) in FAMILIES[family][1](n).items()]


def verdict_text(expected):
    return "?" if expected is None else ("holds" if expected else "fails")


def list_families():
    for family in sorted(FAMILIES):
        n = random_sizes()[0] if family == "random" else 4
        print("%s (N=%d shown)" % (family, n))
        for name, expected, formula in properties(family, n):
            print("  %-12s %-6s %s" % (name, verdict_text(expected), formula))


# Sizes checked by --check: small enough that korvane -s lists every state at once. The random
# instances have no count or verdict by construction: there the two checks must agree.
CHECK_SIZES = {"mutex": range(2, 7), "counter": range(1, 9), "ring": range(2, 7), "chain": [2, 3, 10, 40],
               "keep": [1, 2, 30], "random": [10, 16, 20]}


def run_korvane(korvane, args, text):
    with tempfile.NamedTemporaryFile("w", suffix=".rs") as f:
        f.write(text)
        f.flush()
        done = subprocess.run([korvane] + args + [f.name], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True, timeout=120)
    if done.returncode != 0:
        return None, "exit status %d: %s" % (done.returncode, done.stderr.strip())
    return done.stdout, ""


def check(korvane):
    """Compares korvane's state counts and verdicts on small instances with the expected ones."""
    problems = []
    runs = 0
    for family, sizes in CHECK_SIZES.items():
        for n in sizes:
            text, _, _, states = generate(family, n)
            out, error = run_korvane(korvane, ["-s"], text)
            runs += 1
            listed = [line for line in (out or "").splitlines() if line.startswith("{")]
            if error:
                problems.append("%s %d -s: %s" % (family, n, error))
            elif states is not None and (len(listed) != states or len(set(listed)) != len(listed)):
                problems.append("%s %d -s: %d states listed (%d distinct), expected %d"
                                % (family, n, len(listed), len(set(listed)), states))
            for name, expected, _ in properties(family, n):
                verdicts = []
                for options in (["-c"], ["-b", "-c"]):
                    out, error = run_korvane(korvane, options, generate(family, n, name)[0])
                    runs += 1
                    lines = [line for line in (out or "").splitlines() if line.startswith("Formula ")]
                    if error or len(lines) != 1:
                        problems.append("%s %d %s %s: %s" % (family, n, name, " ".join(options),
                                                             error or "%d verdict lines" % len(lines)))
                        continue
                    verdicts.append(lines[0].endswith(" holds"))
                    if expected is not None and verdicts[-1] != expected:
                        problems.append("%s %d %s %s: %s, expected %s" % (family, n, name, " ".join(options),
                                                                        lines[0], verdict_text(expected)))
                if len(set(verdicts)) > 1:
                    problems.append("%s %d %s: -c and -b -c disagree" % (family, n, name))
    for problem in problems:
        print(problem)
    print("%d runs, %d disagreements" % (runs, len(problems)))
    return 1 if problems else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("family", nargs="?", choices=sorted(FAMILIES))
    ap.add_argument("n", nargs="?", type=int)
    ap.add_argument("--prop", help="property name (default: the family's first)")
    ap.add_argument("--list", action="store_true", help="list the families and their properties")
    ap.add_argument("--check", action="store_true", help="check korvane's state counts and verdicts on small sizes")
    ap.add_argument("--korvane", default=os.path.join(os.path.dirname(HERE), "build", "korvane"))
    args = ap.parse_args(argv)
    if args.list:
        list_families()
        return 0
    if args.check:
        return check(args.korvane)
    if args.family is None or args.n is None:
        ap.error("name a family and a size, or give --list or --check")
    try:
        text, _, _, _ = generate(args.family, args.n, args.prop)
    except ValueError as e:
        ap.error(str(e))
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
