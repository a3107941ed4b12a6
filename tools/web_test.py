#!/usr/bin/env python3
"""The web build, tested in a real browser: a run recorded natively is replayed in headless Chromium
from an input script named in the page's address; the page's log must end as the native replay's does,
its last frame must show the road, and a reload must find the progress the run stored.

Usage: python3 tools/web_test.py [--native build/throngway] [--web build-web] [--frames N]
(tools/web.sh builds build-web/; the native binary comes from tools/build.sh)."""

import argparse
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DT = "0.0333333"
SEED = "7"
ROAD_TONES = [(0x8C, 0x97, 0xAE), (0x7E, 0x89, 0xA1)]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def game_lines(text):
    """The game's own log lines ("[info] …", "[warning] …"), without the page's and the browser's."""
    return [line for line in text.splitlines()
            if line.startswith(("[info]", "[warning]", "[error]")) and "The run is over" not in line]


def native(binary, work, frames):
    """Records the bot's run natively, then replays the recording: the replay's log is the reference."""
    script = work / "run.jsonl"
    common = [str(binary), "--headless", "--scene", "CoreScene_Demo", "--seed", SEED, "--dt", DT,
              "--frames", str(frames), "--prefs", ":memory:"]
    subprocess.run(common + ["--autoplay", "--record", str(script)], check=True, capture_output=True)
    replay = subprocess.run(common + ["--input", str(script)], check=True, capture_output=True, text=True)
    return script, game_lines(replay.stdout)


def chromium_command(url, profile):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        sys.exit("web_test: chromium is not installed (bash tools/setup.sh --web installs it)")
    command = [browser, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--autoplay-policy=no-user-gesture-required", "--window-size=540,960",
               "--user-data-dir=" + str(profile), url]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
    return command


def browse(port, query, profile, log, until, timeout):
    """Opens the page and waits until its log says `until` (or the time runs out)."""
    log.write_bytes(b"")
    url = "http://127.0.0.1:%d/index.html?%s" % (port, query)
    browser = subprocess.Popen(chromium_command(url, profile), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline and until not in log.read_text(errors="replace"):
            time.sleep(0.5)
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
    return log.read_text(errors="replace")


def png_pixels(data):
    """The RGB(A) rows of an 8-bit, non-interlaced PNG: enough for the game's own screenshots."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG layout"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def check_picture(path):
    width, height, channels, rows = png_pixels(path.read_bytes())
    colours, road = set(), 0
    for row in rows[::4]:
        for x in range(0, width * channels, channels * 4):
            pixel = tuple(row[x:x + 3])
            colours.add(pixel)
            road += any(all(abs(a - b) <= 40 for a, b in zip(pixel, tone)) for tone in ROAD_TONES)
    problems = []
    if len(colours) < 100:
        problems.append("the last frame is blank or flat (%d colours)" % len(colours))
    if road < 200:
        problems.append("the last frame shows no road (%d road pixels sampled)" % road)
    return "%dx%d, %d colours, %d road pixels sampled" % (width, height, len(colours), road), problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", type=pathlib.Path, default=ROOT / "build" / "throngway")
    parser.add_argument("--web", type=pathlib.Path, default=ROOT / "build-web")
    parser.add_argument("--frames", type=int, default=900, help="frames of the recorded run (at 30 a second)")
    parser.add_argument("--timeout", type=float, default=600)
    options = parser.parse_args()
    problems = []
    with tempfile.TemporaryDirectory(prefix="throngway-web-test-") as folder:
        work = pathlib.Path(folder)
        script, expected = native(options.native, work, options.frames)
        served_script = options.web / "web-test-input.jsonl"
        shutil.copy(script, served_script)
        port = free_port()
        log, picture, profile = work / "page.log", work / "page.png", work / "profile"
        server = subprocess.Popen([sys.executable, str(ROOT / "tools" / "web_serve.py"), str(options.web),
                                   "--port", str(port), "--log", str(log), "--screenshot", str(picture)],
                                  stdout=subprocess.DEVNULL)
        try:
            time.sleep(1.0)
            started = time.monotonic()
            page = browse(port, "test&scene=CoreScene_Demo&seed=%s&dt=%s&frames=%d&input=%s&screenshot"
                          % (SEED, DT, options.frames, served_script.name), profile, log,
                          "The run is over", options.timeout)
            seconds = time.monotonic() - started
            got = game_lines(page)
            errors = [line for line in page.splitlines() if line.startswith(("Aborted", "Uncaught", "[web]"))
                      and "exit" not in line]
            print("web_test: the page ran %d frames in %.1f s (%.1f ms a frame), %d log lines"
                  % (options.frames, seconds, 1000 * seconds / options.frames, len(got)))
            if errors:
                problems.append("the page reported errors: " + "; ".join(errors[:5]))
            if got != expected:
                where = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
                problems.append("the page's log departs from the native run's at line %d: %r, natively %r"
                                % (where + 1, got[where] if where < len(got) else "(nothing)",
                                   expected[where] if where < len(expected) else "(nothing)"))
            if picture.exists():
                summary, bad = check_picture(picture)
                print("web_test: last frame " + summary)
                problems += bad
                shutil.copy(picture, options.web / "web-test-last-frame.png")
            else:
                problems.append("the page posted no screenshot")
            # A reload of the same browser profile: the level the run went on to is the one shown now.
            again = browse(port, "test&scene=CoreScene_Demo&seed=%s&dt=%s&frames=150&autoplay" % (SEED, DT),
                           profile, log, "The run is over", options.timeout)
            stored_level = next((line for line in expected if "taps" in line and "LEVEL" in line), None)
            next_level = [line for line in game_lines(again) if "taps" in line and "LEVEL" in line]
            if not next_level or (stored_level is not None and next_level[0] == stored_level):
                problems.append("after a reload the page does not go on from the stored progress: %r"
                                % (next_level[:1] or "no level message"))
            else:
                print("web_test: after a reload: " + next_level[0])
        finally:
            server.terminate()
            served_script.unlink(missing_ok=True)
    for problem in problems:
        print("web_test: FAIL: " + problem)
    if not problems:
        print("web_test: the browser plays the run as the native game does, and keeps its progress")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
