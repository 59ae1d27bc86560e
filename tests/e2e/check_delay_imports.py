#!/usr/bin/env python3
"""Checks a Windows image's delay-loaded imports as the loader will meet them.

Each function of a delay-loaded DLL is called through an address slot that, until the first call,
must hold the address of its loading thunk in the image's code. A slot that holds anything else
(0 when the linker dropped the thunk) makes the first call jump there: the program crashes on its
first call into that DLL, on Windows as under Wine. Prints one line per DLL; exits 1 naming every
bad slot.

GNU ld does not fill the image's delay-import directory for mingw-w64's delay-import libraries
(their helper is handed its descriptor by the thunk itself), so the descriptors are found by
their symbols in the linker's map of the program.
Usage: check_delay_imports.py PROGRAM.exe PROGRAM.map
"""
import re
import struct
import sys

IMAGE_SCN_CNT_CODE = 0x00000020
IMAGE_SCN_MEM_EXECUTE = 0x20000000
RVA_BASED = 0x1


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic == 0x10B:
            self.pointer_size = 4
            self.image_base = struct.unpack_from("<I", data, optional + 28)[0]
        elif magic == 0x20B:
            self.pointer_size = 8
            self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
        else:
            raise ValueError("unknown optional header 0x%x" % magic)
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * index)
            flags = struct.unpack_from("<I", data, table + 40 * index + 36)[0]
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(virtual_size, raw_size), raw_offset, raw_size, flags))

    def offset_of(self, rva):
        for _, start, size, raw_offset, raw_size, _ in self.sections:
            if start <= rva < start + size and rva - start < raw_size:
                return raw_offset + rva - start
        raise ValueError("address 0x%x is in no section of the file" % rva)

    def is_code(self, rva):
        return any(start <= rva < start + size and flags & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE)
                   for _, start, size, _, _, flags in self.sections)

    def word(self, rva, size=4):
        return struct.unpack_from("<Q" if size == 8 else "<I", self.data, self.offset_of(rva))[0]

    def text(self, rva):
        at = self.offset_of(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("latin-1")


def descriptors_in_map(map_path, image):
    """The RVA of each delay-import descriptor the linker placed (one per delay-loaded DLL)."""
    with open(map_path, encoding="latin-1") as file:
        addresses = re.findall(r"^\s+0x([0-9a-fA-F]+)\s+_?_DELAY_IMPORT_DESCRIPTOR_\w+\s*$", file.read(), re.M)
    return [int(address, 16) - image.image_base for address in addresses]


def main(path, map_path):
    with open(path, "rb") as file:
        image = Image(file.read())
    descriptors = descriptors_in_map(map_path, image)
    if not descriptors:
        print("%s: no delay-loaded DLL" % path)
        return 0
    bad = []
    for descriptor in descriptors:
        attributes, name, _, iat, names = struct.unpack_from("<5I", image.data, image.offset_of(descriptor))
        if not name:
            continue
        # An old-style descriptor (no RVA bit) holds addresses where a new one holds RVAs.
        base = 0 if attributes & RVA_BASED else image.image_base
        dll = image.text(name - base)
        functions = []
        slot = 0
        while True:
            entry = image.word(names - base + slot * image.pointer_size, image.pointer_size)
            if not entry:
                break
            by_ordinal = entry >> (8 * image.pointer_size - 1)
            function = "#%d" % (entry & 0xFFFF) if by_ordinal else image.text(entry - base + 2)
            target = image.word(iat - base + slot * image.pointer_size, image.pointer_size)
            if not target or not image.is_code(target - image.image_base):
                bad.append("%s!%s: its slot holds 0x%x, not the address of a loading thunk" % (dll, function, target))
            functions.append(function)
            slot += 1
        print("%s: delay-loads %s: %s" % (path, dll, " ".join(functions)))
    for line in bad:
        print("FAIL: %s (the first call jumps there)" % line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
