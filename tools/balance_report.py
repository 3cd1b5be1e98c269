#!/usr/bin/env python3
"""Draws the balance report of "ambertrail balance" from its tables.

    balance_report.py RUNS_CSV FIRST_RUNS_CSV REPORT_HTML

Reads the runs table (one row per run) and the first-runs table (the first runs of a new
profile per skill), and writes one HTML page with every picture embedded as a PNG data URI,
so the page stands alone. Drawn off screen (the Agg backend): no display is needed.
Exit codes: 0 written, 2 a table cannot be read, 3 matplotlib is missing.
"""

import base64
import csv
import html
import io
import statistics
import sys

NO_PLOTTING_LIBRARY = 3

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.stderr.write("balance_report.py: matplotlib is missing (Debian: apt-get install python3-matplotlib)\n")
    sys.exit(NO_PLOTTING_LIBRARY)

SET_SECONDS = "seconds_in."
# Distance bands for the causes of death: their edges in metres, the last band open.
BAND_EDGES = [0, 100, 250, 500, 1000, 2000, 4000]


def read_table(path):
    try:
        with open(path, newline="", encoding="utf-8") as f:
            return list(csv.DictReader(f))
    except OSError as error:
        sys.stderr.write(f"balance_report.py: {path}: {error}\n")
        sys.exit(2)


def number(row, column):
    return float(row[column]) if row.get(column) not in (None, "") else 0.0


def by_skill(rows):
    groups = {}
    for row in rows:
        groups.setdefault(row["skill"], []).append(row)
    return dict(sorted(groups.items(), key=lambda item: float(item[0])))


def picture(figure):
    buffer = io.BytesIO()
    figure.tight_layout()
    figure.savefig(buffer, format="png", dpi=80)
    plt.close(figure)
    return "data:image/png;base64," + base64.b64encode(buffer.getvalue()).decode("ascii")


def band_name(index):
    low = BAND_EDGES[index]
    if index + 1 < len(BAND_EDGES):
        return f"{low}-{BAND_EDGES[index + 1]} m"
    return f"{low} m+"


def band_of(distance):
    index = 0
    while index + 1 < len(BAND_EDGES) and distance >= BAND_EDGES[index + 1]:
        index += 1
    return index


def distance_distribution(skills):
    figure, axes = plt.subplots(figsize=(8, 4))
    highest = max(number(r, "distance") for rows in skills.values() for r in rows) or 1.0
    bins = [highest * i / 30 for i in range(31)]
    for skill, rows in skills.items():
        axes.hist([number(r, "distance") for r in rows], bins=bins, histtype="step", linewidth=2, label=f"skill {skill}")
    axes.set_xlabel("distance (m)")
    axes.set_ylabel("runs")
    axes.set_title("Distance reached")
    axes.legend()
    return picture(figure)


def survival_curve(skills):
    figure, axes = plt.subplots(figsize=(8, 4))
    for skill, rows in skills.items():
        distances = sorted(number(r, "distance") for r in rows)
        # A stopped run was still alive at its last metre: it leaves the curve only where
        # the table ends, never as a death.
        deaths = sorted(number(r, "distance") for r in rows if r["ended"] != "stopped")
        xs, ys, alive = [0.0], [1.0], len(distances)
        for d in deaths:
            xs += [d, d]
            ys += [alive / len(distances), (alive - 1) / len(distances)]
            alive -= 1
        xs.append(distances[-1])
        ys.append(alive / len(distances))
        axes.plot(xs, ys, linewidth=2, label=f"skill {skill}")
    axes.set_ylim(0, 1.05)
    axes.set_xlabel("distance (m)")
    axes.set_ylabel("share of runs alive")
    axes.set_title("Survival by distance")
    axes.legend()
    return picture(figure)


def deaths_by_band(skills):
    causes = sorted({r["death"] for rows in skills.values() for r in rows if r["ended"] != "stopped"})
    figure, all_axes = plt.subplots(1, len(skills), figsize=(4 * len(skills), 4), squeeze=False, sharey=True)
    for axes, (skill, rows) in zip(all_axes[0], skills.items()):
        bottoms = [0] * len(BAND_EDGES)
        for cause in causes:
            counts = [0] * len(BAND_EDGES)
            for r in rows:
                if r["ended"] != "stopped" and r["death"] == cause:
                    counts[band_of(number(r, "distance"))] += 1
            axes.bar(range(len(BAND_EDGES)), counts, bottom=bottoms, label=cause)
            bottoms = [b + c for b, c in zip(bottoms, counts)]
        axes.set_xticks(range(len(BAND_EDGES)), [band_name(i) for i in range(len(BAND_EDGES))], rotation=45, ha="right")
        axes.set_title(f"skill {skill}")
        axes.set_ylabel("deaths")
    if causes:
        all_axes[0][-1].legend(fontsize="small")
    figure.suptitle("Causes of death by distance band")
    return picture(figure)


def grouped_bars(skills, columns, per_kilometre, title, ylabel):
    figure, axes = plt.subplots(figsize=(8, 4))
    width = 0.8 / len(columns)
    for c, column in enumerate(columns):
        values = []
        for rows in skills.values():
            total = sum(number(r, column) for r in rows)
            kilometres = sum(number(r, "distance") for r in rows) / 1000.0
            values.append(total / kilometres if per_kilometre and kilometres > 0 else total / len(rows))
        axes.bar([i + c * width for i in range(len(skills))], values, width, label=column)
    axes.set_xticks([i + width * (len(columns) - 1) / 2 for i in range(len(skills))], [f"skill {s}" for s in skills])
    axes.set_ylabel(ylabel)
    axes.set_title(title)
    axes.legend()
    return picture(figure)


def earnings_per_kilometre(skills):
    figure, all_axes = plt.subplots(1, 3, figsize=(12, 4))
    for axes, column in zip(all_axes, ["coins", "gems", "score"]):
        values = []
        for rows in skills.values():
            kilometres = sum(number(r, "distance") for r in rows) / 1000.0
            values.append(sum(number(r, column) for r in rows) / kilometres if kilometres > 0 else 0.0)
        axes.bar([f"skill {s}" for s in skills], values)
        axes.set_title(f"{column} per km")
    return picture(figure)


def time_per_set(skills, set_columns):
    figure, axes = plt.subplots(figsize=(8, 4))
    lefts = [0.0] * len(skills)
    for column in set_columns:
        shares = []
        for rows in skills.values():
            total = sum(number(r, c) for r in rows for c in set_columns) or 1.0
            shares.append(sum(number(r, column) for r in rows) / total)
        axes.barh([f"skill {s}" for s in skills], shares, left=lefts, label=column[len(SET_SECONDS):])
        lefts = [l + s for l, s in zip(lefts, shares)]
    axes.set_xlim(0, 1)
    axes.set_xlabel("share of the time played")
    axes.set_title("Time spent per environment set")
    axes.legend(loc="upper center", bbox_to_anchor=(0.5, -0.18), ncol=max(len(set_columns), 1))
    return picture(figure)


def first_runs_objectives(first_runs):
    figure, axes = plt.subplots(figsize=(8, 4))
    for skill, rows in by_skill(first_runs).items():
        rows = sorted(rows, key=lambda r: int(r["run"]))
        runs = [int(r["run"]) + 1 for r in rows]
        (line,) = axes.plot(runs, [number(r, "objectives_earned") for r in rows], linewidth=2, label=f"skill {skill}: objectives")
        axes.plot(runs, [number(r, "legendary_earned") for r in rows], linestyle="--", color=line.get_color(), label=f"skill {skill}: legendary")
    axes.set_xlabel("runs played by the new profile")
    axes.set_ylabel("objectives completed (total)")
    axes.set_title("What a new profile completes over its first runs")
    axes.legend(fontsize="small", loc="upper left", bbox_to_anchor=(1.01, 1.0))
    return picture(figure)


def summary_table(skills):
    lines = ["<table><tr><th>skill</th><th>runs</th><th>median m</th><th>best m</th><th>stopped</th><th>most common death</th></tr>"]
    for skill, rows in skills.items():
        distances = [number(r, "distance") for r in rows]
        deaths = [r["death"] for r in rows if r["ended"] != "stopped"]
        common = max(set(deaths), key=deaths.count) if deaths else "none"
        stopped = sum(1 for r in rows if r["ended"] == "stopped")
        lines.append(
            f"<tr><td>{html.escape(skill)}</td><td>{len(rows)}</td><td>{statistics.median(distances):.0f}</td>"
            f"<td>{max(distances):.0f}</td><td>{stopped}</td><td>{html.escape(common)}</td></tr>"
        )
    lines.append("</table>")
    return "\n".join(lines)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    runs = read_table(argv[1])
    first_runs = read_table(argv[2])
    sections = []
    if runs:
        skills = by_skill(runs)
        set_columns = [c for c in runs[0].keys() if c.startswith(SET_SECONDS)]
        sets = sorted({r["set"] for r in runs})
        sections.append(("Runs", summary_table(skills)))
        sections += [
            ("Distance reached", distance_distribution(skills)),
            ("Survival", survival_curve(skills)),
            ("Causes of death", deaths_by_band(skills)),
            ("Earnings", earnings_per_kilometre(skills)),
            ("Powers and pickups", grouped_bars(skills, ["powers_used", "pickups"], False, "Powers and pickups used", "per run")),
            ("Time per set", time_per_set(skills, set_columns)),
            (
                "Transitions and balloon rides",
                grouped_bars(skills, ["transitions", "balloon_rides", "balloon_hits"], True, "Set changes and balloon rides", "per km"),
            ),
        ]
        heading = f"{len(runs)} runs starting in {', '.join(sets)}"
    else:
        heading = "no runs"
    if first_runs:
        sections.append(("A new profile's first runs", first_runs_objectives(first_runs)))
    body = []
    for title, content in sections:
        inner = content if content.startswith("<table") else f'<img alt="{html.escape(title)}" src="{content}">'
        body.append(f"<section><h2>{html.escape(title)}</h2>\n{inner}</section>")
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Ambertrail balance report</title>
<style>body{{font-family:sans-serif;max-width:1000px;margin:auto}}img{{max-width:100%}}
table{{border-collapse:collapse}}td,th{{border:1px solid #999;padding:2px 8px;text-align:right}}</style>
</head><body><h1>Ambertrail balance report</h1><p>{html.escape(heading)}</p>
{chr(10).join(body)}
</body></html>
"""
    with open(argv[3], "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
