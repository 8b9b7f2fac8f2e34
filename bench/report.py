#!/usr/bin/env python3
"""Turns a run of vantrel_cpp_bench (JSON, with repetitions) into the table of
verdicts and the data for the plot.

    report.py RUN.json [RUN.json ...] TABLE.txt PLOT.dat TITLES.txt [LABEL]

Every figure is the median over the interleaved repetitions, in CPU time.
Given several runs (passes: separate processes, so each lays out its code
and its strings afresh), a figure is the median of the passes' medians, and
each row is judged on every pass too: the missed column then ends in
"k/N", the number of the N passes in which the row missed a target, so a
miss that every pass shows stands apart from one that the state of a run
made (a row judged ok on the medians but missed in some passes shows
"ok k/N").
Ratios are "ours / theirs": below 1 is faster; ours is the package (pkg) and
the C functions (c), each judged.  The floor is the row call_floor/empty: an
empty exported function of a shared library built like this one, the least
any call into the library costs.  The table has a section per family, and
the missed column names every target a row misses:

  call-bound (npos, size, empty, char_at)
    floor  more than 1.10x the floor
  create/copy, modify, compare
    std    above both 1.10x std::string and std::string plus the floor for
           each library call the row makes
    heap   the same against std::string made with new (create, copy, substr:
           the work a one-word handle cannot avoid)
    glib   not ahead of GString
  find, reverse_find (best: the better of std::string's member and memmem;
  a reverse_find row's memmem is the find row's on the unmirrored input)
    best   from 256 B, more than 1.00x best; below, more than 1.10x best
           plus the floor
    fwd    reverse_find only: more than 1.25x the library's own find on the
           unmirrored input (the find row's c)
  set searches (peers: std::string's member and strcspn/strspn for the
  forward searches, the member and the library's forward search on the
  unmirrored texts, fwd, for the backward ones)
    std, libc, fwd   from 64 B, more than 1.00x that peer; below, more than
           that peer's time plus the floor plus 3 ns
  find, reverse_find and the forward set searches show libc_h too, and find
  std_h, judging nothing by them: memmem or strcspn/strspn (libc_h) and
  std::string::find (std_h) behind one exported call that takes a C record
  and reads the string it refers to, what a search through a one-word
  handle costs when its body is glibc's or std::string's (a reverse_find
  row's libc_h is the find row's, as its memmem).

Ratios are judged as printed, to two places.  Under each section stands its
worst row: of all the checks above on pkg and c, the one whose ratio lies
furthest above (or nearest below) the ratio it allows; a limit in ns is
shown as the ratio it allows on that row.

The cases named twin_* get a table of their own: the twin vantrel_cpp_try_NAME
(c_try) against its throwing form vantrel_cpp_NAME (c), as c_try's median less
c's in ns; a row misses "try" when the twin is more than 1 ns slower.

PLOT.dat holds one block per family (TITLES.txt names them, in order): per
size, the median, lowest and highest ratio to the family's yardstick, over
the family's rows, of the package, the C functions, std::string, the best
other peer (memmem, strcspn/strspn, fwd, GString or std::string made with
new) and the floor.
"""
import json
import statistics
import sys

CALL_BOUND = {"npos", "size", "empty", "char_at"}
SET_SEARCHES = {"find_first_of", "find_first_not_of", "find_last_of",
                "find_last_not_of"}
FORWARD_OF = {"find_last_of": "find_first_of",
              "find_last_not_of": "find_first_not_of"}
FLOOR_ROW = ("call_floor", 0)
TWIN_PREFIX = "twin_"
TWIN_ALLOWANCE_NS = 1.0
OURS = ("pkg", "c")
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    with open(path) as f:
        run = json.load(f)
    results = {}
    order = []
    # The repetitions ran in random order; the families keep the order in
    # which the benchmarks were registered.
    for b in sorted(run["benchmarks"], key=lambda b: b["family_index"]):
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        case, impl, size = b["run_name"].split("/")
        key = (case, int(size))
        if key not in results:
            results[key] = {}
            order.append(key)
        results[key][impl] = {
            "ns": b["cpu_time"] * UNIT_NS[b.get("time_unit", "ns")],
            "allocs": b.get("allocs", 0.0),
            "calls": b.get("calls", 1.0),
        }
    return run["context"], order, results


def combine(runs):
    """One run's figures from several: per row and implementation, the
    median of the runs' medians, over the rows that every run holds."""
    context, order, _ = runs[0]
    combined = {}
    for key in order:
        if not all(key in results for _, _, results in runs):
            continue
        combined[key] = {}
        for impl, first in runs[0][2][key].items():
            times = [results[key][impl]["ns"] for _, _, results in runs
                     if impl in results[key]]
            combined[key][impl] = dict(first, ns=statistics.median(times))
    return context, [key for key in order if key in combined], combined


def family_of(case):
    head = case.split(".")[0]
    if case in ("create", "copy", "substr"):
        return "create/copy"
    if case in CALL_BOUND:
        return "call-bound"
    if case.startswith("append") or case in ("push_back", "insert_erase", "replace"):
        return "modify"
    if head == "find" and "." in case:
        return "find"
    if head == "reverse_find":
        return "reverse_find"
    if head in SET_SEARCHES:
        return "set-searches"
    if case.startswith("compare_") or case.startswith("eq_"):
        return "compare"
    return None


FAMILIES = ["create/copy", "call-bound", "modify", "find", "reverse_find",
            "set-searches", "compare"]


def row_values(case, size, results, floor):
    """The row's times by implementation, with the yardsticks it borrows from
    the forward case of the same input, and its calls per iteration."""
    row = results[(case, size)]
    values = {impl: v["ns"] for impl, v in row.items()}
    head, _, rest = case.partition(".")
    forward = None
    if head == "reverse_find":
        forward = results.get(("find." + rest, size), {})
        for peer in ("libc", "libc_h"):
            if peer in forward:
                values[peer] = forward[peer]["ns"]
        if "c" in forward:
            values["fwd"] = forward["c"]["ns"]
    elif head in FORWARD_OF:
        forward = results.get((FORWARD_OF[head] + "." + rest, size), {})
        if "c" in forward:
            values["fwd"] = forward["c"]["ns"]
    if floor is not None:
        values["floor"] = floor
    calls = {impl: v["calls"] for impl, v in row.items()}
    return values, calls


def rounded(r):
    return round(r, 2)


def judge(family, case, size, v, calls):
    """The targets the row misses, and its check nearest to missing or
    furthest past it, as (ratio, limit, yardstick, impl): the ratio to that
    yardstick and the highest ratio the target allows it."""
    checks = []
    floor = v.get("floor")
    head = case.split(".")[0]

    def by_ratio(impl, against, limit):
        r = v[impl] / v[against]
        checks.append((r, limit, against, impl, rounded(r) > limit))

    def by_time(impl, against, allowed):
        checks.append((v[impl] / v[against], allowed / v[against], against,
                       impl, v[impl] > allowed))

    for impl in OURS:
        if impl not in v:
            continue
        ours = v[impl]
        if family == "call-bound":
            if floor is not None:
                by_ratio(impl, "floor", 1.10)
        elif family in ("find", "reverse_find"):
            if "best" in v:
                if size >= 256:
                    by_ratio(impl, "best", 1.00)
                elif floor is not None:
                    by_time(impl, "best", 1.10 * v["best"] + floor)
            if family == "reverse_find" and "fwd" in v:
                by_ratio(impl, "fwd", 1.25)
        elif family == "set-searches":
            peers = ("std", "fwd") if head in FORWARD_OF else ("std", "libc")
            for p in peers:
                if p not in v:
                    continue
                if size >= 64:
                    by_ratio(impl, p, 1.00)
                elif floor is not None:
                    by_time(impl, p, v[p] + floor + 3.0)
        else:
            made = max(calls.get(impl, 1.0), 1.0)
            allowance = made * floor if floor is not None else 0.0
            for p in ("std", "std_heap"):
                if p in v:
                    by_time(impl, p, max(1.10 * v[p], v[p] + allowance))
            if "glib" in v:
                r = ours / v["glib"]
                checks.append((r, 1.0, "glib", impl, ours >= v["glib"]))
    missed = [f"{SHORT.get(against, against)}({impl})"
              for _, _, against, impl, miss in checks if miss]
    worst = max(checks, key=lambda c: c[0] / c[1], default=None)
    return missed, worst and worst[:4]


def fmt_worst(worst, case, size, missed):
    ratio, limit, against, impl = worst
    return (f"{ratio:.2f}x {SHORT.get(against, against)} (allowed {limit:.2f}x) "
            f"{case}/{impl}/{size}{'  missed' if missed else ''}")


# The columns of each family's section: times, then ratios (num, den).
COLUMNS = {
    "call-bound": (["std", "glib", "pkg", "c"], [("pkg", "floor"), ("c", "floor")]),
    "create/copy": (["std", "std_heap", "glib", "pkg", "c"],
                    [("pkg", "std"), ("c", "std"), ("pkg", "std_heap"),
                     ("c", "std_heap"), ("pkg", "glib"), ("c", "glib")]),
    "modify": (["std", "glib", "pkg", "c"],
               [("pkg", "std"), ("c", "std"), ("pkg", "glib"), ("c", "glib")]),
    "compare": (["std", "glib", "pkg", "c"],
                [("pkg", "std"), ("c", "std"), ("pkg", "glib"), ("c", "glib")]),
    "find": (["std", "std_h", "libc", "libc_h", "pkg", "c"],
             [("c", "std"), ("c", "std_h"), ("c", "libc"), ("c", "libc_h"),
              ("pkg", "best"), ("c", "best")]),
    "reverse_find": (["std", "libc", "libc_h", "fwd", "pkg", "c"],
                     [("c", "std"), ("c", "libc_h"), ("pkg", "best"),
                      ("c", "best"), ("c", "fwd")]),
    "set-searches": (["std", "libc", "libc_h", "fwd", "pkg", "c"],
                     [("pkg", "std"), ("c", "std"), ("c", "libc"),
                      ("c", "libc_h"), ("c", "fwd")]),
}
SHORT = {"std_heap": "heap"}
PLOT_LINES = ("pkg", "c", "std", "peer", "floor")


def yardstick(family, case, v):
    """What the family's targets measure a row against: the floor, the
    better of the search peers, or std::string."""
    if family == "call-bound":
        return v.get("floor")
    if family in ("find", "reverse_find"):
        peers = ("std", "libc")
    elif family == "set-searches":
        peers = ("std", "fwd") if case.split(".")[0] in FORWARD_OF else ("std", "libc")
    else:
        peers = ("std",)
    present = [v[p] for p in peers if p in v]
    return min(present) if present else None


def fmt_ratio(r):
    return "-" if r is None else f"{r:.2f}"


def fmt_ns(v):
    if v is None:
        return "-"
    return f"{v:.3g}" if v < 1000 else f"{v:.0f}"


def floor_of(results):
    return results.get(FLOOR_ROW, {}).get("empty", {}).get("ns")


def judged(family, case, size, results, floor):
    """The row's figures, with the best of the search peers, and the targets
    it misses on them."""
    v, calls = row_values(case, size, results, floor)
    best = min((v[p] for p in ("std", "libc") if p in v), default=None)
    if best is not None:
        v["best"] = best
    return v, judge(family, case, size, v, calls)


def section(family, keys, results, floor, plot, passes):
    impls, ratios = COLUMNS[family]
    width = max(22, max(len(case) for case, _ in keys) + 1)
    header = (f"{'case':<{width}}{'size':>9}"
              + "".join(f"{SHORT.get(i, i) + ' ns':>10}" for i in impls)
              + "".join(f"{SHORT.get(n, n) + '/' + SHORT.get(d, d):>10}"
                        for n, d in ratios)
              + "  missed")
    lines = [f"## {family}", header, "-" * len(header)]
    worst, missed_rows, missed_total = None, 0, 0
    points = {}
    steady = 0
    for case, size in keys:
        v, (missed, row_worst) = judged(family, case, size, results, floor)
        tally = ""
        if len(passes) > 1:
            k = sum(bool(judged(family, case, size, r, floor_of(r))[1][0])
                    for r in passes)
            steady += bool(missed) and k == len(passes)
            if missed or k:
                tally = f" {k}/{len(passes)}"
        missed_total += len(missed)
        missed_rows += bool(missed)
        if row_worst and (worst is None or
                          row_worst[0] / row_worst[1] > worst[0][0] / worst[0][1]):
            worst = (row_worst, case, size, bool(missed))

        def r(n, d):
            return v[n] / v[d] if n in v and d in v and v[d] else None

        lines.append(
            f"{case:<{width}}{size:>9}"
            + "".join(f"{fmt_ns(v.get(i)):>10}" for i in impls)
            + "".join(f"{fmt_ratio(r(n, d)):>10}" for n, d in ratios)
            + f"  {' '.join(missed) if missed else 'ok'}{tally}")
        yard = yardstick(family, case, v)
        if size > 0 and yard:
            at = points.setdefault(size, {k: [] for k in PLOT_LINES})
            # A reverse_find row's fwd is the library itself, not a peer.
            others = ("libc",) if family == "reverse_find" else (
                "libc", "fwd", "glib", "std_heap")
            peers = [v[p] for p in others if p in v]
            if peers:
                v["peer"] = min(peers)
            for line in PLOT_LINES:
                if line in v:
                    at[line].append(v[line] / yard)
    if worst:
        lines.append(f"# worst: {fmt_worst(*worst)}")
    lines.append(f"# rows missing a target: {missed_rows} of {len(keys)}"
                 + (f"; in every one of the {len(passes)} passes: {steady}"
                    if len(passes) > 1 else ""))
    plot.append((family, points))
    return lines, missed_total, worst, (missed_rows, steady)


def twin_table(order, results):
    """The twins' table and the number of rows that miss their allowance."""
    header = (f"{'case':<22}{'size':>7}{'c ns':>9}{'c_try ns':>10}"
              f"{'try-c ns':>10}{'allocs c/try':>14}  missed")
    lines = ["## twins",
             f"# c_try's median less c's, at most {TWIN_ALLOWANCE_NS:g} ns",
             header, "-" * len(header)]
    missed = 0
    for case, size in order:
        row = results[(case, size)]
        c, twin = row.get("c"), row.get("c_try")
        if c is None or twin is None:
            verdict, over = "incomplete", "-"
        else:
            d = twin["ns"] - c["ns"]
            over = f"{d:+.2f}"
            verdict = "try" if d > TWIN_ALLOWANCE_NS else "ok"
            missed += verdict != "ok"
        allocs = "/".join("-" if impl not in row else f"{row[impl]['allocs']:.3g}"
                          for impl in ("c", "c_try"))
        lines.append(
            f"{case[len(TWIN_PREFIX):]:<22}{size:>7}"
            f"{fmt_ns(c and c['ns']):>9}{fmt_ns(twin and twin['ns']):>10}"
            f"{over:>10}{allocs:>14}  {verdict}")
    return lines, missed


def spread(values):
    if not values:
        return ("NaN", "NaN", "NaN")
    return tuple(f"{x:.5g}" for x in (statistics.median(values), min(values),
                                     max(values)))


def main():
    args = sys.argv[1:]
    run_paths = []
    while args and args[0].endswith(".json"):
        run_paths.append(args.pop(0))
    if not run_paths or len(args) < 3:
        sys.exit(__doc__)
    table_path, plot_path, titles_path = args[:3]
    label = args[3] if len(args) > 3 else ""
    runs = [load(path) for path in run_paths]
    context, order, results = combine(runs) if len(runs) > 1 else runs[0]
    passes = [r for _, _, r in runs]
    floor = floor_of(results)
    lines = [f"# {context.get('date', '')}  {context.get('num_cpus')} CPUs at "
             f"{context.get('mhz_per_cpu')} MHz, load {context.get('load_avg')}"
             + (f"; {label}" if label else ""),
             "# medians of CPU time over interleaved repetitions; ratios are "
             "ours / theirs (below 1 is faster)"
             + (f"; {len(runs)} passes, each figure the median of the passes' "
                "medians, k/N the passes in which a row missed"
                if len(runs) > 1 else "")]
    if floor is not None:
        lines.append(f"# the floor (call_floor/empty, an exported call that only returns): "
                     f"{fmt_ns(floor)} ns")
    else:
        lines.append("# no call_floor row in this run: the targets that use "
                     "the floor are not judged")
    by_family = {f: [] for f in FAMILIES}
    twins = []
    for key in order:
        if key[0].startswith(TWIN_PREFIX):
            twins.append(key)
        elif family_of(key[0]) is not None:
            by_family[family_of(key[0])].append(key)
    plot, summary = [], []
    all_missed = all_rows_missed = all_steady = 0
    rows = len(twins)
    for family in FAMILIES:
        keys = by_family[family]
        if not keys:
            continue
        rows += len(keys)
        section_lines, missed, worst, (rows_missed, rows_steady) = section(
            family, keys, results, floor, plot, passes)
        all_rows_missed += rows_missed
        all_steady += rows_steady
        lines.append("")
        lines.extend(section_lines)
        all_missed += missed
        if worst:
            summary.append(f"#   {family:<13} {fmt_worst(*worst)}")
    if twins:
        twin_lines, twin_missed = twin_table(twins, results)
        lines.append("")
        lines.extend(twin_lines)
        all_missed += twin_missed
    lines.append("")
    lines.append("# the worst row of each family: its ratio to the yardstick "
                 "nearest to missing or furthest past, and the ratio allowed")
    lines.extend(summary)
    lines.append(f"# rows: {rows}; targets missed: {all_missed}"
                 + (f"; rows missing a target: {all_rows_missed}, in every "
                    f"one of the {len(runs)} passes: {all_steady}"
                    if len(runs) > 1 else ""))
    with open(table_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(plot_path, "w") as f:
        for family, points in plot:
            f.write(f"# {family}: size, then the median, lowest and highest "
                    "ratio to the yardstick of pkg, c, std, the best other "
                    "peer and the floor\n")
            for size in sorted(points):
                at = points[size]
                cols = [str(size)]
                for line in PLOT_LINES:
                    cols.extend(spread(at[line]))
                f.write(" ".join(cols) + "\n")
            f.write("\n\n")
    with open(titles_path, "w") as f:
        f.write(" ".join(family for family, _ in plot) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
