#!/usr/bin/env python3
"""Balance report: the autoplay bot plays the campaign headless for several seeds, this script
reads each game's log and draws what the content does to a sensible player over the runs.

For every seed one game plays RUNS runs in a fresh save folder (at most --jobs games at once).
From the log it takes, per run: the level, the money claimed, the frames it took, the crates
bought in the workshop before it and what they cost, the gun the workshop set up with its
damage, fire rate and range, the guns unlocked, the guns the runner carried at the end, the
bonus rows it passed and whether it reached the prize. It then draws, mean over the seeds with
the min-max band:

    balance-money.png   money claimed per run against the crate price, the money left unspent
    balance-guns.png    guns unlocked and the gun in use, by run
    balance-stats.png   the gun's damage, fire rate and range by run, and how far crates took
                        each from the gun's base value to its maximum
    balance-levels.png  per level: runs finished, prize reached, bonus rows passed, money, time

and prints the figures behind them. Exit code 0 when every game played every run.

    scripts/balance.py [--runs N] [--seeds S ...] [--out DIR] [--name PREFIX] [--game PATH]
                       [--assets DIR] [--jobs J] [--keep-logs DIR]
"""
import argparse
import collections
import concurrent.futures
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import numpy as np
except ImportError as missing:
    sys.exit(f"balance: {missing}: the plots need matplotlib and numpy for Python 3; on Debian install them "
             f"with: apt-get install python3-matplotlib")

STARTS = re.compile(r"autoplay: run (\d+) starts")
WORKSHOP = re.compile(r"autoplay: workshop before run (\d+): gun (\S+);.*; money (-?\d+)$")
BOUGHT = re.compile(r"autoplay: bought crate Lv\.(\d+) for (\S+)")
CLAIMED = re.compile(r"autoplay: run (\d+) \((\w+)\) claimed (-?\d+) after (\d+) frames")
OUTCOME = re.compile(r"autoplay: run (\d+) gun (\S+) set up at damage ([\d.]+), fire rate ([\d.]+), range ([\d.]+); "
                     r"ended with (\d+) guns?, (\d+) of (\d+) bonus rows passed, (the prize reached|short of the prize)")
UNLOCKED = re.compile(r"autoplay: unlocked gun (\S+):")
PICKED = re.compile(r"autoplay: picked gun (\S+)")
STUCK = re.compile(r"autoplay: run (\d+) \((\w+)\) did not finish")
ERROR = re.compile(r"\[(error|critical)\] (.*)")
MONEY_SUFFIX = {"K": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}


def money_of(text):
    """A price as the buy button shows it: "Free", "370", "12.34K"."""
    if text.lower() == "free":
        return 0.0
    scale = MONEY_SUFFIX.get(text[-1:].upper(), 1.0)
    return float(text[:-1] if scale != 1.0 else text) * scale


def next_price(buys):
    """The crate price after `buys` purchases, by the game's rule: the first crate is free, then
    100 plus 2.7 per earlier purchase (single precision, halves to even). Checked against the
    prices the log shows."""
    if buys == 0:
        return 0
    product = float(np.float32(buys - 1) * np.float32(2.7))
    return int(np.rint(np.float32(product))) + 100


class Run:
    def __init__(self, number):
        self.number = number
        self.level = None
        self.reward = None
        self.frames = None
        self.buys = 0            # crates bought in the workshop before this run
        self.spent = 0.0
        self.price_after = None   # crate price when START was pressed
        self.money_at_start = None  # balance left unspent when START was pressed
        self.crate_level = None   # level of the last crate bought so far
        self.gun = None
        self.damage = self.fire_rate = self.range = None
        self.guns_carried = None
        self.rows_passed = self.rows = None
        self.prize = None
        self.unlocked = []
        self.unlocked_total = None  # guns owned at the end of this run, the pistol included
        self.finished = False


def parse(lines, seed):
    """The runs of one game's log, in order, and the problems found reading it."""
    runs = {}
    problems = []
    buys_total = 0
    unlocked_total = 1
    crate_level = 1
    won = set()
    visit = collections.Counter()   # buys of the visit in progress
    visit_spent = [0.0]

    def run(number):
        return runs.setdefault(number, Run(number))

    for line in lines:
        line = line.rstrip("\n")
        if m := BOUGHT.search(line):
            level, price = int(m.group(1)), money_of(m.group(2))
            expected = next_price(buys_total)
            if abs(price - expected) > max(1.0, 0.01 * expected):
                problems.append(f"seed {seed}: crate {buys_total + 1} cost {m.group(2)}, the price rule gives "
                                f"{expected}")
            buys_total += 1
            crate_level = level
            visit["buys"] += 1
            visit_spent[0] += price
        elif m := WORKSHOP.search(line):
            r = run(int(m.group(1)))
            r.money_at_start = int(m.group(3))
            r.gun = m.group(2)
            r.buys = visit["buys"]
            r.spent = visit_spent[0]
            r.price_after = next_price(buys_total)
            r.crate_level = crate_level
            visit.clear()
            visit_spent[0] = 0.0
        elif m := CLAIMED.search(line):
            r = run(int(m.group(1)))
            r.level, r.reward, r.frames = m.group(2), int(m.group(3)), int(m.group(4))
            r.finished = True
            r.unlocked_total = unlocked_total
        elif m := OUTCOME.search(line):
            r = run(int(m.group(1)))
            r.gun = m.group(2)
            r.damage, r.fire_rate, r.range = float(m.group(3)), float(m.group(4)), float(m.group(5))
            r.guns_carried = int(m.group(6))
            r.rows_passed, r.rows = int(m.group(7)), int(m.group(8))
            r.prize = m.group(9) == "the prize reached"
        elif m := UNLOCKED.search(line):
            # A gun is won once per game; the bot may read the same unlock screen twice.
            if m.group(1) not in won:
                won.add(m.group(1))
                run(max(runs) if runs else 1).unlocked.append(m.group(1))
                unlocked_total += 1
        elif m := STUCK.search(line):
            r = run(int(m.group(1)))
            r.level = m.group(2)
            problems.append(f"seed {seed}: run {r.number} ({r.level}) did not finish")
        elif m := ERROR.search(line):
            problems.append(f"seed {seed}: logged {m.group(1)}: {m.group(2)}")
    ordered = [runs[n] for n in sorted(runs)]
    for r in ordered:
        if r.finished and r.damage is None:
            problems.append(f"seed {seed}: run {r.number} has no line with its gun and bonus rows "
                            f"(a game built before that line was logged?)")
    return ordered, problems


def play(game, runs, seed, assets, log_dir):
    """One seeded game in a fresh save folder; returns (seed, log lines, exit code, seconds)."""
    data_dir = tempfile.mkdtemp(prefix=f"tallowgate-balance-{seed}-")
    command = [game, "--headless", "--autoplay", "--runs", str(runs), "--seed", str(seed), "--data-dir", data_dir]
    if assets:
        command += ["--assets", assets]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    began = time.monotonic()
    lines = []
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True,
                               errors="replace")
    step = max(1, runs // 4)
    for line in process.stdout:
        lines.append(line)
        if m := CLAIMED.search(line):
            done = int(m.group(1))
            if done % step == 0 or done == runs:
                print(f"balance: seed {seed}: {done}/{runs} runs ({time.monotonic() - began:.0f} s)", flush=True)
    code = process.wait()
    if log_dir:
        with open(os.path.join(log_dir, f"seed-{seed}.log"), "w", encoding="utf-8") as log:
            log.writelines(lines)
    shutil.rmtree(data_dir, ignore_errors=True)
    return seed, lines, code, time.monotonic() - began


def read_logs(paths):
    """Logs kept from an earlier report (seed-S.log), instead of playing again."""
    games = []
    for path in paths:
        m = re.search(r"seed-(\d+)\.log$", path)
        seed = int(m.group(1)) if m else len(games) + 1
        with open(path, encoding="utf-8", errors="replace") as log:
            games.append((seed, log.readlines(), 0, 0.0))
    return games


def read_guns(assets):
    """Gun name -> (id, base and max of damage, fire rate, range) from the gun table."""
    guns = {}
    path = os.path.join(assets, "GameData", "Guns.csv")
    try:
        with open(path, encoding="utf-8") as table:
            for row in csv.DictReader(table):
                guns[row["Name"]] = {
                    "id": int(row["Id"]),
                    "damage": (float(row["BaseDamage"]), float(row["MaxBaseDamage"])),
                    "fire rate": (float(row["BaseFireRate"]), float(row["MaxBaseFireRate"])),
                    "range": (float(row["BaseRange"]), float(row["MaxBaseRange"])),
                }
    except (OSError, KeyError, ValueError) as bad:
        sys.exit(f"balance: {path}: cannot read the gun table ({bad})")
    return guns


def series(games, runs, value):
    """A RUNS x seeds array of value(run) (NaN where a seed has no such run or no value)."""
    table = np.full((runs, len(games)), np.nan)
    for column, game_runs in enumerate(games):
        for r in game_runs:
            if 1 <= r.number <= runs:
                v = value(r)
                if v is not None:
                    table[r.number - 1, column] = v
    return table


def band(axis, x, table, label, color, style="-"):
    with np.errstate(all="ignore"):
        mean = np.nanmean(table, axis=1)
        low = np.nanmin(table, axis=1)
        high = np.nanmax(table, axis=1)
    axis.plot(x, mean, style, color=color, label=label, linewidth=1.8)
    if table.shape[1] > 1:
        axis.fill_between(x, low, high, color=color, alpha=0.18, linewidth=0)
    return mean


def level_order(name):
    m = re.match(r"([A-Za-z]+)(\d+)$", name)
    return (m.group(1) != "Level", m.group(1), int(m.group(2))) if m else (True, name, 0)


def draw_money(games, runs, seeds, path):
    x = np.arange(1, runs + 1)
    reward = series(games, runs, lambda r: r.reward)
    price = series(games, runs, lambda r: r.price_after)
    unspent = series(games, runs, lambda r: r.money_at_start)
    buys = series(games, runs, lambda r: r.buys)
    crates_per_run = reward / np.where(price > 0, price, np.nan)

    figure, (top, middle, bottom) = plt.subplots(3, 1, figsize=(10, 11), sharex=True,
                                                 gridspec_kw={"height_ratios": [3, 2, 2]})
    band(top, x, reward, "money claimed in the run", "tab:green")
    band(top, x, price, "crate price when the run starts", "tab:red")
    band(top, x, unspent, "money left unspent when the run starts", "tab:blue", "--")
    top.set_ylabel("money (coins)")
    top.set_title(f"Money per run against the crate price (mean of {seeds} seeds, band: min to max)")
    top.legend(loc="upper left")
    top.grid(alpha=0.3)

    band(middle, x, crates_per_run, "crates one run's money buys (claimed / price)", "tab:purple")
    band(middle, x, buys, "crates bought in the workshop before the run", "tab:orange", "--")
    middle.set_ylabel("crates")
    middle.legend(loc="upper right")
    middle.grid(alpha=0.3)

    crate = series(games, runs, lambda r: r.crate_level)
    band(bottom, x, crate, "level of the crates the shop sells", "tab:brown")
    bottom.set_ylabel("crate level")
    bottom.set_xlabel("run number")
    bottom.legend(loc="upper left")
    bottom.grid(alpha=0.3)
    annotate_levels(top, games, runs)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


def annotate_levels(axis, games, runs):
    """The level of each run along the top, when every seed played the same one."""
    names = []
    for n in range(1, runs + 1):
        played = {r.level for g in games for r in g if r.number == n and r.level}
        names.append(played.pop() if len(played) == 1 else "·")
    every = max(1, runs // 60)
    secondary = axis.secondary_xaxis("top")
    secondary.set_xticks(range(1, runs + 1, every))
    secondary.set_xticklabels([short(names[n - 1]) for n in range(1, runs + 1, every)], fontsize=6, rotation=90)
    secondary.set_xlabel("level of the run (L: regular, C: challenge; ·: the seeds differ)", fontsize=8)


def short(level):
    m = re.match(r"(Level|Challenge)(\d+)$", level)
    return f"{'L' if m.group(1) == 'Level' else 'C'}{int(m.group(2))}" if m else level


def draw_guns(games, runs, seeds, guns, path):
    x = np.arange(1, runs + 1)
    owned = series(games, runs, lambda r: r.unlocked_total)
    in_use = series(games, runs, lambda r: guns[r.gun]["id"] if r.gun in guns else None)
    carried = series(games, runs, lambda r: r.guns_carried)
    figure, (top, bottom) = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    band(top, x, owned, "guns unlocked (the pistol included)", "tab:blue")
    band(top, x, in_use, "id of the gun in use", "tab:orange", "--")
    top.set_yticks(range(1, len(guns) + 1))
    top.set_yticklabels([f"{i} {name}" for name, i in sorted(((n, g["id"]) for n, g in guns.items()),
                                                              key=lambda item: item[1])])
    top.set_ylabel("gun")
    top.set_title(f"Guns by run (mean of {seeds} seeds, band: min to max)")
    top.legend(loc="upper left")
    top.grid(alpha=0.3)
    band(bottom, x, carried, "guns the runner carries at the end of the run", "tab:green")
    bottom.set_ylabel("guns side by side")
    bottom.set_xlabel("run number")
    bottom.legend(loc="upper left")
    bottom.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


def share_of_way(guns, r, stat, value):
    if r.gun not in guns or value is None:
        return None
    low, high = guns[r.gun][stat]
    return 100.0 * (value - low) / (high - low) if high > low else None


def draw_stats(games, runs, seeds, guns, path):
    x = np.arange(1, runs + 1)
    stats = [("damage", lambda r: r.damage, "damage per bullet"),
             ("fire rate", lambda r: r.fire_rate, "fire rate (points)"),
             ("range", lambda r: r.range, "range (track units)")]
    figure, axes = plt.subplots(4, 1, figsize=(10, 13), sharex=True)
    colors = ["tab:red", "tab:orange", "tab:blue"]
    for axis, (name, value, unit), color in zip(axes, stats, colors):
        band(axis, x, series(games, runs, value), f"{name} the workshop set up", color)
        axis.set_ylabel(unit)
        axis.legend(loc="upper left")
        axis.grid(alpha=0.3)
    axes[0].set_title(f"The gun's stats when the run starts, before any gate (mean of {seeds} seeds, band: min to max)")
    for (name, value, _), color in zip(stats, colors):
        band(axes[3], x, series(games, runs, lambda r, n=name, v=value: share_of_way(guns, r, n, v(r))),
             f"{name}", color)
    axes[3].set_ylim(-5, 105)
    axes[3].set_ylabel("from base to max (%)")
    axes[3].set_xlabel("run number")
    axes[3].legend(loc="lower right", title="how far crates took the current gun")
    axes[3].grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


def draw_change(before, after, runs, guns, path, label):
    """The same seeds before and after a content change: guns, how fitted the gun is, money."""
    x = np.arange(1, runs + 1)
    figure, (top, middle, bottom) = plt.subplots(3, 1, figsize=(10, 11), sharex=True)

    def fitted(r):
        shares = [share_of_way(guns, r, stat, value)
                  for stat, value in (("damage", r.damage), ("fire rate", r.fire_rate), ("range", r.range))]
        return None if None in shares else sum(shares) / 3.0

    for games, name, style in ((before, "before", "--"), (after, "after", "-")):
        band(top, x, series(games, runs, lambda r: r.unlocked_total), f"guns unlocked, {name}",
             "tab:gray" if name == "before" else "tab:blue", style)
        band(middle, x, series(games, runs, fitted), f"current gun fitted, {name}",
             "tab:gray" if name == "before" else "tab:orange", style)
        band(bottom, x, series(games, runs, lambda r: r.reward), f"money claimed, {name}",
             "tab:gray" if name == "before" else "tab:green", style)
        band(bottom, x, series(games, runs, lambda r: r.money_at_start), f"money left unspent, {name}",
             "silver" if name == "before" else "tab:blue", ":" if name == "before" else "-.")
    band(bottom, x, series(after, runs, lambda r: r.price_after), "crate price (the same rule)", "tab:red")
    top.set_title(f"{label}: {len(after)} seeds, mean with the min-max band")
    top.set_yticks(range(1, len(guns) + 1))
    top.set_ylabel("guns unlocked")
    top.legend(loc="upper left")
    middle.set_ylim(-5, 105)
    middle.set_ylabel("from base to max (%)\n(mean of the three stats)")
    middle.legend(loc="lower right")
    bottom.set_ylabel("money (coins)")
    bottom.set_xlabel("run number")
    bottom.legend(loc="upper left", fontsize=8, ncol=2)
    for axis in (top, middle, bottom):
        axis.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


def level_table(games):
    """Per level name: runs, finished, prize reached, mean rows passed and rows, money, seconds."""
    table = collections.OrderedDict()
    by_level = collections.defaultdict(list)
    for game_runs in games:
        for r in game_runs:
            if r.level:
                by_level[r.level].append(r)
    for name in sorted(by_level, key=level_order):
        played = by_level[name]
        done = [r for r in played if r.finished]
        outcome = [r for r in done if r.rows is not None]
        table[name] = {
            "runs": len(played),
            "finished": len(done) / len(played),
            "prize": sum(r.prize for r in outcome) / len(outcome) if outcome else float("nan"),
            "rows passed": np.mean([r.rows_passed for r in outcome]) if outcome else float("nan"),
            "rows": np.mean([r.rows for r in outcome]) if outcome else float("nan"),
            "money": np.mean([r.reward for r in done]) if done else float("nan"),
            "money min": min((r.reward for r in done), default=float("nan")),
            "money max": max((r.reward for r in done), default=float("nan")),
            "crates": np.mean([r.reward / r.price_after for r in done if r.price_after]) if done else float("nan"),
            "seconds": np.mean([r.frames / 60.0 for r in done]) if done else float("nan"),
        }
    return table


def draw_levels(table, seeds, path):
    names = list(table)
    x = np.arange(len(names))
    figure, (top, middle, bottom) = plt.subplots(3, 1, figsize=(10, 11), sharex=True)
    width = 0.38
    top.bar(x - width / 2, [100 * table[n]["finished"] for n in names], width, color="tab:green",
            label="finished (the run reached its end and was claimed)")
    top.bar(x + width / 2, [100 * table[n]["prize"] for n in names], width, color="tab:purple",
            label="reached the prize (bonus zone cleared)")
    top.set_ylim(0, 120)
    top.set_yticks(range(0, 101, 20))
    top.set_ylabel("share of runs (%)")
    top.set_title(f"Each level over {seeds} seeds (under its name: the runs played)")
    top.legend(loc="upper center", fontsize=8, ncol=2)
    top.grid(axis="y", alpha=0.3)

    middle.bar(x, [table[n]["rows"] for n in names], 0.7, color="lightgray", label="bonus rows in the zone")
    middle.bar(x, [table[n]["rows passed"] for n in names], 0.45, color="tab:blue", label="bonus rows passed (mean)")
    middle.set_ylabel("bonus rows")
    middle.legend(loc="upper left", fontsize=8)
    middle.grid(axis="y", alpha=0.3)

    money = [table[n]["money"] for n in names]
    errors = [[m - table[n]["money min"] for m, n in zip(money, names)],
              [table[n]["money max"] - m for m, n in zip(money, names)]]
    middle_right = bottom
    middle_right.bar(x, money, 0.6, color="tab:green", yerr=errors, capsize=3, label="money claimed (mean, min to max)")
    middle_right.set_ylabel("money claimed (coins)")
    seconds = bottom.twinx()
    seconds.plot(x, [table[n]["seconds"] for n in names], "o-", color="tab:red", label="time of the run (s)")
    seconds.set_ylabel("seconds of game time", color="tab:red")
    seconds.set_ylim(bottom=0)
    handles = middle_right.get_legend_handles_labels()
    more = seconds.get_legend_handles_labels()
    bottom.legend(handles[0] + more[0], handles[1] + more[1], loc="upper left", fontsize=8)
    bottom.set_xticks(x)
    bottom.set_xticklabels([f"{n}\n{table[n]['runs']} runs" for n in names], rotation=45, ha="right")
    bottom.grid(axis="y", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


def print_figures(games, runs, table):
    print("\nbalance: per level (all seeds)")
    print(f"  {'level':12s} {'runs':>4s} {'finished':>8s} {'prize':>6s} {'rows':>11s} {'money':>16s} "
          f"{'crates/run':>10s} {'seconds':>7s}")
    for name, row in table.items():
        print(f"  {name:12s} {row['runs']:4d} {100 * row['finished']:7.0f}% {100 * row['prize']:5.0f}% "
              f"{row['rows passed']:5.1f} of {row['rows']:3.0f} {row['money']:6.0f} ({row['money min']:.0f}-"
              f"{row['money max']:.0f}) {row['crates']:10.2f} {row['seconds']:7.1f}")
    reward = series(games, runs, lambda r: r.reward)
    price = series(games, runs, lambda r: r.price_after)
    unspent = series(games, runs, lambda r: r.money_at_start)
    owned = series(games, runs, lambda r: r.unlocked_total)
    damage = series(games, runs, lambda r: r.damage)
    rate = series(games, runs, lambda r: r.fire_rate)
    reach = series(games, runs, lambda r: r.range)
    buys = series(games, runs, lambda r: r.buys)
    print("\nbalance: by run (mean over seeds; min-max)")
    print(f"  {'run':>3s} {'claimed':>15s} {'price':>5s} {'unspent':>13s} {'buys':>4s} {'guns':>4s} "
          f"{'damage':>6s} {'rate':>5s} {'range':>5s}")
    step = 1 if runs <= 30 else 5
    with np.errstate(all="ignore"):
        for n in sorted(set(list(range(1, min(runs, 12) + 1)) + list(range(step, runs + 1, step)))):
            i = n - 1
            print(f"  {n:3d} {np.nanmean(reward[i]):5.0f} ({np.nanmin(reward[i]):3.0f}-{np.nanmax(reward[i]):4.0f}) "
                  f"{np.nanmean(price[i]):5.0f} {np.nanmean(unspent[i]):5.0f} ({np.nanmin(unspent[i]):.0f}-"
                  f"{np.nanmax(unspent[i]):.0f}) {np.nanmean(buys[i]):4.1f} {np.nanmean(owned[i]):4.1f} "
                  f"{np.nanmean(damage[i]):6.2f} {np.nanmean(rate[i]):5.1f} {np.nanmean(reach[i]):5.1f}")
    print("\nbalance: guns unlocked (run of each unlock, per seed)")
    for column, game_runs in enumerate(games):
        unlocks = [f"{name}@{r.number}" for r in game_runs for name in r.unlocked]
        print(f"  seed {column + 1}: {', '.join(unlocks) if unlocks else 'none'}")


def main():
    parser = argparse.ArgumentParser(description="Autoplay over the campaign for several seeds, plotted.")
    parser.add_argument("--runs", type=int, default=60, help="runs per seed (default 60)")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3, 4, 5], help="seeds (default 1 2 3 4 5)")
    parser.add_argument("--out", default=None, help="folder for the images (default: docs/)")
    parser.add_argument("--name", default="balance", help="first part of the image names (default: balance)")
    parser.add_argument("--game", default=None, help="the game's executable (default: the release build)")
    parser.add_argument("--assets", default=None, help="another content folder to play (the game's --assets)")
    parser.add_argument("--jobs", type=int, default=3, help="games at once (default 3, at most 3)")
    parser.add_argument("--keep-logs", default=None, help="folder to keep each seed's log in (seed-S.log)")
    parser.add_argument("--from-logs", nargs="+", default=None, help="draw from kept logs instead of playing")
    parser.add_argument("--before-logs", nargs="+", default=None,
                        help="kept logs of the same seeds before a content change: also draws PREFIX-change.png")
    parser.add_argument("--change", default="Before and after the content change",
                        help="title of the before/after image")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs: expected a whole number of at least 1")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    game = args.game or os.path.join(root, "build", "release", "app", "tallowgate")
    out = args.out or os.path.join(root, "docs")
    assets = args.assets or os.path.join(root, "assets")
    os.makedirs(out, exist_ok=True)
    if args.keep_logs:
        os.makedirs(args.keep_logs, exist_ok=True)
    guns = read_guns(assets)

    began = time.monotonic()
    if args.from_logs:
        results = read_logs(args.from_logs)
        args.runs = max((int(m.group(1)) for _, lines, _, _ in results for line in lines
                         if (m := CLAIMED.search(line))), default=args.runs)
    else:
        if not os.access(game, os.X_OK):
            sys.exit(f"balance: {game}: not an executable game (build it first: scripts/setup.sh)")
        jobs = max(1, min(args.jobs, 3))
        print(f"balance: {len(args.seeds)} seeds x {args.runs} runs, {jobs} games at once: {game}"
              f"{' --assets ' + args.assets if args.assets else ''}", flush=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(play, game, args.runs, seed, args.assets, args.keep_logs) for seed in args.seeds]
            results = [future.result() for future in futures]

    games = []
    problems = []
    for seed, lines, code, seconds in results:
        game_runs, found = parse(lines, seed)
        finished = sum(r.finished for r in game_runs)
        if not args.from_logs:
            print(f"balance: seed {seed}: {finished}/{args.runs} runs finished in {seconds:.0f} s (exit code {code})")
        if code != 0:
            found.append(f"seed {seed}: the game exited with code {code}")
        if finished < args.runs:
            found.append(f"seed {seed}: {finished} of {args.runs} runs finished")
        problems += found
        games.append(game_runs)

    seeds = len(games)
    table = level_table(games)
    paths = {kind: os.path.join(out, f"{args.name}-{kind}.png") for kind in ("money", "guns", "stats", "levels")}
    draw_money(games, args.runs, seeds, paths["money"])
    draw_guns(games, args.runs, seeds, guns, paths["guns"])
    draw_stats(games, args.runs, seeds, guns, paths["stats"])
    draw_levels(table, seeds, paths["levels"])
    if args.before_logs:
        before = [parse(lines, seed)[0] for seed, lines, _, _ in read_logs(args.before_logs)]
        paths["change"] = os.path.join(out, f"{args.name}-change.png")
        draw_change(before, games, args.runs, guns, paths["change"], args.change)
        print("\nbalance: before the change")
        print_figures(before, args.runs, level_table(before))
        print("\nbalance: after the change")
    print_figures(games, args.runs, table)
    print()
    for path in paths.values():
        print(f"balance: wrote {path}")
    print(f"balance: done in {time.monotonic() - began:.0f} s")
    if problems:
        print(f"balance: {len(problems)} problem{'s' if len(problems) != 1 else ''}:")
        for problem in problems[:40]:
            print(f"  {problem}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
