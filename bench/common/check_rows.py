#!/usr/bin/env python3
"""Runs a benchmark program for CI's smoke run and fails it when a row
measured nothing, which its figures alone would not show: a row that
reports zero time (the table prints 0.000 in the row's unit), a row that
says it processed no items or bytes (items_per_second or bytes_per_second
of 0: the benchmark counted the work it meant to do and found none), a row
with no iterations, or a row that reported an error. Each such row is
named. The program's own output passes through unchanged.

  check_rows.py JSON_FILE PROGRAM [ARGS...]

JSON_FILE is where the program writes its rows (--benchmark_out); it is
overwritten on every run. The program's exit status is kept when it fails.
"""
import json
import subprocess
import sys

# The console table prints times below 1 with three decimals.
SHOWN_AS_ZERO = 0.0005


def problems(row):
    if row.get("error_occurred"):
        return ["reported an error: %s" % row.get("error_message", "")]
    found = []
    if row.get("iterations", 0) <= 0:
        found.append("ran no iterations")
    unit = row.get("time_unit", "ns")
    if row.get("real_time", 0.0) < SHOWN_AS_ZERO:
        found.append("reports zero time (%.3f %s an iteration)" % (row.get("real_time", 0.0), unit))
    for counter in ("items_per_second", "bytes_per_second"):
        if counter in row and row[counter] <= 0:
            found.append("did no work (%s is 0)" % counter)
    return found


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out, command = sys.argv[1], sys.argv[2:]
    status = subprocess.call(command + ["--benchmark_out=" + out, "--benchmark_out_format=json"])
    if status != 0:
        return status
    try:
        with open(out, encoding="utf-8") as f:
            rows = json.load(f).get("benchmarks", [])
    except (OSError, ValueError) as e:
        sys.stderr.write("check_rows: no rows read from %s: %s\n" % (out, e))
        return 1
    failed = 0
    for row in rows:
        # Aggregates of repetitions (a spread of 0 among them) are the
        # repetitions' figures again.
        if row.get("run_type") == "aggregate":
            continue
        for problem in problems(row):
            sys.stderr.write("check_rows: %s: row %s %s\n" % (command[0], row.get("name"), problem))
            failed += 1
    if not rows:
        sys.stderr.write("check_rows: %s ran no rows\n" % command[0])
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
