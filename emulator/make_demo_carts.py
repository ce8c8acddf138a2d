#!/usr/bin/env python3
"""Writes the emulator's deterministic demo cartridges (iNES images).

Every 1 KiB block of PRG and CHR starts with a tag (kind letter, image number,
block index) followed by an offset pattern that also depends on the block, so a
wrong bank switch shows up in a byte comparison.
"""
import argparse
import os
import sys

KIB = 1024
PRG_UNIT = 16 * KIB
CHR_UNIT = 8 * KIB
RAM_UNIT = 8 * KIB
BLOCK = KIB

MIRRORING = {"h": 0x00, "v": 0x01, "4": 0x08}

# name, image number, mapper, PRG bytes, CHR bytes, battery, mirroring
DEMO_CARTS = [
    ("nrom", 1, 0, 32 * KIB, 8 * KIB, False, "v"),
    ("mmc1", 2, 1, 128 * KIB, 32 * KIB, True, "h"),
    ("uxrom", 3, 2, 128 * KIB, 0, False, "v"),
    ("cnrom", 4, 3, 32 * KIB, 32 * KIB, False, "h"),
    ("mmc3", 5, 4, 256 * KIB, 128 * KIB, True, "v"),
    ("axrom", 6, 7, 128 * KIB, 0, False, "h"),
    ("flash-nrom", 7, 0, 32 * KIB, 8 * KIB, False, "v"),
    ("flash-mmc3", 8, 4, 256 * KIB, 128 * KIB, False, "v"),
]


def memory(kind, image_number, size):
    data = bytearray(size)
    for block in range(size // BLOCK):
        base = block * BLOCK
        data[base:base + 4] = bytes([ord(kind), image_number & 0xFF, block >> 8, block & 0xFF])
        for offset in range(4, BLOCK):
            data[base + offset] = (offset * 31 + block * 97 + image_number * 53) & 0xFF
    return bytes(data)


def ines(mapper, prg_size, chr_size, battery, mirroring, image_number):
    if prg_size == 0 or prg_size % PRG_UNIT or chr_size % CHR_UNIT:
        raise ValueError("PRG must be a non-zero multiple of 16 KiB and CHR a multiple of 8 KiB")
    flags6 = ((mapper & 0x0F) << 4) | MIRRORING[mirroring] | (0x02 if battery else 0)
    header = bytes([0x4E, 0x45, 0x53, 0x1A, prg_size // PRG_UNIT, chr_size // CHR_UNIT,
                    flags6, mapper & 0xF0, 1 if battery else 0]) + bytes(7)
    return header + memory("P", image_number, prg_size) + memory("C", image_number, chr_size)


def write(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def size(text):
    text = text.strip()
    scale = 1
    if text[-1:] in ("K", "k"):
        scale, text = KIB, text[:-1]
    elif text[-1:] in ("M", "m"):
        scale, text = KIB * KIB, text[:-1]
    return int(text, 0) * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", help="write every demo cartridge into this folder")
    parser.add_argument("--single", metavar="PATH", help="write one image to PATH")
    parser.add_argument("--mapper", type=int, default=0)
    parser.add_argument("--prg", type=size, default=32 * KIB, help="PRG bytes (K/M suffix allowed)")
    parser.add_argument("--chr", type=size, default=8 * KIB, help="CHR bytes, 0 for CHR-RAM")
    parser.add_argument("--battery", action="store_true")
    parser.add_argument("--mirroring", choices=sorted(MIRRORING), default="v")
    parser.add_argument("--number", type=int, default=0x40, help="image number written into every tag")
    args = parser.parse_args()
    if not args.out_dir and not args.single:
        parser.error("give --out-dir or --single")
    try:
        if args.single:
            write(args.single, ines(args.mapper, args.prg, args.chr, args.battery, args.mirroring, args.number))
        if args.out_dir:
            os.makedirs(args.out_dir, exist_ok=True)
            for name, number, mapper, prg, chr_, battery, mirroring in DEMO_CARTS:
                write(os.path.join(args.out_dir, name + ".nes"), ines(mapper, prg, chr_, battery, mirroring, number))
    except (ValueError, OSError) as error:
        print("make_demo_carts: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
