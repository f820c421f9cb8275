#!/usr/bin/env python3
"""The browser test's helpers (scripts/web-test.sh runs them).

  webtest.py serve ROOT UPLOADS PORT_FILE
      Serves ROOT on 127.0.0.1 at a free port (written to PORT_FILE) and stores what the page
      posts to upload/<name> under UPLOADS/<name>, a name of plain path parts only. Under
      /no-wasm/ it serves the same page without its .wasm file, as a broken download would
      leave it. Ends when its parent ends it.
  webtest.py compare WEB.png DESKTOP.png DIFF.png MAX_MEAN MAX_SHARE
      Compares two screenshots of the same size pixel by pixel: the mean absolute difference of
      the colour channels (0 to 255) and the share of pixels where some channel differs by more
      than 48. Writes the difference as a picture and fails when either figure passes its limit.
  webtest.py frames PAGE_JSON LOG
      Prints the page's time to first frame and the run scene's frame times (the frames between
      the bot's "run 1 starts" and the run's end in the log).
"""

import http.server
import json
import os
import re
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# Serving


class Handler(http.server.SimpleHTTPRequestHandler):
    uploads = ""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    broken = "/no-wasm/"

    def do_GET(self):
        if self.path.startswith(self.broken):
            if self.path.split("?", 1)[0].endswith(".wasm"):
                self.send_error(404, "this copy of the page has no .wasm file")
                return
            self.path = "/" + self.path[len(self.broken):]
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        path = self.path.split("?", 1)[0]
        if path.startswith(self.broken):
            path = path[len(self.broken) - 1:]
        parts = path.strip("/").split("/")
        if len(parts) < 2 or parts[0] != "upload" or not all(
                re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9._-]*", p) for p in parts[1:]):
            self.send_error(400, f"uploads go to /upload/<name>, not {self.path}")
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        target = os.path.join(self.uploads, *parts[1:])
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target + ".part", "wb") as f:
            f.write(body)
        os.replace(target + ".part", target)
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))


def serve(root, uploads, port_file):
    Handler.uploads = os.path.abspath(uploads)
    os.makedirs(Handler.uploads, exist_ok=True)

    def handler(*args, **kwargs):
        return Handler(*args, directory=root, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    sys.stderr.write(f"serve: {root} on http://127.0.0.1:{server.server_address[1]}/\n")
    server.serve_forever()


# ---------------------------------------------------------------------------------------------
# Screenshots


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read "
                         f"(this one: depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: row {y} has an unknown filter {kind}")
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(line[i] for i in range(stride) if i % 4 != 3))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def compare(web, desktop, diff, max_mean, max_share):
    w1, h1, a = read_png(web)
    w2, h2, b = read_png(desktop)
    if (w1, h1) != (w2, h2):
        print(f"compare: {web} is {w1}x{h1}, {desktop} is {w2}x{h2}: not the same size")
        return 1
    total, differing, diff_rows = 0, 0, []
    for row_a, row_b in zip(a, b):
        deltas = bytes(abs(x - y) for x, y in zip(row_a, row_b))
        total += sum(deltas)
        for i in range(0, len(deltas), 3):
            if max(deltas[i], deltas[i + 1], deltas[i + 2]) > 48:
                differing += 1
        # The difference, brightened four times so that small ones show.
        diff_rows.append(bytes(min(255, d * 4) for d in deltas))
    write_png(diff, w1, h1, diff_rows)
    mean = total / (w1 * h1 * 3)
    share = differing / (w1 * h1)
    ok = mean <= max_mean and share <= max_share
    print(f"compare: {os.path.basename(web)} vs {os.path.basename(desktop)} ({w1}x{h1}): mean difference "
          f"{mean:.2f} of 255 (limit {max_mean}), {share * 100:.2f} % of pixels differ by more than 48 "
          f"(limit {max_share * 100:.1f} %): {'same scene' if ok else 'DIFFERENT'}; difference picture {diff}")
    return 0 if ok else 1


# ---------------------------------------------------------------------------------------------
# Frame times


def frames(page_json, log_file):
    with open(page_json) as f:
        page = json.load(f)
    times = page.get("frameMs") or []
    begin = end = None
    with open(log_file) as f:
        for line in f:
            match = re.match(r"\S+ f(\d+) ", line)
            if not match:
                continue
            if begin is None and "autoplay: run 1 starts" in line:
                begin = int(match.group(1))
            elif begin is not None and end is None and re.search(r"autoplay: run 1 \(.*\) claimed", line):
                end = int(match.group(1))
    print(f"frames: first frame {page.get('firstFrameMs')} ms after the page began loading; "
          f"{page.get('frames')} frames played")
    if begin is None or end is None or end <= begin:
        print("frames: the log shows no whole run 1 (no 'run 1 starts' ... 'claimed'); no run frame time")
        return 1
    run = sorted(times[begin:end])
    if not run:
        print("frames: no frame times for the run")
        return 1
    mean = sum(run) / len(run)
    print(f"frames: run scene, frames {begin}..{end} ({len(run)} frames): mean {mean:.2f} ms, "
          f"median {run[len(run) // 2]:.2f} ms, 95th percentile {run[int(len(run) * 0.95)]:.2f} ms, "
          f"slowest {run[-1]:.2f} ms (the game's step and draw calls in one main loop pass)")
    return 0


def main(argv):
    if len(argv) == 4 and argv[0] == "serve":
        serve(argv[1], argv[2], argv[3])
        return 0
    if len(argv) == 6 and argv[0] == "compare":
        return compare(argv[1], argv[2], argv[3], float(argv[4]), float(argv[5]))
    if len(argv) == 3 and argv[0] == "frames":
        return frames(argv[1], argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
