"""Checks of the generator that derives the title and verification rows."""

import os
import unittest
import xml.etree.ElementTree as ET
import zlib

import make_catalogue_data as gen

BOARDS = os.path.join(os.path.dirname(__file__), "..", "..", "catalogue", "data", "boards.tsv")


def software(description, features, prg, chr_="", bwram="", alt_title="タイトル", release="19880318"):
    features_xml = "".join(f'<feature name="{name}" value="{value}"/>' for name, value in features.items())
    return ET.fromstring(
        f"<software name='x'><description>{description}</description><year>1988</year>"
        f"<publisher>Irem</publisher><info name='release' value='{release}'/>"
        f"<info name='alt_title' value='{alt_title}'/><part name='cart' interface='nes_cart'>"
        f"{features_xml}<dataarea name='prg' size='0'>{prg}</dataarea>{chr_}{bwram}</part></software>")


def rom(data, offset=0):
    return (f"<rom name='p' size='{len(data)}' crc='{zlib.crc32(data):08x}' sha1='{'0' * 40}' "
            f"offset='{offset}'/>")


class DateText(unittest.TestCase):
    def test_forms(self):
        cases = [
            ("19850830", None, "1985/8/30"),
            ("198510xx", None, "1985/10/??"),
            ("1985xxxx", None, "1985/??/??"),
            ("19851211 (JPN), 198611xx (USA)", None, "1985/12/11"),
            ("198510xx (USA), 19860401 (Japan)", None, "1986/4/1"),
            ("?", "1987", "1987/??/??"),
            (None, "19??", "19??/??/??"),
            (None, "198?", "198?/??/??"),
            (None, None, "19??/??/??"),
        ]
        for release, year, expected in cases:
            with self.subTest(release=release, year=year):
                self.assertEqual(gen.date_text(release, year), expected)

    def test_undated_sort_last(self):
        dates = ["19??/??/??", "1986/??/??", "1986/2/??", "1985/12/1"]
        self.assertEqual(sorted(dates, key=gen.date_sort_key),
                         ["1985/12/1", "1986/2/??", "1986/??/??", "19??/??/??"])


class CrcCombination(unittest.TestCase):
    def test_combines_like_the_concatenation(self):
        first, second = bytes(range(256)) * 64, bytes(reversed(range(256))) * 32
        self.assertEqual(gen.crc32_combine(zlib.crc32(first), zlib.crc32(second), len(second)),
                         zlib.crc32(first + second))
        self.assertEqual(gen.crc32_combine(zlib.crc32(first), 0, 0), zlib.crc32(first))

    def test_whole_prg_of_chips_counts_a_reloaded_chip_once(self):
        low, high = bytes([1]) * 16384, bytes([2]) * 16384
        area = ET.fromstring(f"<dataarea name='prg'>{rom(low)}{rom(high, 16384)}"
                             "<rom size='16384' offset='0x8000' loadflag='reload'/></dataarea>")
        chips = gen.chips(area)
        self.assertEqual(len(chips), 2)
        self.assertEqual(gen.whole_crc(chips), zlib.crc32(low + high))

    def test_chip_without_checksum_is_not_usable(self):
        area = ET.fromstring("<dataarea name='prg'><rom name='p' size='16384' status='nodump'/></dataarea>")
        self.assertIsNone(gen.chips(area))


class TitleRows(unittest.TestCase):
    boards = gen.read_boards(BOARDS)

    def row(self, description, features, **kwargs):
        return gen.title_row(software(description, features, rom(bytes(16384)), **kwargs), self.boards)

    def test_save_notes(self):
        cases = [
            ("", {"slot": "sxrom"}, "-"),
            ("<dataarea name='bwram' size='8192'/>", {"slot": "sxrom"}, "SRAM 8KB"),
            ("<dataarea name='bwram' size='32768'/>", {"slot": "sxrom"}, "SRAM 32KB"),
            ("<dataarea name='mapper_bram' size='128'/>", {"slot": "x1_005", "batt": "yes"}, "SRAM 128B"),
            ("", {"slot": "lz93d50_ep1"}, "EEP 1Kb"),
        ]
        for area, features, note in cases:
            with self.subTest(note=note):
                self.assertEqual(self.row("Game (Japan)", features, bwram=area)["save_note"], note)

    def test_mirroring_and_mapper(self):
        cases = [
            ({"slot": "lrog017", "mirroring": "4screen"}, 4, 77),
            ({"slot": "nrom", "mirroring": "horizontal"}, 1, 0),
            ({"slot": "nrom", "mirroring": "vertical"}, 0, 0),
            ({"slot": "txrom"}, 3, 4),
            ({"slot": "vrc4", "vrc4-pin3": "PRG A3", "vrc4-pin4": "PRG A2"}, 3, 23),
            ({"slot": "vrc4", "vrc4-pin3": "PRG A2", "vrc4-pin4": "PRG A3"}, 3, 25),
        ]
        for features, mirroring, mapper in cases:
            with self.subTest(features=features):
                row = self.row("Game (Japan)", features)
                self.assertEqual((row["mirroring"], row["mapper"]), (mirroring, mapper))

    def test_titles_and_version_tags(self):
        cases = [
            ("10-Yard Fight (Japan, v1.1)", "10-Yard Fight ", "タイトル [V1.1]"),
            ("Game (Japan, rev. A)", "Game ", "タイトル [Rev A]"),
            ("Game (Japan)", "Game ", "タイトル"),
        ]
        for description, title, title_jp in cases:
            with self.subTest(description=description):
                row = self.row(description, {"slot": "nrom"})
                self.assertEqual((row["title"], row["title_jp"]), (title, title_jp))

    def test_only_japanese_releases_with_a_japanese_title(self):
        self.assertIsNone(self.row("Game (USA)", {"slot": "nrom"}))
        self.assertIsNone(self.row("Game (Japan)", {"slot": "nrom"}, alt_title=""))


class VerificationRows(unittest.TestCase):
    boards = gen.read_boards(BOARDS)

    def test_board_facts(self):
        cases = [
            ({"slot": "sxrom", "pcb": "HVC-SNROM"}, "<dataarea name='bwram' size='8192'/><dataarea name='vram' size='8192'/>",
             (1, 0, 3, 8192, 0, 8192, "HVC-SNROM")),
            ({"slot": "txrom", "mirroring": "vertical"}, "<dataarea name='wram' size='8192'/>",
             (4, 0, 0, 0, 8192, 0, "txrom")),
            ({"slot": "lz93d50_ep2"}, "", (16, 5, 3, 256, 0, 0, "lz93d50_ep2")),
            ({"slot": "x1_005", "batt": "yes", "mirroring": "4screen"}, "<dataarea name='mapper_bram' size='128'/>",
             (80, 0, 4, 128, 0, 0, "x1_005")),
            ({"slot": "no_such_board"}, "", (-1, 0, 3, 0, 0, 0, "no_such_board")),
            # The Namco 163's battery keeps the 128 bytes inside the chip, whatever size the list gives them.
            ({"slot": "namcot_163", "batt": "yes"}, "<dataarea name='mapper_bram' size='8192'/>",
             (19, 0, 3, 128, 0, 0, "namcot_163")),
            # The MMC6's RAM is battery-backed even where the list names no battery.
            ({"slot": "hkrom"}, "<dataarea name='mapper_bram' size='1024'/>", (4, 0, 3, 1024, 0, 0, "hkrom")),
            # Board rows naming a submapper: VRC4f, the fixed-PRG MMC1 and Namco boards, NINA-001.
            ({"slot": "vrc4", "vrc4-pin3": "PRG A1", "vrc4-pin4": "PRG A0"}, "", (23, 1, 3, 0, 0, 0, "vrc4")),
            ({"slot": "sxrom", "pcb": "HVC-SEROM"}, "", (1, 5, 3, 0, 0, 0, "HVC-SEROM")),
            ({"slot": "namcot_3433", "pcb": "NAMCOT-3417"}, "", (206, 1, 3, 0, 0, 0, "NAMCOT-3417")),
            ({"slot": "namcot_3433", "pcb": "NAMCOT-3416"}, "", (206, 0, 3, 0, 0, 0, "NAMCOT-3416")),
            ({"slot": "nina001"}, "<dataarea name='wram' size='8192'/>", (34, 1, 3, 0, 8192, 0, "nina001")),
        ]
        columns = ("mapper", "submapper", "mirroring", "battery_size", "work_ram_size", "chr_ram_size", "board")
        for features, areas, expected in cases:
            with self.subTest(features=features):
                row = gen.verification_row(software("Game (USA)", features, rom(bytes(16384)), bwram=areas),
                                           self.boards)
                self.assertEqual(tuple(row[column] for column in columns), expected)


if __name__ == "__main__":
    unittest.main()
