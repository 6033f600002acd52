#!/usr/bin/env python3
"""Reads the browser's report of a scripted run, saves its canvas, and
compares that canvas coarsely with the Linux screenshot of the same screen:
both are cut into a grid of cells and the average brightness of each cell
must agree, so the layout is checked, not the exact pixels.

    check_report.py REPORT OUT_DIR LINUX_PNG"""
import base64
import json
import struct
import sys
import zlib

report_path, out_dir, linux_png = sys.argv[1:4]
GRID_W, GRID_H, TOLERANCE = 16, 9, 24.0


def decode_png(data):
    """8-bit RGB or RGBA, not interlaced: what SDL and browsers write."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def cells(png):
    """Average brightness per grid cell of the 16:9 picture inside the image:
    a window of another shape shows the canvas letterboxed in its middle."""
    width, height, channels, rows = decode_png(png)
    scale = min(width / 16.0, height / 9.0)
    inner_w, inner_h = int(16 * scale), int(9 * scale)
    left, top = (width - inner_w) // 2, (height - inner_h) // 2
    sums = [[0.0, 0] for _ in range(GRID_W * GRID_H)]
    for y in range(top, top + inner_h, 2):
        row = rows[y]
        gy = (y - top) * GRID_H // inner_h
        for x in range(left, left + inner_w, 2):
            i = x * channels
            cell = sums[gy * GRID_W + (x - left) * GRID_W // inner_w]
            cell[0] += 0.299 * row[i] + 0.587 * row[i + 1] + 0.114 * row[i + 2]
            cell[1] += 1
    return [s / n if n else 0 for s, n in sums], (width, height)


report = json.load(open(report_path))
for line in report.get("output", []):
    print("  page: " + line)
if report.get("status") != "passed":
    print("test-web: the scripted run did not pass: %s %s" % (report.get("status"), report.get("reason", "")))
    sys.exit(1)
canvas = base64.b64decode(report.get("canvas", ""))
shot = base64.b64decode(report.get("shots", {}).get("first_screen.png", ""))
if not shot:
    print("test-web: the run saved no first_screen.png")
    sys.exit(1)
if canvas:
    open(out_dir + "/web-canvas.png", "wb").write(canvas)
open(out_dir + "/web-first_screen.png", "wb").write(shot)
web, web_size = cells(shot)
linux, linux_size = cells(open(linux_png, "rb").read())
worst = max(abs(a - b) for a, b in zip(web, linux))
print("test-web: first screen %dx%d in the browser, %dx%d on Linux; largest cell difference %.1f of 255 (limit %.0f)"
      % (web_size + linux_size + (worst, TOLERANCE)))
if canvas:
    # What the player saw: the page's own canvas at the same moment.
    page, page_size = cells(canvas)
    page_worst = max(abs(a - b) for a, b in zip(page, linux))
    print("test-web: the page's canvas, %dx%d, differs by at most %.1f" % (page_size + (page_worst,)))
    worst = max(worst, page_worst)
else:
    print("test-web: the page's canvas could not be read")
    sys.exit(1)
if worst > TOLERANCE:
    print("test-web: the browser drew a different screen from Linux's")
    sys.exit(1)
