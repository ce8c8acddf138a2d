#!/usr/bin/env python3
"""Turns the catalogue's TSV data into constant C++ tables: the cartridge
index and title tables, or the verification table.

Each text becomes one char16_t array shared by every row that uses it, so
the program holds the catalogue as constant data with nothing built at
start-up.
"""

import argparse
import sys

INDEX_COLUMNS = ("name", "mirroring", "save_flag", "prg_crc", "prg_size", "chr_crc", "chr_size",
                 "window_crc", "mapper")
TITLE_COLUMNS = ("title", "date", "publisher", "title_jp", "mirroring", "prg_crc", "prg_kb", "chr_crc",
                 "chr_kb", "mapper", "save_note")
INDEX_TEXTS = {"name"}
TITLE_TEXTS = {"title", "date", "publisher", "title_jp", "save_note"}
HEX_COLUMNS = {"prg_crc", "chr_crc", "window_crc"}
VERIFICATION_COLUMNS = ("name", "prg_crc", "prg_size", "chr_crc", "chr_size", "prg_chips", "chr_chips", "mapper",
                        "submapper", "mirroring", "battery_size", "work_ram_size", "chr_ram_size", "board")
BOARD_NAME_COLUMNS = ("mapper", "name")


def read_rows(path, columns):
    """Rows of a TSV file as dicts; '#' lines are comments."""
    rows = []
    with open(path, encoding="utf-8", newline="\n") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != len(columns):
                sys.exit(f"{path}:{number}: {len(fields)} fields, expected {len(columns)}")
            rows.append(dict(zip(columns, fields)))
    return rows


def char16_literal(text):
    """A u"" literal; everything outside printable ASCII is written as a
    universal character name so the source stays plain ASCII."""
    parts = []
    for char in text:
        code = ord(char)
        if char in '"\\':
            parts.append("\\" + char)
        elif 0x20 <= code < 0x7F and char != "?":
            parts.append(char)
        elif char == "?":
            parts.append("\\?")  # keeps "??" sequences away from trigraphs
        elif code > 0xFFFF:
            parts.append(f"\\U{code:08X}")
        else:
            parts.append(f"\\u{code:04X}")
    return 'u"' + "".join(parts) + '"'


class TextPool:
    def __init__(self):
        self.names = {}

    def ref(self, text):
        if text not in self.names:
            self.names[text] = f"kText{len(self.names)}"
        return self.names[text]

    def definitions(self):
        return [f"constexpr char16_t {name}[] = {char16_literal(text)};" for text, name in self.names.items()]


def number(column, value):
    if column in HEX_COLUMNS:
        return f"0x{int(value, 16):08X}u"
    return f"{int(value)}u"


def row_initialiser(row, columns, texts, pool):
    values = [pool.ref(row[column]) if column in texts else number(column, row[column]) for column in columns]
    return "    {" + ", ".join(values) + "},"


def generate_catalogue(index_rows, title_rows):
    pool = TextPool()
    index_lines = [row_initialiser(row, INDEX_COLUMNS, INDEX_TEXTS, pool) for row in index_rows]
    title_lines = [row_initialiser(row, TITLE_COLUMNS, TITLE_TEXTS, pool) for row in title_rows]
    out = header("catalogue/cartridge_catalogue.h")
    out += pool.definitions()
    out += ["", "constexpr CartridgeIndexEntry kIndex[] = {"] + index_lines + ["};", ""]
    out += ["constexpr CartridgeTitleEntry kTitles[] = {"] + title_lines + ["};", ""]
    out += ["}  // namespace", "",
            "std::span<const CartridgeIndexEntry> cartridge_index()", "{", "    return kIndex;", "}", "",
            "std::span<const CartridgeTitleEntry> cartridge_titles()", "{", "    return kTitles;", "}", "",
            "}  // namespace ziriri", ""]
    return "\n".join(out)


def chip_list(text):
    """(crc, size, sha1) per chip from 'CRC:size:sha1,...', or none for '-'."""
    if text == "-":
        return []
    return [tuple(chip.split(":")) for chip in text.split(",")]


def sha1_initialiser(sha1):
    return "{" + ", ".join(f"0x{sha1[i:i + 2]}" for i in range(0, 40, 2)) + "}"


def generate_verification(rows):
    pool = TextPool()
    chips = []
    entries = []
    for row in rows:
        prg = chip_list(row["prg_chips"])
        chr_ = chip_list(row["chr_chips"])
        first_prg = len(chips)
        chips += prg
        first_chr = len(chips)
        chips += chr_
        values = [pool.ref(row["name"]), number("prg_crc", row["prg_crc"]), f"{int(row['prg_size'])}u",
                  number("chr_crc", row["chr_crc"]), f"{int(row['chr_size'])}u",
                  f"kChips + {first_prg}", f"{len(prg)}u", f"kChips + {first_chr}", f"{len(chr_)}u",
                  str(int(row["mapper"])), f"{int(row['submapper'])}u", f"{int(row['mirroring'])}u",
                  f"{int(row['battery_size'])}u", f"{int(row['work_ram_size'])}u", f"{int(row['chr_ram_size'])}u",
                  pool.ref(row["board"])]
        entries.append("    {" + ", ".join(values) + "},")
    chip_lines = [f"    {{0x{int(crc, 16):08X}u, {int(size)}u, {sha1_initialiser(sha1)}}},"
                  for crc, size, sha1 in chips]
    out = header("catalogue/verification_table.h")
    out += pool.definitions()
    out += ["", "constexpr VerificationChip kChips[] = {"] + chip_lines + ["};", ""]
    out += ["constexpr VerificationEntry kEntries[] = {"] + entries + ["};", ""]
    out += ["}  // namespace", "", "std::span<const VerificationEntry> verification_table()", "{",
            "    return kEntries;", "}", "", "}  // namespace ziriri", ""]
    return "\n".join(out)


def generate_board_names(rows):
    numbers = [int(row["mapper"]) for row in rows]
    if numbers != sorted(set(numbers)):
        sys.exit("board names: mapper numbers must be unique and ascending")
    lines = [f"    {{{int(row['mapper'])}, {c_string(row['name'])}}}," for row in rows]
    out = header("catalogue/mapper_boards.h")
    out += ["constexpr MapperBoard kBoards[] = {"] + lines + ["};", ""]
    out += ["}  // namespace", "", "std::span<const MapperBoard> mapper_boards()", "{", "    return kBoards;", "}",
            "", "}  // namespace ziriri", ""]
    return "\n".join(out)


def c_string(text):
    if any(not 0x20 <= ord(char) < 0x7F for char in text):
        sys.exit(f"board name {text!r}: plain ASCII only")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?") + '"'


def header(include):
    return ["// Generated by catalogue/tools/make_tables.py from catalogue/data; do not edit.",
            f'#include "{include}"', "", "namespace ziriri {", "", "namespace {", ""]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    tables = parser.add_subparsers(dest="table", required=True)
    catalogue = tables.add_parser("catalogue", help="the index and title tables")
    catalogue.add_argument("--index", required=True, help="index TSV")
    catalogue.add_argument("--titles", required=True, help="title TSV")
    catalogue.add_argument("--output", required=True, help="C++ file to write")
    verification = tables.add_parser("verification", help="the dump verification table")
    verification.add_argument("--input", required=True, help="verification TSV")
    verification.add_argument("--output", required=True, help="C++ file to write")
    boards = tables.add_parser("boards", help="the board names per mapper number")
    boards.add_argument("--input", required=True, help="board name TSV")
    boards.add_argument("--output", required=True, help="C++ file to write")
    args = parser.parse_args()
    if args.table == "catalogue":
        source = generate_catalogue(read_rows(args.index, INDEX_COLUMNS), read_rows(args.titles, TITLE_COLUMNS))
    elif args.table == "boards":
        source = generate_board_names(read_rows(args.input, BOARD_NAME_COLUMNS))
    else:
        source = generate_verification(read_rows(args.input, VERIFICATION_COLUMNS))
    with open(args.output, "w", encoding="ascii", newline="\n") as target:
        target.write(source)


if __name__ == "__main__":
    main()
