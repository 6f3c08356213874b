#!/usr/bin/env python3
"""What a Windows program carries: its PE timestamp, the kinds of its resources and the texts of
its version information.

    pe_resources.py PROGRAM.exe        prints "timestamp N", "resources ICON GROUP_ICON ...",
                                       then "version NAME=VALUE" lines

Only the standard library: the build machine has no PE tools but objdump, which does not read
resources.
"""
import struct
import sys

KINDS = {3: "ICON", 14: "GROUP_ICON", 16: "VERSION", 24: "MANIFEST"}


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    count = struct.unpack_from("<H", data, pe + 6)[0]
    timestamp = struct.unpack_from("<I", data, pe + 8)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    found = []
    for i in range(count):
        entry = table + 40 * i
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
        found.append((rva, max(size, raw_size), raw))
    return timestamp, resource_rva, found


def offset_of(rva, found):
    for start, size, raw in found:
        if start <= rva < start + size:
            return raw + rva - start
    raise SystemExit("address %x is in no section" % rva)


def entries(data, base, at):
    named, numbered = struct.unpack_from("<HH", data, at + 12)
    for i in range(named + numbered):
        ident, target = struct.unpack_from("<II", data, at + 16 + 8 * i)
        yield ident, target


def leaves(data, base, at):
    for _, target in entries(data, base, at):
        if target & 0x80000000:
            yield from leaves(data, base, base + (target & 0x7FFFFFFF))
        else:
            yield base + target


def version_strings(block):
    """NAME=VALUE pairs of a VS_VERSIONINFO block (UTF-16 keys and values)."""
    pairs = []

    def walk(at, end):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            if length == 0:
                return
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if kind == 1 and value_length and key not in ("StringFileInfo", "VarFileInfo"):
                text = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                if len(key) != 8 or not all(c in "0123456789ABCDEFabcdef" for c in key):
                    pairs.append((key, text))
            children = value + (value_length * (2 if kind == 1 else 1))
            children = (children + 3) & ~3
            if key == "VS_VERSION_INFO":
                children = (value + value_length + 3) & ~3
            walk(children, at + length)
            at = (at + length + 3) & ~3

    walk(0, len(block))
    return pairs


def main():
    data = open(sys.argv[1], "rb").read()
    timestamp, resource_rva, found = sections(data)
    print("timestamp", timestamp)
    if resource_rva == 0:
        print("resources")
        return
    base = offset_of(resource_rva, found)
    kinds = []
    version = None
    for ident, target in entries(data, base, base):
        kinds.append(KINDS.get(ident, str(ident)))
        if ident == 16 and target & 0x80000000:
            for leaf in leaves(data, base, base + (target & 0x7FFFFFFF)):
                rva, size = struct.unpack_from("<II", data, leaf)
                start = offset_of(rva, found)
                version = data[start:start + size]
    print("resources", " ".join(kinds))
    if version is not None:
        for key, text in version_strings(version):
            print("version %s=%s" % (key, text))


if __name__ == "__main__":
    main()
