#!/usr/bin/env python3
"""Kills a saving game at random moments and checks what the next start finds.

The child (`ambertrail save-soak`) folds a small run into the profile and saves, over and
over, printing "saved N" once save N reached the disk. It is killed with SIGKILL after a
seeded random delay, so the moments fall on start-up, loading and every step of the two
file writes. After each kill a fresh process loads the profile (`ambertrail profile
--json`, the game's own start-up) and its games-played count must be the last one the child confirmed, or the one it was saving
when it died: never lower, never a fresh profile, and no save file may have been found
unreadable. The next child then continues from that profile.
"""
import argparse
import collections
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def parse_lines(text):
    # A line cut by the kill has no line feed; only whole lines were flushed on purpose.
    return [line for line in text.split("\n")[:-1] if line]


def read(folder, name):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def check(binary, folder):
    """Starts the game's own profile report on the folder: a full load, as the next start does."""
    out = subprocess.run([binary, "profile", "--data-dir", folder, "--json"],
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise AssertionError(f"profile --json failed ({out.returncode}): {out.stderr}")
    lines = parse_lines(out.stdout)
    if not lines:
        raise AssertionError(f"profile --json printed {out.stdout!r}")
    return int(json.loads(lines[-1])["lifetime"]["gamesPlayed"])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay-ms", type=float, default=250.0)
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()

    schedule = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="ambertrail_kill_")
    outcomes = collections.Counter()
    failures = []
    started = time.monotonic()
    profile_games = 0  # what the files hold, as the last check loaded it
    try:
        for kill in range(1, args.kills + 1):
            delay = schedule.uniform(0.0, args.max_delay_ms) / 1000.0
            child = subprocess.Popen([args.binary, "save-soak", "--data-dir", folder],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            time.sleep(delay)
            child.send_signal(signal.SIGKILL)
            stdout, stderr = child.communicate(timeout=60)
            if child.returncode != -signal.SIGKILL:
                failures.append(f"kill {kill}: the child ended by itself ({child.returncode}): {stderr.strip()}")
                break
            lines = parse_lines(stdout)
            loaded = [int(l.split()[1]) for l in lines if l.startswith("loaded ")]
            saved = [int(l.split()[1]) for l in lines if l.startswith("saved ")]
            if loaded and loaded[0] != profile_games:
                failures.append(f"kill {kill}: the child loaded {loaded[0]} games, the files held {profile_games}")
            confirmed = saved[-1] if saved else profile_games
            in_flight = any(name.endswith(".tmp") for name in os.listdir(folder))
            copies_differ = read(folder, "stats.sav") != read(folder, "android_settings.qix")

            games = check(args.binary, folder)
            unreadable = [n for n in os.listdir(folder) if ".unreadable-" in n]
            if unreadable:
                failures.append(f"kill {kill}: save files were found unreadable: {unreadable}")
                break
            if games == confirmed:
                outcomes["last confirmed save"] += 1
            elif games == confirmed + 1:
                outcomes["save in flight already complete"] += 1
            else:
                failures.append(f"kill {kill} after {delay * 1000:.1f} ms: loaded {games} games, "
                                f"the child had confirmed {confirmed}")
                break
            if not saved:
                outcomes["killed before its first save"] += 1
            if copies_differ:
                outcomes["primary and backup differed (killed between the two writes)"] += 1
            if in_flight:
                outcomes["temporary file left by the kill"] += 1
            profile_games = games
    finally:
        elapsed = time.monotonic() - started
        print(f"kill_test: {args.kills} kills planned, seed {args.seed}, {elapsed:.1f} s, "
              f"{profile_games} games saved in the end")
        for name, count in sorted(outcomes.items()):
            print(f"kill_test:   {name}: {count}")
        if args.keep:
            print(f"kill_test: data folder kept at {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print(f"kill_test: FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
