#!/usr/bin/env python3
"""How many cartridges of the NES software list the shipped mapper scripts
reach: the Famicom share, the others' and all cartridges', and a table of
the supported boards for the README.

A cartridge is one <software> entry. Famicom cartridges are those with a
tag in their description's parentheses that contains "Japan", plus "(World)" entries on an HVC-
board. The iNES number of an entry comes from its board (slot feature) by
catalogue/data/boards.tsv; an entry whose board has no row there has no
number. A script is mapper/N.nut.

A cartridge counts as covered only when a script serves its number, its PRG
and CHR-ROM sizes fit that script's board table (prg_max, chr_max) and its
battery-backed save fits the table's ram_max. The Game Genie (slot nrom_gg)
is a pass-through device, not an NROM cartridge, and is never covered.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

import make_catalogue_data as data

README_BEGIN = "<!-- board coverage: begin (catalogue/tools/board_coverage.py --readme) -->"
README_END = "<!-- board coverage: end -->"
KIB = 1024
UNSERVED_ROWS = 20


def script_numbers(mapper_dir):
    numbers = []
    for name in os.listdir(mapper_dir):
        match = re.fullmatch(r"(0|[1-9]\d{0,3})\.nut", name)
        if match and int(match.group(1)) <= 4095:
            numbers.append(int(match.group(1)))
    return sorted(numbers)


def script_board(path):
    """The script's board table as a dict (name, prg_max, chr_max, ram_max),
    empty when it declares none."""
    with open(path, encoding="utf-8") as source:
        match = re.search(r"\bboard\s*<-\s*\{([^}]*)\}", source.read())
    if not match:
        return {}
    body = match.group(1)
    board = {}
    name = re.search(r'\bname\s*=\s*"([^"]*)"', body)
    if name:
        board["name"] = name.group(1)
    if re.search(r"\bdumps\s*=\s*false\b", body):
        board["dumps"] = False
    for key in ("prg_max", "chr_max", "ram_max"):
        value = re.search(rf"\b{key}\s*=\s*(0x[0-9A-Fa-f]+|\d+)", body)
        if value:
            board[key] = int(value.group(1), 0)
    return board


def board_names(path):
    names = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.strip() and not line.startswith("#"):
                mapper, name = line.rstrip("\n").split("\t")
                names[int(mapper)] = name
    return names


def is_famicom(software, features):
    tags = data.description_tags(software.findtext("description") or "")
    if any("Japan" in tag for tag in tags):  # "Japanese title" counts too
        return True
    return "World" in tags and features["pcb"].startswith("HVC-")


# Slots whose entries are not cartridges a script dumps.
NOT_CARTRIDGES = {"nrom_gg"}


class Cart:
    """One list entry: whether it is a Famicom cartridge, its mapper (None
    without a board row), PRG and CHR-ROM sizes, battery-backed save size and
    the list's board (slot)."""

    def __init__(self, name, famicom, mapper, prg, chr_rom, save, slot):
        self.name, self.famicom, self.mapper = name, famicom, mapper
        self.prg, self.chr, self.save, self.slot = prg, chr_rom, save, slot


def cartridges(list_path, boards):
    result = []
    for software in ET.parse(list_path).getroot().findall("software"):
        part = software.find("part")
        features = data.features_of(part)
        board = data.board_of(features, boards)
        if features.get("slot") in NOT_CARTRIDGES:
            board = None
        save = data.memory_sizes(part, features, board[1])[0] if board else 0
        result.append(Cart(software.findtext("description") or software.get("name"), is_famicom(software, features),
                           board[0] if board else None, area_bytes(part, "prg"), area_bytes(part, "chr"), save,
                           features.get("slot") or "?"))
    return result


def area_bytes(part, name):
    """The ROM bytes of a data area: its chips (a mirrored load counts once),
    or the area's size where it lists none."""
    area = part.find(f"dataarea[@name='{name}']")
    if area is None:
        return 0
    chips = data.chips(area)
    return sum(size for _, size, _ in chips) if chips else int(area.get("size", "0"), 0)


def fits(cart, board):
    """Whether the script's board table takes the cartridge's chips and save."""
    if not board:
        return False
    return (cart.prg <= board.get("prg_max", 0) and cart.chr <= board.get("chr_max", 0)
            and cart.save <= board.get("ram_max", 0))


def covered(cart, scripts):
    return cart.mapper in scripts and fits(cart, scripts[cart.mapper])


def share(covered, total):
    return 100.0 * covered / total if total else 0.0


def figures(carts, scripts):
    groups = {"Famicom": [c for c in carts if c.famicom], "others": [c for c in carts if not c.famicom], "all": carts}
    return {group: (sum(1 for c in members if covered(c, scripts)), len(members))
            for group, members in groups.items()}


def unserved_groups(carts, scripts, count):
    """The largest groups of entries no script covers, by the list's board:
    (slot, mapper or None, entries), largest first."""
    groups = {}
    for cart in carts:
        if not covered(cart, scripts):
            groups[(cart.slot, cart.mapper)] = groups.get((cart.slot, cart.mapper), 0) + 1
    ranked = sorted(groups.items(), key=lambda item: (-item[1], item[0][0]))
    return [(slot, mapper, entries) for (slot, mapper), entries in ranked[:count]]


def size_text(size):
    if size is None:
        return "-"
    if size == 0:
        return "none"
    return f"{size // KIB} KiB" if size % KIB == 0 else f"{size} B"


def readme_section(carts, supported, names, boards_of_scripts):
    counts = figures(carts, boards_of_scripts)
    lines = ["| | covered | of | share |", "|---|---|---|---|"]
    for group, (count, total) in counts.items():
        lines.append(f"| {group} | {count:,} | {total:,} | {share(count, total):.1f} % |")
    lines += ["", "| mapper | board | PRG up to | CHR ROM up to | save memory up to | Famicom carts | all carts |",
              "|---|---|---|---|---|---|---|"]
    for number in supported:
        board = boards_of_scripts.get(number, {})
        name = board.get("name") or names.get(number, "?")
        famicom = sum(1 for c in carts if c.mapper == number and c.famicom and covered(c, boards_of_scripts))
        total = sum(1 for c in carts if c.mapper == number and covered(c, boards_of_scripts))
        lines.append(f"| {number} | {name} | {size_text(board.get('prg_max'))} | {size_text(board.get('chr_max'))} "
                     f"| {size_text(board.get('ram_max'))} | {famicom:,} | {total:,} |")
    lines += ["", "The largest groups of cartridges no script serves (the list's board, its mapper where "
              "`boards.tsv` names one):", "", "| board | mapper | carts |", "|---|---|---|"]
    for slot, mapper, entries in unserved_groups(carts, boards_of_scripts, UNSERVED_ROWS):
        lines.append(f"| {slot} | {'-' if mapper is None else mapper} | {entries:,} |")
    return "\n".join(lines)


def replace_section(readme_path, section):
    with open(readme_path, encoding="utf-8") as source:
        text = source.read()
    begin, end = text.find(README_BEGIN), text.find(README_END)
    if begin < 0 or end < begin:
        sys.exit(f"{readme_path}: no board coverage markers")
    text = text[:begin + len(README_BEGIN)] + "\n" + section + "\n" + text[end:]
    with open(readme_path, "w", encoding="utf-8", newline="\n") as target:
        target.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..")
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", required=True, help="the software list XML")
    parser.add_argument("--mapper-dir", default=os.path.join(root, "mapper"), help="folder of the N.nut scripts")
    parser.add_argument("--boards", default=os.path.join(root, "catalogue", "data", "boards.tsv"))
    parser.add_argument("--names", default=os.path.join(root, "catalogue", "data", "mapper_boards.tsv"))
    parser.add_argument("--readme", help="rewrite the table between the board coverage markers of this file")
    parser.add_argument("--missed", action="store_true", help="list the Famicom cartridges not covered, and why")
    args = parser.parse_args()

    boards = {number: script_board(os.path.join(args.mapper_dir, f"{number}.nut"))
              for number in script_numbers(args.mapper_dir)}
    # A script that can only refuse (a board the reader cannot drive) serves nothing.
    scripts = {number: board for number, board in boards.items() if board.get("dumps", True)}
    supported = sorted(scripts)
    carts = cartridges(args.list, data.read_boards(args.boards))
    for group, (count, total) in figures(carts, scripts).items():
        print(f"{group}: {count} of {total} ({share(count, total):.1f} %)")
    if args.missed:
        for cart in carts:
            if cart.famicom and not covered(cart, scripts):
                print(f"missed: {cart.name}\tmapper {cart.mapper}\tPRG {cart.prg}\tCHR {cart.chr}\tsave {cart.save}")
    section = readme_section(carts, supported, board_names(args.names), scripts)
    if args.readme:
        replace_section(args.readme, section)
    else:
        print()
        print(section)


if __name__ == "__main__":
    main()
