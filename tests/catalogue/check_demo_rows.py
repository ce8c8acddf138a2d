#!/usr/bin/env python3
"""The index rows of the demo cartridges are what ziriri-signature prints for
the images the build generates; a demo image that changed needs new rows."""

import subprocess
import sys

DEMOS = {"nrom": "NROM", "mmc1": "MMC1", "uxrom": "UxROM", "cnrom": "CNROM", "mmc3": "MMC3", "axrom": "AxROM"}


def main():
    tool, demo_dir, index_path = sys.argv[1:4]
    with open(index_path, encoding="utf-8") as index:
        rows = {line.rstrip("\n") for line in index if not line.startswith("#")}
    stale = []
    for image, board in DEMOS.items():
        printed = subprocess.run([tool, "--name", f"Ziriri Demo {board} (Homebrew)", f"{demo_dir}/{image}.nes"],
                                 check=True, capture_output=True, text=True).stdout.rstrip("\n")
        if printed not in rows:
            stale.append(printed)
    for row in stale:
        print(f"not in {index_path}: {row}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
