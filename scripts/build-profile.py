#!/usr/bin/env python3
"""Where a build's time goes, from a finished build folder.

  scripts/build-profile.py BUILD_DIR [TOP]

Reads BUILD_DIR/.ninja_log (seconds per compile, summed per target) and, when the build was
configured with clang and -ftime-trace (for example
`cmake --preset asan -DCMAKE_CXX_FLAGS=-ftime-trace`), the JSON traces beside the objects:
front- and back-end seconds, the files that cost most, the headers that cost most (parse time
summed over every file that parses them) and the templates that cost most to instantiate.
Times come from the build as it ran: compare two builds made side by side on the same load.
"""
import collections
import json
import os
import re
import sys


def ninja_log(build_dir, top):
    path = os.path.join(build_dir, ".ninja_log")
    if not os.path.isfile(path):
        sys.exit(f"build-profile: no ninja log at {path} (build the folder with Ninja first)")
    rows = {}
    with open(path) as log:
        for number, line in enumerate(log, 1):
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                sys.exit(f"build-profile: {path}:{number}: not a ninja log line")
            start, end, _, output, _ = fields
            rows[output] = (int(end) - int(start)) / 1000  # a later run of an edge replaces it
    per_target = collections.Counter()
    for output, seconds in rows.items():
        match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        compiled = output.endswith((".o", ".gch", ".pch"))
        per_target[match.group(1) if match and compiled else "(links and archives)"] += seconds
    print(f"ninja log: {sum(rows.values()):.0f} s in {len(rows)} steps")
    for target, seconds in per_target.most_common(top):
        print(f"{seconds:8.1f}  {target}")
    print("slowest steps:")
    for output, seconds in sorted(rows.items(), key=lambda row: -row[1])[:top]:
        print(f"{seconds:8.1f}  {output}")


def traces(build_dir, top):
    files = []
    for folder, _, names in os.walk(build_dir):
        files += [os.path.join(folder, n) for n in names
                  if n.endswith(".json") and (".cpp." in n or ".cxx." in n or "cmake_pch" in n)]
    if not files:
        print("no -ftime-trace files (configure with clang and -DCMAKE_CXX_FLAGS=-ftime-trace)")
        return
    print(f"reading {len(files)} traces ...", flush=True)
    totals = collections.Counter()
    headers, header_count = collections.Counter(), collections.Counter()
    templates, template_count = collections.Counter(), collections.Counter()
    per_file = []
    for path in files:
        try:
            with open(path) as trace:
                events = json.load(trace)["traceEvents"]
        except (OSError, ValueError, KeyError) as error:
            print(f"build-profile: skipping {path}: {error}", file=sys.stderr)
            continue
        front = back = 0.0
        for event in events:
            if event.get("ph") != "X":
                continue
            name, seconds = event["name"], event.get("dur", 0) / 1e6
            detail = event.get("args", {}).get("detail", "")
            if name.startswith("Total "):
                totals[name] += seconds
                front = seconds if name == "Total Frontend" else front
                back = seconds if name == "Total Backend" else back
            elif name == "Source":
                headers[detail] += seconds
                header_count[detail] += 1
            elif name in ("InstantiateClass", "InstantiateFunction"):
                key = re.sub(r"<.*", "<>", detail)
                templates[key] += seconds
                template_count[key] += 1
        per_file.append((front + back, front, back, os.path.relpath(path, build_dir)))
    print(f"front end {totals['Total Frontend']:.0f} s, back end {totals['Total Backend']:.0f} s")
    for key in ("Source", "ParseClass", "InstantiateClass", "InstantiateFunction",
                "PerformPendingInstantiations", "CodeGen Function", "OptModule", "CodeGenPasses"):
        print(f"  {key}: {totals['Total ' + key]:.0f} s")
    print("files (total, front end, back end):")
    for total, front, back, path in sorted(per_file, reverse=True)[:top]:
        print(f"{total:8.1f} {front:7.1f} {back:7.1f}  {path}")
    print("headers (seconds summed over the files that parse them, files):")
    for header, seconds in headers.most_common(top):
        print(f"{seconds:8.1f} {header_count[header]:5d}  {header}")
    print("templates (seconds summed, instantiations):")
    for template, seconds in templates.most_common(top):
        print(f"{seconds:8.1f} {template_count[template]:6d}  {template[:140]}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) == 3 else 25
    ninja_log(build_dir, top)
    traces(build_dir, top)


if __name__ == "__main__":
    main()
