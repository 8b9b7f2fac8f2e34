#!/usr/bin/env python3
"""Turns a run of vantrel_cpp_bench (JSON, with repetitions) into the table of
ratios and the data for the plot.

    report.py RUN.json TABLE.txt PLOT.dat

Every figure is the median over the repetitions, in CPU time.  Ratios are
"ours / theirs": below 1 is faster.  The verdict column names every target a
row misses:
  std    real work: more than 1.10x std::string and more than 2 ns per call
         above it; trivial calls: more than 2 ns above it
  heap   the same against std::string made with new (create, copy, substr:
         the work a one-word handle cannot avoid)
  glib   not ahead of GString
  libc   find slower than memmem; a set search more than 1.5x strcspn/strspn
  10x    a set search of 2 or more characters on 4 KiB or more less than 10x
         faster than libstdc++'s own member

The cases named twin_* get a table of their own: the twin vantrel_cpp_try_NAME
(c_try) against its throwing form vantrel_cpp_NAME (c), as c_try's median less
c's in ns; a row misses "try" when the twin is more than 1 ns slower.  Above
that table stands the median of twin_npos/c, an exported call that does
nothing: a row near it costs little more than the call itself.
"""
import json
import sys

TRIVIAL = {"size", "empty", "char_at", "push_back", "npos"}
ALLOWANCE_NS = 2.0
TWIN_PREFIX = "twin_"
TWIN_ALLOWANCE_NS = 1.0


def load(path):
    with open(path) as f:
        run = json.load(f)
    results = {}
    order = []
    # The repetitions ran in random order; the families keep the order in
    # which the benchmarks were registered.
    for b in sorted(run["benchmarks"], key=lambda b: b["family_index"]):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        case, impl, size = name.split("/")
        key = (case, int(size))
        if key not in results:
            results[key] = {}
            order.append(key)
        results[key][impl] = {
            "ns": b["cpu_time"],
            "allocs": b.get("allocs", 0.0),
            "calls": b.get("calls", 1.0),
        }
    return run["context"], order, results


def base(case):
    return case.split(".")[0]


def set_size(case):
    return int(case.split(".")[1]) if "." in case else 0


def is_set_search(case):
    return base(case).startswith("find_") and "." in case


def ratio(a, b):
    return a / b if a is not None and b not in (None, 0) else None


def fmt_ratio(r):
    return "-" if r is None else f"{r:.2f}"


def fmt_ns(v):
    if v is None:
        return "-"
    return f"{v:.3g}" if v < 1000 else f"{v:.0f}"


def verdicts(case, size, row):
    """The targets this row misses, for the package and the C functions."""
    missed = []
    std = row.get("std")
    for impl in ("pkg", "c"):
        ours = row.get(impl)
        if ours is None or std is None:
            continue
        over = (ours["ns"] - std["ns"]) / max(ours["calls"], 1.0)
        if is_set_search(case):
            if set_size(case) >= 2 and size >= 4096 and std["ns"] / ours["ns"] < 10:
                missed.append(f"10x({impl})")
        elif case in TRIVIAL:
            if over > ALLOWANCE_NS:
                missed.append(f"std({impl})")
        elif ours["ns"] / std["ns"] > 1.10 and over > ALLOWANCE_NS:
            missed.append(f"std({impl})")
        heap = row.get("std_heap")
        if heap is not None:
            over_heap = (ours["ns"] - heap["ns"]) / max(ours["calls"], 1.0)
            if ours["ns"] / heap["ns"] > 1.10 and over_heap > ALLOWANCE_NS:
                missed.append(f"heap({impl})")
        libc = row.get("libc")
        if libc is not None:
            limit = 1.0 if not is_set_search(case) else 1.5
            applies = not is_set_search(case) or (set_size(case) >= 2 and size >= 4096)
            if applies and ours["ns"] / libc["ns"] > limit:
                missed.append(f"libc({impl})")
        glib = row.get("glib")
        if glib is not None and ours["ns"] >= glib["ns"]:
            missed.append(f"glib({impl})")
    return missed


def twin_table(order, results):
    """The twins' table and the number of rows that miss their allowance."""
    header = (f"{'case':<22}{'size':>7}{'c ns':>9}{'c_try ns':>10}"
              f"{'try-c ns':>10}{'allocs c/try':>14}  missed")
    lines = []
    empty = results.get((TWIN_PREFIX + "npos", 0), {}).get("c")
    if empty is not None:
        lines.append(f"# an empty exported call (vantrel_cpp_npos): {fmt_ns(empty['ns'])} ns")
    lines.append(f"# twins: c_try's median less c's, at most {TWIN_ALLOWANCE_NS:g} ns")
    lines.append(header)
    lines.append("-" * len(header))
    missed = 0
    for key in order:
        case, size = key
        row = results[key]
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


def main():
    context, all_order, results = load(sys.argv[1])
    order = [key for key in all_order if not key[0].startswith(TWIN_PREFIX)]
    twin_order = [key for key in all_order if key[0].startswith(TWIN_PREFIX)]
    lines = []
    header = (f"{'case':<22}{'size':>7}{'std ns':>9}{'pkg ns':>9}{'c ns':>9}"
              f"{'pkg/std':>9}{'c/std':>7}{'pkg+ns':>9}{'c+ns':>8}"
              f"{'pkg/heap':>9}{'pkg/glib':>9}{'c/glib':>7}{'pkg/libc':>9}{'c/libc':>7}"
              f"{'allocs s/p/c':>14}  missed")
    lines.append(f"# {context.get('date', '')}  {context.get('num_cpus')} CPUs at "
                 f"{context.get('mhz_per_cpu')} MHz, load {context.get('load_avg')}")
    lines.append("# medians of CPU time")
    if order:
        lines.append("# ratios are ours / theirs (below 1 is faster);")
        lines.append("# pkg+ns and c+ns: ns per library call above std::string used directly")
        lines.append(header)
        lines.append("-" * len(header))
    plot = []
    all_missed = 0
    for key in order:
        case, size = key
        row = results[key]
        get = lambda impl: row[impl]["ns"] if impl in row else None
        std, pkg, c = get("std"), get("pkg"), get("c")
        heap, glib, libc = get("std_heap"), get("glib"), get("libc")

        def over(impl):
            if impl not in row or std is None:
                return "-"
            d = (row[impl]["ns"] - std) / max(row[impl]["calls"], 1.0)
            return f"{d:+.1f}" if abs(d) < 100 else f"{d:+.0f}"

        allocs = "/".join(
            "-" if impl not in row else f"{row[impl]['allocs']:.3g}"
            for impl in ("std", "pkg", "c"))
        missed = verdicts(case, size, row)
        all_missed += len(missed)
        lines.append(
            f"{case:<22}{size:>7}{fmt_ns(std):>9}{fmt_ns(pkg):>9}{fmt_ns(c):>9}"
            f"{fmt_ratio(ratio(pkg, std)):>9}{fmt_ratio(ratio(c, std)):>7}"
            f"{over('pkg'):>9}{over('c'):>8}"
            f"{fmt_ratio(ratio(pkg, heap)):>9}{fmt_ratio(ratio(pkg, glib)):>9}"
            f"{fmt_ratio(ratio(c, glib)):>7}{fmt_ratio(ratio(pkg, libc)):>9}"
            f"{fmt_ratio(ratio(c, libc)):>7}{allocs:>14}  "
            f"{' '.join(missed) if missed else 'ok'}")
        plot.append((f"{case}/{size}", ratio(pkg, std), ratio(c, std),
                     ratio(pkg, glib), ratio(pkg, libc)))
    if twin_order:
        twin_lines, twin_missed = twin_table(twin_order, results)
        lines.append("")
        lines.extend(twin_lines)
        all_missed += twin_missed
    lines.append("")
    lines.append(f"# rows: {len(order) + len(twin_order)}; targets missed: {all_missed}")
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(sys.argv[3], "w") as f:
        f.write("# label pkg/std c/std pkg/glib pkg/libc\n")
        for label, *values in plot:
            f.write(label + " " + " ".join("NaN" if v is None else f"{v:.4f}"
                                           for v in values) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
