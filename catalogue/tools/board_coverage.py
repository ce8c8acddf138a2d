#!/usr/bin/env python3
"""How many cartridges of the NES software list the shipped mapper scripts
reach: the Famicom share, the others' and all cartridges', and a table of
the supported boards for the README.

A cartridge is one <software> entry. Famicom cartridges are those with a
tag in their description's parentheses that contains "Japan", plus "(World)" entries on an HVC-
board. The iNES number of an entry comes from its board (slot feature) by
catalogue/data/boards.tsv; an entry whose board has no row there has no
number. A script is mapper/N.nut.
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


def cartridges(list_path, boards):
    """(famicom, mapper or None, slot) per entry."""
    result = []
    for software in ET.parse(list_path).getroot().findall("software"):
        features = data.features_of(software.find("part"))
        board = data.board_of(features, boards)
        result.append((is_famicom(software, features), board[0] if board else None, features.get("slot") or "?"))
    return result


def share(covered, total):
    return 100.0 * covered / total if total else 0.0


def figures(carts, supported):
    groups = {"Famicom": [c for c in carts if c[0]], "others": [c for c in carts if not c[0]], "all": carts}
    return {group: (sum(1 for c in members if c[1] in supported), len(members))
            for group, members in groups.items()}


def unserved_groups(carts, supported, count):
    """The largest groups of entries no script serves, by the list's slot:
    (slot, mapper or None, entries), largest first."""
    groups = {}
    for _, mapper, slot in carts:
        if mapper not in supported:
            groups[(slot, mapper)] = groups.get((slot, mapper), 0) + 1
    ranked = sorted(groups.items(), key=lambda item: (-item[1], item[0][0]))
    return [(slot, mapper, entries) for (slot, mapper), entries in ranked[:count]]


def size_text(size):
    if size is None:
        return "-"
    if size == 0:
        return "none"
    return f"{size // KIB} KiB" if size % KIB == 0 else f"{size} B"


def readme_section(carts, supported, names, boards_of_scripts, unserved_count=UNSERVED_ROWS):
    counts = figures(carts, supported)
    lines = ["| | covered | of | share |", "|---|---|---|---|"]
    for group, (covered, total) in counts.items():
        lines.append(f"| {group} | {covered:,} | {total:,} | {share(covered, total):.1f} % |")
    lines += ["", "| mapper | board | PRG up to | CHR ROM up to | save memory up to | Famicom carts | all carts |",
              "|---|---|---|---|---|---|---|"]
    for number in supported:
        board = boards_of_scripts.get(number, {})
        name = board.get("name") or names.get(number, "?")
        famicom = sum(1 for is_fc, mapper, _ in carts if mapper == number and is_fc)
        total = sum(1 for _, mapper, _ in carts if mapper == number)
        lines.append(f"| {number} | {name} | {size_text(board.get('prg_max'))} | {size_text(board.get('chr_max'))} "
                     f"| {size_text(board.get('ram_max'))} | {famicom:,} | {total:,} |")
    lines += ["", "The largest groups of cartridges no script serves (the list's board, its mapper where "
              "`boards.tsv` names one):", "", "| board | mapper | carts |", "|---|---|---|"]
    for slot, mapper, entries in unserved_groups(carts, set(supported), unserved_count):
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
    args = parser.parse_args()

    scripts = {number: script_board(os.path.join(args.mapper_dir, f"{number}.nut"))
               for number in script_numbers(args.mapper_dir)}
    # A script that can only refuse (a board the reader cannot drive) serves nothing.
    supported = [number for number, board in scripts.items() if board.get("dumps", True)]
    carts = cartridges(args.list, data.read_boards(args.boards))
    for group, (covered, total) in figures(carts, set(supported)).items():
        print(f"{group}: {covered} of {total} ({share(covered, total):.1f} %)")
    section = readme_section(carts, supported, board_names(args.names), scripts)
    if args.readme:
        replace_section(args.readme, section)
    else:
        print()
        print(section)


if __name__ == "__main__":
    main()
