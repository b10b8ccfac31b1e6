#!/usr/bin/env python3
"""Writes the small hand-made images and project files the batch golden tests read.

Run from this folder; the outputs are checked in beside it."""
import struct


def image(delta):
    b = bytearray(256)
    b[0x10:0x12] = (4000 + delta).to_bytes(2, "big")   # P_IDLE, Motorola word
    b[0x12] = 0x5A                                       # Flags
    for i in range(12):                                   # Spark, 4 x 3 bytes
        b[0x40 + i] = 10 * (i + 1) + delta
    for i in range(6):                                    # Fuel, Intel words
        b[0x60 + 2 * i:0x62 + 2 * i] = (100 * (i + 1) + delta).to_bytes(2, "little")
    for i in range(4):                                    # F_LOAD, interleaved x y
        b[0x80 + 4 * i:0x82 + 4 * i] = (1000 * (i + 1)).to_bytes(2, "big")
        b[0x82 + 4 * i:0x84 + 4 * i] = (10 * (i + 1) + delta).to_bytes(2, "big")
    b[0xF0] = sum(b[0x40:0x4C]) & 0xFF                    # "Byte sum" stored correctly
    b[0xFE:0x100] = (0x1234).to_bytes(2, "big")           # "Sum" stored wrongly
    return bytes(b)


def string(s):
    n = len(s)
    if n < 255:
        return bytes([n]) + s.encode()
    if n < 0xFFFE:
        return b"\xff" + struct.pack("<H", n) + s.encode()
    return b"\xff\xff\xff" + struct.pack("<I", n) + s.encode()


def project(rdt, images):
    images = images + [""] * (8 - len(images))
    return struct.pack("<i", 41) + string("ZOLK Project") + string(rdt) + b"".join(map(string, images))


open("small.bin", "wb").write(image(0))
open("ref.bin", "wb").write(image(1))
open("third.bin", "wb").write(image(2))
open("small.tvp", "wb").write(project("small.rdt", ["small.bin", "ref.bin"]))
open("damaged.tvp", "wb").write(project("small.rdt", ["small.bin", "ref.bin"])[:-3])
open("missing.tvp", "wb").write(project("small.rdt", ["gone.bin", "ref.bin"]))
# The removed image (ref.bin) is named nowhere: reopening the project leaves it out.
open("expected/removed.tvp", "wb").write(project("small.rdt", ["small.bin", "third.bin"]))
