#!/usr/bin/env python3
"""Checks the language table assets/refdata/language.txt before it ships.

The game looks texts up by the untrimmed first cell of a row and formats them
with {0}-style places, so a broken row shows up on screen as a raw key, a
missing number or a format error. This script catches those rows early.

Usage: tools/check_language_table.py [path-to-language.txt]
Exit code 0 with a one-line summary when the table is sound, 1 otherwise.
"""

import collections
import pathlib
import re
import sys

COLUMNS = ["Key", "CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO",
           "PT", "RU", "TH", "TR", "VI", "ZH_TW"]
FIELD_LINE = 2

PLACE = re.compile(r"\{(\d+)[^{}]*\}")
COLOR_TAG = re.compile(r"</?color(?:=#[0-9A-Fa-f]{6,8})?>")
LINE_BREAK = "\\n"

DEFAULT_PATH = (pathlib.Path(__file__).resolve().parent.parent
                / "assets" / "refdata" / "language.txt")


def places(text):
    return collections.Counter(PLACE.findall(text))


def describe(counter):
    if not counter:
        return "none"
    return ", ".join(
        "{%s}%s" % (n, "" if c == 1 else " x%d" % c)
        for n, c in sorted(counter.items(), key=lambda kv: int(kv[0])))


def check_row(number, cells, errors):
    """Checks one data line; returns its key when the line is usable."""
    if len(cells) != len(COLUMNS):
        errors.append("line %d: %d cells, expected %d"
                      % (number, len(cells), len(COLUMNS)))
        return None
    key = cells[0]
    if key != key.strip():
        errors.append("line %d: key %r has white space at its ends; "
                      "the game looks keys up untrimmed" % (number, key))
    for column, cell in zip(COLUMNS, cells):
        if not cell.strip():
            errors.append("line %d: column %s is empty (key %r)"
                          % (number, column, key))
    key_places = places(key)
    key_breaks = key.count(LINE_BREAK)
    key_tags = sorted(COLOR_TAG.findall(key))
    for column, cell in zip(COLUMNS[1:], cells[1:]):
        if not cell.strip():
            continue
        cell_places = places(cell)
        if cell_places != key_places:
            errors.append("line %d: column %s has places %s, key %r has %s"
                          % (number, column, describe(cell_places), key,
                             describe(key_places)))
        if cell.count(LINE_BREAK) != key_breaks:
            errors.append("line %d: column %s has %d line breaks (\\n), "
                          "key %r has %d" % (number, column,
                                             cell.count(LINE_BREAK), key,
                                             key_breaks))
        if sorted(COLOR_TAG.findall(cell)) != key_tags:
            errors.append("line %d: column %s does not keep the colour tags "
                          "of key %r" % (number, column, key))
    return key


def check(path):
    errors = []
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        errors.append("line 1: the file starts with a byte order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        line = raw[:error.start].count(b"\n") + 1
        return ["line %d: not valid UTF-8 (%s)" % (line, error.reason)], 0

    lines = text.split("\n")
    if len(lines) < FIELD_LINE:
        return ["line 1: the table has no field line"], 0
    header = [cell.strip() for cell in lines[FIELD_LINE - 1].split("\t")]
    if header != COLUMNS:
        errors.append("line %d: field line is %s, expected %s"
                      % (FIELD_LINE, header, COLUMNS))

    seen = {}
    for number, line in enumerate(lines[FIELD_LINE:], start=FIELD_LINE + 1):
        line = line.rstrip("\r")
        if not line.strip():
            continue
        key = check_row(number, line.split("\t"), errors)
        if key is None:
            continue
        if key in seen:
            errors.append("line %d: key %r already used on line %d"
                          % (number, key, seen[key]))
        else:
            seen[key] = number
    return errors, len(seen)


def main(argv):
    path = pathlib.Path(argv[1]) if len(argv) > 1 else DEFAULT_PATH
    if not path.is_file():
        print("%s: no such file" % path, file=sys.stderr)
        return 1
    errors, keys = check(path)
    if errors:
        for error in errors:
            print("%s: %s" % (path, error), file=sys.stderr)
        print("%s: %d problem(s) found" % (path, len(errors)),
              file=sys.stderr)
        return 1
    print("%s: OK, %d keys in %d languages" % (path, keys, len(COLUMNS)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
