#!/usr/bin/env python3
"""Makes the benchmark's payloads, the same bytes on every run of one machine (fixed seeds).

  make_payload.py mixed DIR [COUNT] [TOTAL_MB]   text, program-like binaries and random data
  make_payload.py big FILE SIZE_MB               one large file (text and binary blocks)
  make_payload.py many DIR MANIFEST COUNT LINES  COUNT small files and a manifest of LINES lines

Program-like binaries are slices of this machine's own shared libraries, so they have the
structure of real code; names are unique across folders because the install run writes flat.
"""
import glob
import math
import os
import random
import sys

SYLLABLES = ["ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "pe", "da", "ri", "mo", "en", "al", "or",
             "is", "th", "ch", "qu", "ve", "la", "ti", "on", "er", "an"]


def vocabulary(rng, count=3000):
    return ["".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4))) for _ in range(count)]


def text_bytes(rng, words, size):
    # Lines of words, as in logs, reports and documentation.
    parts, length = [], 0
    while length < size:
        line = " ".join(rng.choices(words, k=rng.randint(4, 14))) + "\r\n"
        parts.append(line)
        length += len(line)
    return "".join(parts).encode()[:size]


class LibraryPool:
    """Sequential slices of the machine's shared libraries, wrapping around."""

    def __init__(self):
        paths = sorted(p for p in glob.glob("/usr/lib/x86_64-linux-gnu/*.so*")
                       if os.path.isfile(p) and not os.path.islink(p))
        self.data = b"".join(open(p, "rb").read() for p in paths[:200])
        if not self.data:
            raise SystemExit("make_payload: no shared libraries to take program-like bytes from")
        self.offset = 0

    def take(self, size):
        out = bytearray()
        while len(out) < size:
            piece = self.data[self.offset:self.offset + size - len(out)]
            out += piece
            self.offset = (self.offset + len(piece)) % len(self.data)
        return bytes(out)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mixed(folder, count=2000, total_mb=400):
    rng = random.Random(20061)
    words = vocabulary(rng)
    pool = LibraryPool()
    # Log-uniform sizes from 1 KiB to 4 MiB, scaled so that the total is what was asked for.
    raw = [math.exp(rng.uniform(math.log(1024), math.log(4 << 20))) for _ in range(count)]
    scale = total_mb * 1_000_000 / sum(raw)
    kinds = [("text", ".txt"), ("program", ".dll"), ("random", ".dat")]
    for index, size in enumerate(raw):
        size = max(1, int(size * scale))
        kind, extension = kinds[index % 3]
        if kind == "text":
            data = text_bytes(rng, words, size)
        elif kind == "program":
            data = pool.take(size)
        else:
            data = rng.randbytes(size)
        write(os.path.join(folder, f"dir{index % 20:02d}", f"{kind}{index:05d}{extension}"), data)


def big(path, size_mb):
    rng = random.Random(20062)
    words = vocabulary(rng)
    pool = LibraryPool()
    block = 4 << 20
    blocks = [text_bytes(rng, words, block), pool.take(block)]
    remaining = size_mb * 1_000_000
    with open(path, "wb") as f:
        index = 0
        while remaining > 0:
            piece = blocks[index % 2][:remaining]
            f.write(piece)
            remaining -= len(piece)
            index += 1


def many(folder, manifest, count, lines):
    # Line k selects the entries whose numbers start with k (count / lines of them), half by a
    # bare mask and half by a mask with a folder part, beside a piece that matches nothing.
    rng = random.Random(20063)
    words = vocabulary(rng)
    per_line = count // lines
    digits = len(str(count - 1))
    prefix_digits = digits - len(str(per_line - 1))
    for index in range(count):
        name = f"e{index:0{digits}d}.txt"
        write(os.path.join(folder, f"d{index % 100:02d}", name), text_bytes(rng, words, rng.randint(200, 2000)))
    with open(manifest, "wb") as f:
        for line in range(lines):
            stem = f"e{line:0{prefix_digits}d}" + "?" * (digits - prefix_digits)
            masks = f"{stem}.txt; *.none" if line % 2 else f"*.none; d??\\{stem}.t?t"
            f.write(f"\t{masks}\r\n".encode())


def main(argv):
    if len(argv) >= 2 and argv[0] == "mixed":
        mixed(argv[1], *(int(a) for a in argv[2:4]))
    elif len(argv) == 3 and argv[0] == "big":
        big(argv[1], int(argv[2]))
    elif len(argv) == 5 and argv[0] == "many":
        many(argv[1], argv[2], int(argv[3]), int(argv[4]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
