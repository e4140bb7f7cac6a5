#!/usr/bin/env python3
"""Compares two PNG screenshots pixel by pixel (8-bit RGB/RGBA, as the engine saves them).

Prints how many pixels differ, the largest channel difference and the bounding box of the
differences; with --diff OUT writes a picture of them (changed pixels red on a grey copy of A).
Exit code 0 when identical, 1 when they differ, 2 on a bad input. Standard library only.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read(64 * 1024 * 1024)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[i], bytearray(raw[i + 1 : i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if filt == 1:
                line[x] = (line[x] + a) & 255
            elif filt == 2:
                line[x] = (line[x] + b) & 255
            elif filt == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(v for k in range(width) for v in (*line[3 * k : 3 * k + 3], 255)))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(argv):
    args = [a for a in argv if a != "--diff"]
    out = None
    if "--diff" in argv:
        out = argv[argv.index("--diff") + 1]
        args.remove(out)
    if len(args) != 2:
        print("usage: compare_png.py A.png B.png [--diff OUT.png]", file=sys.stderr)
        return 2
    try:
        wa, ha, a = read_png(args[0])
        wb, hb, b = read_png(args[1])
    except (OSError, ValueError, zlib.error) as e:
        print(e, file=sys.stderr)
        return 2
    if (wa, ha) != (wb, hb):
        print(f"sizes differ: {wa}x{ha} against {wb}x{hb}")
        return 1
    count, worst, box, pic = 0, 0, None, []
    for y in range(ha):
        ra, rb, line = a[y], b[y], bytearray()
        for x in range(wa):
            pa, pb = ra[4 * x : 4 * x + 4], rb[4 * x : 4 * x + 4]
            if pa != pb:
                count += 1
                worst = max(worst, max(abs(p - q) for p, q in zip(pa, pb)))
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
                line += bytes((255, 0, 0, 255))
            else:
                g = (pa[0] + pa[1] + pa[2]) // 6 + 64
                line += bytes((g, g, g, 255))
        pic.append(bytes(line))
    print(f"{count} of {wa * ha} pixels differ, largest channel difference {worst}, box {box}")
    if out:
        write_png(out, wa, ha, pic)
    return 0 if count == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
