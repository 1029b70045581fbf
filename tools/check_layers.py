#!/usr/bin/env python3
"""Checks that the folders of src/ form the stack that src/layers.txt writes down.

Every `#include "..."` of a source under src/ that names a file of src/ must point to the
file's own folder or to a folder below it. Prints each include against the order as
FILE:LINE: message, and exits 1 when there is any; a cycle in the order itself, or a folder of
src/ that the order does not name, fails the same way.

    python3 tools/check_layers.py [SRC_DIR]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_order(path):
    """The layers and the layers each stands directly on, in the order written."""
    below = {}
    problems = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(":")
            name = name.strip()
            if not sep or not name:
                problems.append(f"{path}:{number}: expected 'folder: folders below it'")
                continue
            if name in below:
                problems.append(f"{path}:{number}: {name} is named twice")
            below[name] = rest.split()
    for name, parts in below.items():
        for part in parts:
            if part not in below:
                problems.append(f"{path}: {name} stands on {part}, which the order does not name")
    return below, problems


def reachable(below):
    """For each layer, every layer below it; a layer that reaches itself is in a cycle."""
    result = {}

    def walk(name, trail):
        if name in result:
            return result[name]
        if name in trail:
            raise ValueError(" -> ".join(trail[trail.index(name):] + [name]))
        seen = set()
        for part in below.get(name, []):
            seen.add(part)
            seen |= walk(part, trail + [name])
        result[name] = seen
        return seen

    for name in below:
        walk(name, [])
    return result


def layer_of(relative, layers):
    """The longest layer name that is a folder prefix of the path; None when there is none."""
    best = None
    for name in layers:
        if relative == name or relative.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def check(src):
    order_file = os.path.join(src, "layers.txt")
    below, problems = read_order(order_file)
    try:
        allowed = reachable(below)
    except ValueError as cycle:
        problems.append(f"{order_file}: the order has a cycle: {cycle}")
        return problems
    for folder, _, files in sorted(os.walk(src)):
        for file in sorted(files):
            if not file.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            own = layer_of(relative, below)
            if own is None:
                problems.append(f"{path}:1: the folder of {relative} is not in {order_file}")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a header beside the file, or a library's
                    theirs = layer_of(target, below)
                    if theirs is None or (theirs != own and theirs not in allowed[own]):
                        problems.append(f"{path}:{number}: {own} includes {target} from {theirs}, "
                                        f"which is not below it in {order_file}")
    return problems


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    problems = check(os.path.relpath(src))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layer order")
        return 1
    print("every include of src/ points down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
