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


def entry(description, slot, pcb="", chr_size=0, battery=0):
    pcb_feature = f'<feature name="pcb" value="{pcb}"/>' if pcb else ""
    chr_area = f'<dataarea name="chr" size="{chr_size}"/>' if chr_size else ""
    save_area = f'<dataarea name="bwram" size="{battery}"/>' if battery else ""
    return (f'<software name="x"><description>{description}</description><part name="cart" interface="nes_cart">'
            f'<feature name="slot" value="{slot}"/>{pcb_feature}<dataarea name="prg" size="16384"/>{chr_area}'
            f'{save_area}</part></software>')


ENTRIES = [
    entry("A (Japan)", "nrom"),
    entry("B (Japan, USA)", "txrom"),
    # A save larger than the script's ram_max, CHR larger than its chr_max.
    entry("C (Asia, Japanese title)", "txrom", battery=16384),
    entry("D (World)", "nrom", "HVC-NROM-256K-02"),
    entry("E (World)", "nrom", "NES-NROM-256-04"),
    entry("F (USA)", "exrom"),
    entry("G (USA)", "no_such_board"),
    entry("H (Japan)", "namcot_3433"),
    entry("I (Japan)", "nrom", chr_size=16384),
    # The Game Genie passes a cartridge through: it is not one of NROM's.
    entry("J (Japan)", "nrom_gg"),
]

SCRIPTS = {
    "0.nut": 'board <- { name = "NROM", prg_max = 0x8000, chr_max = 0x2000, ram_max = 0 };\n',
    "4.nut": 'board <- { name = "TxROM (MMC3)", prg_max = 524288, chr_max = 262144, ram_max = 8192 }\n',
    # A script without a board table covers nothing that can be checked.
    "5.nut": "// no board table yet\n",
    # A board the reader cannot drive: its script only refuses, and serves nothing.
    "206.nut": 'board <- { name = "Namco 108", prg_max = 131072, chr_max = 65536, ram_max = 0, dumps = false }\n',
}


class BoardCoverage(unittest.TestCase):
    def run_tool(self, folder, *extra):
        with open(os.path.join(folder, "list.xml"), "w", encoding="utf-8") as target:
            target.write(LIST.format("\n".join(ENTRIES)))
        return subprocess.run([sys.executable, TOOL, "--list", os.path.join(folder, "list.xml"),
                               "--mapper-dir", os.path.join(folder, "mapper"), *extra],
                              capture_output=True, text=True, check=True).stdout

    def make_scripts(self, folder):
        os.mkdir(os.path.join(folder, "mapper"))
        for name, text in list(SCRIPTS.items()) + [("04.nut", ""), ("x.nut", "")]:
            with open(os.path.join(folder, "mapper", name), "w", encoding="utf-8") as target:
                target.write(text)

    def test_shares_and_table(self):
        with tempfile.TemporaryDirectory() as folder:
            self.make_scripts(folder)
            printed = self.run_tool(folder)
        # Famicom: A, B, C, D, H, I, J, of which A, B, D fit their scripts; others: E, F, G (E).
        self.assertIn("Famicom: 3 of 7 (42.9 %)\nothers: 1 of 3 (33.3 %)\nall: 4 of 10 (40.0 %)\n", printed)
        self.assertIn("| 0 | NROM | 32 KiB | 8 KiB | none | 2 | 3 |", printed)
        self.assertIn("| 4 | TxROM (MMC3) | 512 KiB | 256 KiB | 8 KiB | 1 | 1 |", printed)
        self.assertIn("| 5 | ", printed)
        self.assertNotIn("\n| 206 |", printed)
        # Unserved groups, largest first, then by board name.
        # The refused Namco board counts as unserved, as does the entry too large for NROM.
        self.assertIn("| board | mapper | carts |\n|---|---|---|\n| exrom | 5 | 1 |\n| namcot_3433 | 206 | 1 |\n"
                      "| no_such_board | - | 1 |\n| nrom | 0 | 1 |\n| nrom_gg | - | 1 |\n| txrom | 4 | 1 |", printed)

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
        self.assertIn("| all | 4 | 10 | 40.0 % |", text)
        self.assertTrue(text.endswith(f"{board_coverage.README_END}\n\nAfter.\n"))


if __name__ == "__main__":
    unittest.main()
