#!/usr/bin/env python3
"""Soak: one headless game plays N seeded autoplay runs (the whole campaign, the workshop
included) while this script reads its log as it comes and samples its resident memory after
every claimed run.

It reports the runs finished, the warnings and errors the game logged grouped by kind (the
line with its numbers blanked), the resident memory after warm-up and at the end, and the run
that did not finish if one did not. Exit code 0 only when every run finished, no error line
was logged and memory stayed flat (growth under 1 MiB after warm-up).

    scripts/soak.py N [--seed S] [--game PATH] [--data-dir DIR] [--warm-up K]
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import time

CLAIMED = re.compile(r"autoplay: run (\d+) \((\w+)\) claimed (\d+) after (\d+) frames")
STARTS = re.compile(r"autoplay: run (\d+) starts")
LEVEL = re.compile(r"\[(warning|error|critical)\] (.*)")
FLAT_LIMIT_KIB = 1024


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def kind_of(message):
    # Numbers, quoted names and paths vary from line to line; the kind is what stays.
    message = re.sub(r'"[^"]*"', '"…"', message)
    message = re.sub(r"\d+(\.\d+)?", "N", message)
    return message.strip()


def main():
    parser = argparse.ArgumentParser(description="Play N seeded autoplay runs headless and report.")
    parser.add_argument("runs", type=int, help="runs to play (at least 1)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--game", default=None, help="the game's executable (default: the release build)")
    parser.add_argument("--data-dir", default=None, help="save folder (default: a new temporary one)")
    parser.add_argument("--warm-up", type=int, default=None,
                        help="runs before the memory baseline is taken (default: 5%% of N, at least 20: one pass "
                             "over the level list, every level's content loaded once)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("runs: expected a whole number of at least 1")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    game = args.game or os.path.join(root, "build", "release", "app", "tallowgate")
    if not os.access(game, os.X_OK):
        sys.exit(f"soak: {game}: not an executable game (build it first: scripts/setup.sh)")
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="tallowgate-soak-")
    warm_up = args.warm_up if args.warm_up is not None else max(20, args.runs // 20)
    warm_up = max(1, min(warm_up, args.runs))

    command = [game, "--headless", "--autoplay", "--runs", str(args.runs), "--seed", str(args.seed),
               "--data-dir", data_dir]
    print(f"soak: {' '.join(command)}", flush=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    began = time.monotonic()
    game_process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                    text=True, errors="replace")
    finished = 0
    started = 0
    memory = {}
    kinds = collections.Counter()
    examples = {}
    errors = 0
    report_every = max(1, args.runs // 20)
    for line in game_process.stdout:
        line = line.rstrip("\n")
        logged = LEVEL.search(line)
        if logged:
            level, message = logged.groups()
            if level != "warning":
                errors += 1
            kind = (level, kind_of(message))
            kinds[kind] += 1
            examples.setdefault(kind, line)
        if STARTS.search(line):
            started += 1
        claimed = CLAIMED.search(line)
        if claimed:
            finished = int(claimed.group(1))
            memory[finished] = resident_kib(game_process.pid)
            if finished % report_every == 0 or finished == args.runs:
                elapsed = time.monotonic() - began
                print(f"soak: {finished}/{args.runs} runs, {memory[finished]} KiB resident, "
                      f"{errors} error lines, {elapsed:.0f} s", flush=True)
    code = game_process.wait()
    elapsed = time.monotonic() - began

    print(f"soak: {finished} of {args.runs} runs finished in {elapsed:.0f} s (exit code {code}); "
          f"saves in {data_dir}")
    if finished < args.runs:
        print(f"soak: run {finished + 1} did not finish (started {started})")
    print(f"soak: {errors} error lines, {sum(kinds.values()) - errors} warning lines")
    for (level, kind), count in sorted(kinds.items(), key=lambda item: -item[1]):
        print(f"  {count:6d} {level}: {kind}")
        print(f"         e.g. {examples[(level, kind)]}")
    flat = True
    if warm_up in memory and finished in memory and memory[warm_up] and memory[finished]:
        growth = memory[finished] - memory[warm_up]
        flat = growth < FLAT_LIMIT_KIB
        print(f"soak: resident memory {memory[warm_up]} KiB after run {warm_up} (warm-up), "
              f"{memory[finished]} KiB after run {finished}: {growth:+d} KiB "
              f"({'flat' if flat else 'GROWING'}, limit {FLAT_LIMIT_KIB} KiB)")
    else:
        print("soak: too few runs finished to compare memory")
    ok = code == 0 and finished == args.runs and errors == 0 and flat
    print("soak: passed" if ok else "soak: FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
