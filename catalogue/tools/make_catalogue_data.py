#!/usr/bin/env python3
"""Derives the catalogue's title rows and verification rows from the NES
software list (CC0), writing TSV files under catalogue/data.

The title rows are the Japanese releases: entries whose region names Japan
and that carry a Japanese title. The verification rows are every entry
whose PRG chips all have a checksum, with the board's facts (mapper,
mirroring, battery-backed, work and CHR RAM sizes) for the header of a dump
that matches one; a board the board table does not know has mapper -1.
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET

CRC_POLY = 0xEDB88320

MIRRORING_CODES = {"vertical": 0, "horizontal": 1, "4screen": 4}
MIRRORING_AUTO = 3


def _multiply_mod_poly(a, b):
    """a * b modulo the CRC polynomial, both in the reflected bit order."""
    product = 0
    mask = 1 << 31
    while mask:
        if a & mask:
            product ^= b
        b = (b >> 1) ^ CRC_POLY if b & 1 else b >> 1
        mask >>= 1
    return product


def _x_power_bytes(length):
    """x ** (8 * length) modulo the polynomial, by repeated squaring."""
    result = 1 << 31  # x ** 0
    square = 1 << 23  # x ** 8
    while length:
        if length & 1:
            result = _multiply_mod_poly(square, result)
        square = _multiply_mod_poly(square, square)
        length >>= 1
    return result


def crc32_combine(crc_a, crc_b, length_b):
    """CRC-32 of A followed by B, from the CRCs of A and B and B's length."""
    return _multiply_mod_poly(_x_power_bytes(length_b), crc_a) ^ crc_b


def chips(area):
    """The chips of a data area in load order as (crc, size, sha1); a chip
    loaded again (reload) or a fill is not ROM content. None when a chip has
    no checksum."""
    result = []
    if area is None:
        return result
    for rom in area.findall("rom"):
        if rom.get("loadflag") in ("reload", "fill", "continue"):
            continue
        if rom.get("crc") is None or rom.get("sha1") is None:
            return None
        result.append((int(rom.get("crc"), 16), int(rom.get("size"), 0), rom.get("sha1")))
    return result


def whole_crc(chip_list):
    crc = 0
    for chip_crc, size, _ in chip_list:
        crc = crc32_combine(crc, chip_crc, size)
    return crc


def date_text(release, year):
    """'1985/8/30' from '19850830'; unknown parts become '??'. With several
    regional dates the Japanese one is taken."""
    value = ""
    if release:
        parts = [part.strip() for part in release.split(",")]
        japanese = [part for part in parts if re.search(r"\((JPN|Japan)\)", part)]
        value = re.match(r"[0-9x]*", (japanese or parts)[0]).group(0)
    if not re.fullmatch(r"\d{4}", value[:4]):
        value = year or ""
    year_text = value[:4]
    if not re.fullmatch(r"\d{4}", year_text):
        year_text = year_text[:3] + "?" if re.fullmatch(r"\d{3}[x?]", year_text) else "19??"

    def part(text):
        return str(int(text)) if re.fullmatch(r"\d\d", text) and int(text) else "??"

    return f"{year_text}/{part(value[4:6])}/{part(value[6:8])}"


def date_sort_key(date):
    year, month, day = date.split("/")
    undated = not year.isdigit()
    return (undated, int(year) if not undated else 0, int(month) if month.isdigit() else 99,
            int(day) if day.isdigit() else 99)


def description_tags(description):
    tags = []
    for group in re.findall(r"\(([^)]*)\)", description):
        tags += [tag.strip() for tag in group.split(",")]
    return tags


def version_tag(tags):
    """'[V1.1]' for 'v1.1', '[Rev A]' for 'rev. A'; empty without a revision."""
    for tag in tags:
        match = re.fullmatch(r"rev\.? ?(\w+)", tag, re.IGNORECASE)
        if match:
            return f"[Rev {match.group(1)}]"
        match = re.fullmatch(r"[vV](\d[\w.]*)", tag)
        if match:
            return f"[V{match.group(1)}]"
    return ""


def read_boards(path):
    """Rows of (slot, conditions, mapper, save, submapper); the mapper column
    is N, or N.S where the board is submapper S of N."""
    boards = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            slot, condition, mapper, save = line.split("\t")
            conditions = [] if condition == "*" else [item.split("=", 1) for item in condition.split(";")]
            number, _, submapper = mapper.partition(".")
            boards.append((slot, conditions, int(number), save, int(submapper) if submapper else None))
    return boards


def board_row(features, boards):
    for row in boards:
        slot, conditions = row[0], row[1]
        if slot == features.get("slot") and all(features.get(name) == value for name, value in conditions):
            return row
    return None


def board_of(features, boards):
    row = board_row(features, boards)
    return (row[2], row[3]) if row else None


def submapper_of(features, boards):
    """The NES 2.0 submapper the board row names, else the slot's, else 0."""
    row = board_row(features, boards)
    if row and row[4] is not None:
        return row[4]
    return SUBMAPPERS.get(features.get("slot"), 0)


def size_text(size):
    return f"{size // 1024}KB" if size % 1024 == 0 else f"{size}B"


# Boards whose battery keeps RAM inside the mapper chip: the list gives that
# RAM (its mapper_bram area) a placeholder size, the chip has this many bytes
# (nesdev wiki, iNES Mapper 019: the 128 bytes of internal chip RAM).
CHIP_RAM_SIZES = {"namcot_163": 128}


def battery_area_size(part, features):
    """Bytes of battery-backed RAM the list shows as a data area, 0 for none,
    None when a battery is named without its RAM. mapper_bram is the RAM in
    the mapper chip that the board's battery keeps, whether or not the list
    also names the battery (it does not on the MMC6 boards)."""
    areas = {area.get("name"): area for area in part.findall("dataarea")}
    if areas.get("bwram") is not None:
        return int(areas["bwram"].get("size"), 0)
    if areas.get("mapper_bram") is not None:
        return CHIP_RAM_SIZES.get(features.get("slot"), int(areas["mapper_bram"].get("size"), 0))
    if (features.get("batt") or features.get("battery")) == "yes":
        return None
    return 0


def save_note(part, features, board_save):
    """'-' without battery-backed memory, else e.g. 'SRAM 8KB'."""
    battery = battery_area_size(part, features)
    if battery:
        return "SRAM " + size_text(battery)
    if battery is None:
        return "SRAM ?KB"
    return board_save


def features_of(part):
    features = {feature.get("name"): feature.get("value") for feature in part.findall("feature")}
    features["pcb"] = features.get("pcb", "")
    # Not a feature of the list: whether the CHR is RAM (a "vram" area and no
    # "chr" area), for boards that take the other chip's wiring with it.
    areas = {area.get("name") for area in part.findall("dataarea")}
    features["chr-memory"] = "ram" if "vram" in areas and "chr" not in areas else "rom"
    return features


def info_of(software, name):
    for info in software.findall("info"):
        if info.get("name") == name:
            return info.get("value")
    return None


def title_row(software, boards):
    description = software.findtext("description")
    tags = description_tags(description)
    japanese_title = info_of(software, "alt_title")
    if "Japan" not in tags or not japanese_title:
        return None
    part = software.find("part")
    features = features_of(part)
    prg = chips(part.find("dataarea[@name='prg']"))
    chr_ = chips(part.find("dataarea[@name='chr']"))
    if not prg or chr_ is None:
        return None
    board = board_of(features, boards)
    if board is None:
        sys.exit(f"no mapper for board {features.get('slot')} ({software.get('name')})")
    mapper, board_save = board
    tag = version_tag(tags)
    return {
        "title": description.split("(")[0],
        "date": date_text(info_of(software, "release"), software.findtext("year")),
        "publisher": software.findtext("publisher") or "",
        "title_jp": f"{japanese_title} {tag}" if tag else japanese_title,
        "mirroring": MIRRORING_CODES.get(features.get("mirroring"), MIRRORING_AUTO),
        "prg_crc": f"{whole_crc(prg):08X}",
        "prg_kb": sum(size for _, size, _ in prg) // 1024,
        "chr_crc": f"{whole_crc(chr_):08X}",
        "chr_kb": sum(size for _, size, _ in chr_) // 1024,
        "mapper": mapper,
        "save_note": save_note(part, features, board_save),
    }


def chip_text(chip_list):
    return ",".join(f"{crc:08X}:{size}:{sha1}" for crc, size, sha1 in chip_list) or "-"


# NES 2.0 submappers that the board alone settles.
SUBMAPPERS = {"fcg": 4, "lz93d50": 5, "lz93d50_ep2": 5}
UNKNOWN_MAPPER = -1


def area_size(areas, name):
    area = areas.get(name)
    return int(area.get("size"), 0) if area is not None else 0


def note_size(note):
    """Bytes a board's save note names ('EEP 2Kb' is 2 kilobits), 0 for '-'."""
    match = re.fullmatch(r"(?:SRAM|EEP) (\d+)(KB|Kb|B)", note)
    if not match:
        return 0
    count, unit = int(match.group(1)), match.group(2)
    return {"KB": count * 1024, "Kb": count * 128, "B": count}[unit]


def memory_sizes(part, features, board_save):
    """(battery-backed, work RAM, CHR-RAM) in bytes."""
    areas = {area.get("name"): area for area in part.findall("dataarea")}
    battery = battery_area_size(part, features) or 0
    if not battery:
        battery = note_size(board_save)
    return battery, area_size(areas, "wram"), area_size(areas, "vram")


def verification_row(software, boards):
    part = software.find("part")
    prg = chips(part.find("dataarea[@name='prg']"))
    chr_ = chips(part.find("dataarea[@name='chr']"))
    if not prg or chr_ is None:
        return None
    features = features_of(part)
    mapper, board_save = board_of(features, boards) or (UNKNOWN_MAPPER, "-")
    battery, work_ram, chr_ram = memory_sizes(part, features, board_save)
    return {
        "name": software.findtext("description"),
        "prg_crc": f"{whole_crc(prg):08X}",
        "prg_size": sum(size for _, size, _ in prg),
        "chr_crc": f"{whole_crc(chr_):08X}",
        "chr_size": sum(size for _, size, _ in chr_),
        "prg_chips": chip_text(prg),
        "chr_chips": chip_text(chr_),
        "mapper": mapper,
        "submapper": submapper_of(features, boards),
        "mirroring": MIRRORING_CODES.get(features.get("mirroring"), MIRRORING_AUTO),
        "battery_size": battery,
        "work_ram_size": work_ram,
        "chr_ram_size": chr_ram,
        "board": features["pcb"] or features.get("slot"),
    }


TITLE_COLUMNS = ("title", "date", "publisher", "title_jp", "mirroring", "prg_crc", "prg_kb", "chr_crc",
                 "chr_kb", "mapper", "save_note")
VERIFICATION_COLUMNS = ("name", "prg_crc", "prg_size", "chr_crc", "chr_size", "prg_chips", "chr_chips", "mapper",
                        "submapper", "mirroring", "battery_size", "work_ram_size", "chr_ram_size", "board")


def write_tsv(path, columns, rows, comment):
    with open(path, "w", encoding="utf-8", newline="\n") as target:
        target.write(f"# {comment}\n# " + "\t".join(columns) + "\n")
        for row in rows:
            target.write("\t".join(str(row[column]) for column in columns) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--list", required=True, help="the software list XML")
    parser.add_argument("--boards", required=True, help="board-to-mapper TSV")
    parser.add_argument("--titles", required=True, help="title TSV to write")
    parser.add_argument("--verification", required=True, help="verification TSV to write")
    args = parser.parse_args()

    softwares = ET.parse(args.list).getroot().findall("software")
    boards = read_boards(args.boards)
    titles = [row for row in (title_row(software, boards) for software in softwares) if row]
    titles.sort(key=lambda row: date_sort_key(row["date"]))
    verification = [row for row in (verification_row(software, boards) for software in softwares) if row]
    source = "Derived by catalogue/tools/make_catalogue_data.py from the NES software list (CC0)."
    write_tsv(args.titles, TITLE_COLUMNS, titles, source)
    write_tsv(args.verification, VERIFICATION_COLUMNS, verification, source)


if __name__ == "__main__":
    main()
