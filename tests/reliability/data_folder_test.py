#!/usr/bin/env python3
"""The data folder as the command line meets it, through the real binary.

- An empty, file or uncreatable --data-dir is refused before anything is played: one line
  on stderr, a failing exit code, nothing written (the working folder included).
- SIGTERM and SIGINT end the game cleanly: the runs played so far are printed and, with
  --data-dir, saved; without it the scratch data folder is removed.
- A start removes the scratch folders left by processes that no longer exist.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

failures = []
checks = 0


def expect(condition, message):
    global checks
    checks += 1
    if not condition:
        failures.append(message)
        print(f"data_folder_test: FAIL {message}", file=sys.stderr)


def snapshot(folder):
    files = {}
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder)] = None if os.path.isdir(path) else open(path, "rb").read()
    return files


def refused_folders(binary, work):
    a_file = os.path.join(work, "a-file")
    with open(a_file, "w") as f:
        f.write("not a folder")
    cwd = os.path.join(work, "cwd")
    os.mkdir(cwd)
    cases = [
        (["--headless", "--data-dir", ""], "empty"),
        (["profile", "--data-dir", ""], "empty"),
        (["--headless", "--data-dir", a_file], "not a folder"),
        (["profile", "--data-dir", a_file], "not a folder"),
        (["--headless", "--data-dir", os.path.join(a_file, "below")], "cannot be created"),
        (["--headless", "--data-dir", "/proc/ambertrail-data"], "cannot be created"),
    ]
    for args, said in cases:
        out = subprocess.run([binary] + args + (["--max-distance", "20"] if args[0] == "--headless" else []),
                             cwd=cwd, capture_output=True, text=True, timeout=120)
        lines = [l for l in out.stderr.split("\n") if l.startswith("ambertrail: ")]
        expect(out.returncode != 0, f"{args}: exit code {out.returncode}")
        expect(len(lines) == 1 and said in lines[0], f"{args}: stderr {out.stderr!r}")
        expect(out.stdout == "", f"{args}: played anyway: {out.stdout!r}")
        expect(os.listdir(cwd) == [], f"{args}: wrote into the working folder: {os.listdir(cwd)}")
    expect(open(a_file).read() == "not a folder", "the file given as --data-dir was changed")


def run_lines(stdout):
    lines = [json.loads(l) for l in stdout.split("\n") if l.strip()]
    return [l for l in lines if "summary" not in l], [l for l in lines if "summary" in l]


def stop_with_signal(binary, work, pid_max):
    tmp = os.path.join(work, "tmp")
    os.mkdir(tmp)
    env = dict(os.environ, TMPDIR=tmp)
    # A scratch folder whose process cannot exist (its id is above the system's largest).
    stale = os.path.join(tmp, f"ambertrail-scratch-{pid_max + 1}-0")
    os.mkdir(stale)
    with open(os.path.join(stale, "stats.sav"), "w") as f:
        f.write("left by a dead process")

    for sig, data_dir in ((signal.SIGTERM, None), (signal.SIGINT, os.path.join(work, "profile"))):
        args = [binary, "--headless", "--runs", "100000", "--json", "--max-distance", "150"]
        if data_dir:
            args += ["--data-dir", data_dir]
        child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        time.sleep(4.0)
        expect(child.poll() is None, f"{sig.name}: the child ended before the signal")
        child.send_signal(sig)
        stdout, stderr = child.communicate(timeout=120)
        name = sig.name
        expect(child.returncode == 128 + sig, f"{name}: exit code {child.returncode}: {stderr[-500:]}")
        runs, summary = run_lines(stdout)
        expect(len(summary) == 1, f"{name}: no summary line: {stdout[-300:]!r}")
        expect(len(runs) >= 1, f"{name}: no run was printed")
        left = [n for n in os.listdir(tmp) if n.startswith("ambertrail-scratch-")]
        expect(left == [], f"{name}: scratch folders left: {left}")
        if data_dir:
            out = subprocess.run([binary, "profile", "--data-dir", data_dir, "--json"],
                                 capture_output=True, text=True, timeout=120)
            expect(out.returncode == 0, f"profile after {name}: {out.returncode} {out.stderr[-300:]}")
            games = json.loads(out.stdout.strip().split("\n")[-1])["lifetime"]["gamesPlayed"]
            expect(games == len(runs), f"{name}: {len(runs)} runs printed, {games} saved")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", required=True)
    args = parser.parse_args()
    with open("/proc/sys/kernel/pid_max") as f:
        pid_max = int(f.read())
    work = tempfile.mkdtemp(prefix="ambertrail_data_folder_")
    try:
        refused_folders(args.binary, work)
        stop_with_signal(args.binary, work, pid_max)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
