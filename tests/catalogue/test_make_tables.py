"""Checks of the generator that writes the constant C++ tables."""

import unittest

import make_tables


class Char16Literal(unittest.TestCase):
    def test_escapes(self):
        cases = [
            ("10-Yard Fight ", 'u"10-Yard Fight "'),
            ("19??/??/??", 'u"19\\?\\?/\\?\\?/\\?\\?"'),
            ('say "hi" \\', 'u"say \\"hi\\" \\\\"'),
            ("ドラ", 'u"\\u30C9\\u30E9"'),
            ("\U0001F600", 'u"\\U0001F600"'),
        ]
        for text, literal in cases:
            with self.subTest(text=text):
                self.assertEqual(make_tables.char16_literal(text), literal)


class Tables(unittest.TestCase):
    def test_shared_texts_are_defined_once(self):
        row = {"title": "A ", "date": "1985/8/30", "publisher": "Irem", "title_jp": "A", "mirroring": "1",
               "prg_crc": "B7E8DECA", "prg_kb": "16", "chr_crc": "9C124A53", "chr_kb": "8", "mapper": "0",
               "save_note": "-"}
        source = make_tables.generate_catalogue([], [row, dict(row, title="B ")])
        self.assertEqual(source.count('u"Irem"'), 1)
        self.assertIn("0xB7E8DECAu", source)

    def test_verification_chips_follow_their_entry(self):
        sha1 = "31" * 20
        row = {"name": "Two", "prg_crc": "00000001", "prg_size": "32768", "chr_crc": "00000000",
               "chr_size": "0", "prg_chips": f"0000000A:16384:{sha1},0000000B:16384:{sha1}", "chr_chips": "-",
               "mapper": "-1", "submapper": "0", "mirroring": "3", "battery_size": "8192", "work_ram_size": "0",
               "chr_ram_size": "8192", "board": "HVC-SNROM"}
        source = make_tables.generate_verification([row, dict(row, name="Next", prg_chips=f"0000000C:16384:{sha1}")])
        self.assertIn("kChips + 0, 2u, kChips + 2, 0u", source)
        self.assertIn("kChips + 2, 1u, kChips + 3, 0u, -1, 0u, 3u, 8192u, 0u, 8192u, kText1},", source)

    def test_board_names_are_ascii_strings_in_number_order(self):
        source = make_tables.generate_board_names([{"mapper": "4", "name": 'TxROM "MMC3"'},
                                                   {"mapper": "206", "name": "Namco 108"}])
        self.assertIn('{4, "TxROM \\"MMC3\\""},', source)
        for rows in ([{"mapper": "4", "name": "A"}, {"mapper": "4", "name": "B"}],
                     [{"mapper": "5", "name": "A"}, {"mapper": "4", "name": "B"}],
                     [{"mapper": "4", "name": "ドラ"}]):
            with self.subTest(rows=rows), self.assertRaises(SystemExit):
                make_tables.generate_board_names(rows)


if __name__ == "__main__":
    unittest.main()
