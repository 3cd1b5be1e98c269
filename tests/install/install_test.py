#!/usr/bin/env python3
"""Installs the build into a scratch prefix and plays the installed game headless.

Every case runs from a folder outside the prefix and the source tree, with HOME and the data
folder pointed into scratch, and must play a real run (pieces placed, metres covered):
  1. <prefix>/bin/ambertrail as installed;
  2. the same after the whole prefix was moved, so nothing of the install path is kept;
  3. a copy of the binary alone, pointed at the installed resources by AMBERTRAIL_RESOURCES;
  4. the same copy pointed there by --resources.
A copy of the binary alone with no pointer must not play a normal run. The balance command of
that copy, pointed by --resources, plays through its worker processes and finds its report
script among the installed resources.
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

RUN = ["--headless", "--seed", "7", "--runs", "1", "--max-distance", "400", "--frames", "6000", "--json"]


def play(binary, cwd, scratch, extra_args=(), extra_env=None):
    env = {k: v for k, v in os.environ.items() if k != "AMBERTRAIL_RESOURCES"}
    env.update(HOME=str(scratch / "home"), XDG_DATA_HOME=str(scratch / "xdg"), TMPDIR=str(scratch / "tmp"))
    env.update(extra_env or {})
    for folder in ("home", "xdg", "tmp"):
        (scratch / folder).mkdir(exist_ok=True)
    done = subprocess.run([str(binary), *RUN, *extra_args], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=240)
    runs = []
    for line in done.stdout.splitlines():
        try:
            record = json.loads(line)
        except json.JSONDecodeError:
            continue
        if isinstance(record, dict) and "run" in record:
            runs.append(record)
    return done, runs


def scratch_env(scratch, extra_env=None):
    env = {k: v for k, v in os.environ.items() if k != "AMBERTRAIL_RESOURCES"}
    env.update(HOME=str(scratch / "home"), XDG_DATA_HOME=str(scratch / "xdg"), TMPDIR=str(scratch / "tmp"))
    env.update(extra_env or {})
    return env


def balance_problem(binary, cwd, scratch, resources):
    out = scratch / "balance"
    done = subprocess.run([str(binary), "--resources", resources, "balance", "--runs", "1", "--skills", "1", "--sets", "fh",
                           "--first-runs", "0", "--max-distance", "40", "--out", str(out)],
                          cwd=cwd, env=scratch_env(scratch), capture_output=True, text=True, timeout=240)
    rows = (out / "runs.csv").read_text().splitlines() if (out / "runs.csv").exists() else []
    if len(rows) != 2:
        return f"exit {done.returncode}, {len(rows)} lines in runs.csv: {done.stderr[-2000:]}"
    drawn = done.returncode == 0 and (out / "report.html").exists()
    # Without matplotlib the tables stand and the message says so; a script not found is a fault.
    no_plotting = done.returncode == 3 and "matplotlib" in done.stderr
    return None if drawn or no_plotting else f"exit {done.returncode}: {done.stderr[-2000:]}"


def played_a_run(done, runs):
    return done.returncode == 0 and len(runs) == 1 and runs[0].get("pieces", 0) > 0 and runs[0].get("distance", 0) > 50


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    args = parser.parse_args()

    failures = []
    with tempfile.TemporaryDirectory(prefix="ambertrail_install_") as scratch_name:
        scratch = pathlib.Path(scratch_name)
        prefix = scratch / "prefix"
        installed = subprocess.run([args.cmake, "--install", args.build_dir, "--prefix", str(prefix)],
                                   capture_output=True, text=True)
        if installed.returncode != 0:
            print(installed.stdout, installed.stderr)
            print("install_test: cmake --install failed")
            return 1
        for expected in ("bin/ambertrail", "share/ambertrail/data/settings.txt",
                         "share/ambertrail/data/QIXGameData", "share/ambertrail/generated/Prefabs",
                         "share/ambertrail/tools/balance_report.py"):
            if not (prefix / expected).exists():
                failures.append(f"the install lacks {expected}")
        elsewhere = scratch / "elsewhere"
        elsewhere.mkdir()

        moved = scratch / "moved"
        loose = scratch / "loose"
        loose.mkdir()
        results = [("installed", play(prefix / "bin/ambertrail", elsewhere, scratch))]
        prefix.rename(moved)
        results.append(("moved prefix", play(moved / "bin/ambertrail", elsewhere, scratch)))
        shutil.copy2(moved / "bin/ambertrail", loose / "ambertrail")
        resources = str(moved / "share/ambertrail")
        results.append(("AMBERTRAIL_RESOURCES", play(loose / "ambertrail", elsewhere, scratch,
                                                     extra_env={"AMBERTRAIL_RESOURCES": resources})))
        results.append(("--resources", play(loose / "ambertrail", elsewhere, scratch,
                                            extra_args=["--resources", resources])))
        for title, (done, runs) in results:
            verdict = "ok" if played_a_run(done, runs) else "FAILED"
            print(f"install_test: {verdict}: {title}: exit {done.returncode}, {runs[0] if runs else 'no run line'}")
            if verdict != "ok":
                failures.append(f"{title} did not play a run")
                print(done.stderr[-3000:])

        problem = balance_problem(loose / "ambertrail", elsewhere, scratch, resources)
        print(f"install_test: {'FAILED' if problem else 'ok'}: balance with --resources{': ' + problem if problem else ''}")
        if problem:
            failures.append("the balance command of a binary pointed at the installed resources did not play or draw")

        done, runs = play(loose / "ambertrail", elsewhere, scratch)
        if played_a_run(done, runs):
            failures.append("a lone binary with no resources played as if it had them (a path into the build is compiled in)")
        print(f"install_test: lone binary without resources: exit {done.returncode}, {runs[0] if runs else 'no run line'}")

    for failure in failures:
        print(f"install_test: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
