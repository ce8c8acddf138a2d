#!/usr/bin/env python3
"""ziriri-signature --user adds an image's row to the user's own catalogue
(in the data folder XDG_DATA_HOME names) once, in the index's columns."""

import os
import subprocess
import sys
import tempfile


def run(tool, home, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True,
                          env=dict(os.environ, XDG_DATA_HOME=home))


def main():
    tool, demo_dir = sys.argv[1:3]
    image = f"{demo_dir}/nrom.nes"
    expected = run(tool, "/nonexistent", "--name", "Mine (Homebrew)", image).stdout.rstrip("\n")
    with tempfile.TemporaryDirectory() as home:
        first = run(tool, home, "--user", "--name", "Mine (Homebrew)", image)
        again = run(tool, home, "--user", "--name", "Mine (Homebrew)", image)
        with open(f"{home}/ziriri/catalogue.tsv", encoding="utf-8") as stored:
            rows = [line.rstrip("\n") for line in stored if not line.startswith("#")]
    problems = []
    if first.returncode != 0 or first.stdout.strip() != f"{home}/ziriri/catalogue.tsv: 1 rows":
        problems.append(f"first --user run: {first.returncode} {first.stdout!r} {first.stderr!r}")
    if "already in your catalogue" not in again.stderr:
        problems.append(f"second --user run: {again.stderr!r}")
    if rows != [expected]:
        problems.append(f"stored {rows!r}, printed {expected!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
