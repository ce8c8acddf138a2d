"""Runs the board coverage tool on a small list and a folder of scripts."""

import os
import subprocess
import sys
import tempfile
import unittest

import board_coverage

TOOL = board_coverage.__file__

LIST = """<?xml version="1.0"?>
<softwarelist name="nes">
{}
</softwarelist>
"""


def entry(description, slot, pcb=""):
    pcb_feature = f'<feature name="pcb" value="{pcb}"/>' if pcb else ""
    return (f'<software name="x"><description>{description}</description><part name="cart" interface="nes_cart">'
            f'<feature name="slot" value="{slot}"/>{pcb_feature}<dataarea name="prg" size="16384"/></part></software>')


ENTRIES = [
    entry("A (Japan)", "nrom"),
    entry("B (Japan, USA)", "txrom"),
    entry("C (Asia, Japanese title)", "txrom"),
    entry("D (World)", "nrom", "HVC-NROM-256K-02"),
    entry("E (World)", "nrom", "NES-NROM-256-04"),
    entry("F (USA)", "exrom"),
    entry("G (USA)", "no_such_board"),
    entry("H (Japan)", "namcot_3433"),
]

SCRIPT = 'board <- { name = "TxROM (MMC3)", prg_max = 524288, chr_max = 262144, ram_max = 8192 }\n'
# A board the reader cannot drive: its script only refuses, and serves nothing.
REFUSING_SCRIPT = 'board <- { name = "ExROM", prg_max = 1048576, chr_max = 0, ram_max = 0, dumps = false }\n'


class BoardCoverage(unittest.TestCase):
    def run_tool(self, folder, *extra):
        with open(os.path.join(folder, "list.xml"), "w", encoding="utf-8") as target:
            target.write(LIST.format("\n".join(ENTRIES)))
        return subprocess.run([sys.executable, TOOL, "--list", os.path.join(folder, "list.xml"),
                               "--mapper-dir", os.path.join(folder, "mapper"), *extra],
                              capture_output=True, text=True, check=True).stdout

    def make_scripts(self, folder):
        os.mkdir(os.path.join(folder, "mapper"))
        for name, text in (("0.nut", "// no board table yet\n"), ("4.nut", SCRIPT), ("04.nut", ""), ("x.nut", ""),
                           ("5.nut", REFUSING_SCRIPT)):
            with open(os.path.join(folder, "mapper", name), "w", encoding="utf-8") as target:
                target.write(text)

    def test_shares_and_table(self):
        with tempfile.TemporaryDirectory() as folder:
            self.make_scripts(folder)
            printed = self.run_tool(folder)
        # Famicom: A, B, C, D, H (3 of 5 on 0 or 4); others: E, F, G (1 of 3).
        self.assertIn("Famicom: 4 of 5 (80.0 %)\nothers: 1 of 3 (33.3 %)\nall: 5 of 8 (62.5 %)\n", printed)
        self.assertIn("| 0 | NROM | - | - | - | 2 | 3 |", printed)
        self.assertIn("| 4 | TxROM (MMC3) | 512 KiB | 256 KiB | 8 KiB | 2 | 2 |", printed)
        self.assertNotIn("\n| 206 |", printed)
        self.assertNotIn("| 5 | ExROM", printed)
        # Unserved groups, largest first, then by board name.
        self.assertIn("| board | mapper | carts |\n|---|---|---|\n| exrom | 5 | 1 |\n| namcot_3433 | 206 | 1 |\n"
                      "| no_such_board | - | 1 |\n", printed)

    def test_rewrites_the_readme_section(self):
        with tempfile.TemporaryDirectory() as folder:
            self.make_scripts(folder)
            readme = os.path.join(folder, "README.md")
            with open(readme, "w", encoding="utf-8") as target:
                target.write(f"# Title\n\n{board_coverage.README_BEGIN}\nold\n{board_coverage.README_END}\n\nAfter.\n")
            self.run_tool(folder, "--readme", readme)
            with open(readme, encoding="utf-8") as source:
                text = source.read()
        self.assertNotIn("old", text)
        self.assertIn("| all | 5 | 8 | 62.5 % |", text)
        self.assertTrue(text.endswith(f"{board_coverage.README_END}\n\nAfter.\n"))


if __name__ == "__main__":
    unittest.main()
