"""The snapshot tool: its exit codes, and the pictures and animations it writes of the window and
of a page.

Expected colours are typed in from the default palette (RRGGBB) and the effects' formulas; the
figures' frames come from the independent drawing that the end-to-end test uses."""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from figures_frame import frame_page, frame_picture, pose  # noqa: E402
from gif_file import read_gif  # noqa: E402

TOOL = None

# Entries of the default palette used below, as (red, green, blue).
DEFAULT = {
    0: (0x00, 0x00, 0x00),
    1: (0x00, 0x00, 0xA8),
    7: (0xA8, 0xA8, 0xA8),
    25: (0x80, 0x80, 0x80),
    26: (0x90, 0x90, 0x90),
    27: (0xA0, 0xA0, 0xA0),
    28: (0xB4, 0xB4, 0xB4),
    29: (0xC8, 0xC8, 0xC8),
    30: (0xE0, 0xE0, 0xE0),
    31: (0xFC, 0xFC, 0xFC),
    32: (0x00, 0x00, 0xFC),
    47: (0x40, 0xFC, 0x00),
    112: (0x70, 0x00, 0x00),
}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, height, row_bytes, pixel_bytes):
    """Undoes PNG's per-row filters (none, sub, up, average, Paeth) on the inflated image data;
    returns the rows without their filter bytes."""
    rows = []
    previous = bytearray(row_bytes)
    for y in range(height):
        start = y * (row_bytes + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + row_bytes])
        for i in range(row_bytes):
            left = row[i - pixel_bytes] if i >= pixel_bytes else 0
            up = previous[i]
            up_left = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[i] = (row[i] + paeth(left, up, up_left)) & 0xFF
            elif kind != 0:
                raise ValueError("row %d uses unknown filter %d" % (y, kind))
        rows.append(bytes(row))
        previous = row
    return rows


def read_png(path):
    """Returns (width, height, bit depth, colour type, rows, palette) of a PNG that is not
    interlaced; rows are bytes without the filter byte."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    header = None
    palette = []
    idat = b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    if interlace != 0:
        raise ValueError("interlaced PNGs are not read here")
    channels = 3 if color_type == 2 else 1
    row_bytes = (width * depth * channels + 7) // 8
    pixel_bytes = max(1, depth * channels // 8)
    rows = unfilter(zlib.decompress(idat), height, row_bytes, pixel_bytes)
    return width, height, depth, color_type, rows, palette


def rgb_at(rows, x, y):
    return tuple(rows[y][3 * x:3 * x + 3])


def plasma_first_frame_index(px, py):
    """Palette index of pixel (px, py) after plasma's first frame (t = 0): cell (px div 2,
    py div 2) drawn last over shared pixels, colour x AND y; rows below 400 never drawn."""
    if py > 400:
        return 0
    return (min(px // 2, 319) & min(py // 2, 199)) & 0xFF


class Mt19937:
    """The 32-bit Mersenne Twister seeded with one number, written out here from its published
    definition so that the effects' random numbers can be checked."""

    def __init__(self, seed):
        self.state = [seed & 0xFFFFFFFF]
        for i in range(1, 624):
            previous = self.state[-1]
            self.state.append((1812433253 * (previous ^ (previous >> 30)) + i) & 0xFFFFFFFF)
        self.index = 624

    def next(self):
        if self.index == 624:
            for i in range(624):
                y = (self.state[i] & 0x80000000) | (self.state[(i + 1) % 624] & 0x7FFFFFFF)
                self.state[i] = self.state[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.state[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        return y ^ (y >> 18)


def pattern_frames(seed, frames, width=640, height=480):
    """The pattern's pages after each frame: c = ((c + r) XOR x XOR y) AND 255 for every pixel,
    row by row, with r drawn once per frame in 0..344 and c carried on from 0."""
    generator = Mt19937(seed)
    c = 0
    rows = None
    for _ in range(frames):
        r = (generator.next() * 345) >> 32
        rows = []
        for y in range(height):
            row = bytearray(width)
            for x in range(width):
                c = ((c + r) ^ x ^ y) & 255
                row[x] = c
            rows.append(bytes(row))
    return rows


class SnapshotTool(unittest.TestCase):

    def run_tool(self, *args):
        return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=120)

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.dir.name, "out.png")
        self.gif = os.path.join(self.dir.name, "out.gif")

    def tearDown(self):
        self.dir.cleanup()

    def test_wrong_command_lines_print_usage_and_exit_2(self):
        cases = [
            [],
            ["plasma"],
            ["plasma", "1"],
            ["nosuch", "1", self.out],
            ["Starfield", "1", self.out],
            ["pattern", "1", self.out, "--seed"],
            ["pattern", "1", self.out, "--seed", "-1"],
            ["pattern", "1", self.out, "--seed", "4294967296"],
            ["pattern", "1", self.out, "--seed", "x"],
            ["pattern", "1", self.out, "--seed", "1", "--seed", "2"],
            ["Plasma", "1", self.out],
            ["Figures", "1", self.out],
            ["plasma", "x", self.out],
            ["plasma", "-1", self.out],
            ["plasma", "+1", self.out],
            ["plasma", "1.5", self.out],
            ["plasma", "99999999999999999999", self.out],
            ["plasma", "1", self.out, "extra"],
            ["plasma", "1", self.out, "--page"],
            ["plasma", "1", self.out, "--page", "4"],
            ["plasma", "1", self.out, "--page", "-1"],
            ["plasma", "1", self.out, "--page", "0", "--page", "1"],
            ["plasma", "1", self.out, "--shrink", "0"],
            ["plasma", "1", self.out, "--shrink", "5"],
            ["plasma", "1", self.out, "--shrink"],
            ["plasma", "1", self.out, "--shrink", "2", "--shrink", "2"],
            # Animation options belong to a GIF, and a GIF needs its frame count.
            ["plasma", "1", self.out, "--frames", "2"],
            ["plasma", "1", self.out, "--every", "2"],
            ["plasma", "1", self.out, "--delay", "2"],
            ["plasma", "1", self.gif],
            ["plasma", "1", self.gif, "--every", "2", "--delay", "5"],
            ["plasma", "1", self.gif, "--frames"],
            ["plasma", "1", self.gif, "--frames", "0"],
            ["plasma", "1", self.gif, "--frames", "501"],
            ["plasma", "1", self.gif, "--frames", "-2"],
            ["plasma", "1", self.gif, "--frames", "2", "--frames", "2"],
            ["plasma", "1", self.gif, "--frames", "2", "--every", "0"],
            ["plasma", "1", self.gif, "--frames", "2", "--every", "1000001"],
            ["plasma", "1", self.gif, "--frames", "2", "--every", "x"],
            ["plasma", "1", self.gif, "--frames", "2", "--delay", "65536"],
            ["plasma", "1", self.gif, "--frames", "2", "--delay", "-1"],
            ["plasma", "1", self.gif, "--frames", "2", "--delay", "1", "--delay", "1"],
            ["plasma", "1", self.gif, "--frames", "2", "extra"],
            # The last frame would come after more than 1000000 steps.
            ["plasma", "999999", self.gif, "--frames", "3"],
            ["plasma", "0", self.gif, "--frames", "500", "--every", "2005"],
        ]
        for args in cases:
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertTrue(result.stderr.startswith("usage: tavlo-snapshot"), result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1)
                self.assertFalse(os.path.exists(self.out))
                self.assertFalse(os.path.exists(self.gif))

    def test_usage_line_names_both_forms(self):
        usage = self.run_tool().stderr
        for word in ["OUT.png", "OUT.gif", "--frames", "--every", "--delay", "--page", "--seed",
                     "--shrink", "starfield", "figures"]:
            self.assertIn(word, usage)

    def test_unwritable_output_exits_1_with_a_message(self):
        for out in [os.path.join(self.dir.name, "no", "such", "dir.png"), self.dir.name]:
            with self.subTest(out=out):
                result = self.run_tool("plasma", "0", out)
                self.assertEqual(result.returncode, 1)
                self.assertIn("cannot write", result.stderr)

    def test_png_is_deflated(self):
        # A black window is 921600 bytes of pixels; deflate makes a few hundred bytes of them.
        result = self.run_tool("plasma", "0", self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertLess(os.path.getsize(self.out), 4096)

    def test_shrink_keeps_every_nth_pixel_of_every_nth_row(self):
        # (shrink, width, height, page or None). The pattern's neighbouring pixels differ, so a
        # pixel taken from the wrong place shows.
        for shrink, width, height, page in [(2, 320, 240, None), (3, 214, 160, None),
                                            (4, 160, 120, "0"), (3, 214, 160, "0"),
                                            (1, 640, 480, "0")]:
            with self.subTest(shrink=shrink, page=page):
                extra = ["--seed", "5"] + (["--page", page] if page else [])
                full = os.path.join(self.dir.name, "full.png")
                self.assertEqual(self.run_tool("pattern", "1", full, *extra).returncode, 0)
                result = self.run_tool("pattern", "1", self.out, "--shrink", str(shrink), *extra)
                self.assertEqual(result.returncode, 0, result.stderr)
                w, h, depth, color_type, rows, palette = read_png(self.out)
                _, _, full_depth, full_type, full_rows, full_palette = read_png(full)
                self.assertEqual((w, h, depth, color_type, palette),
                                 (width, height, full_depth, full_type, full_palette))
                step = 3 if color_type == 2 else 1
                for y in range(h):
                    expected = b"".join(full_rows[y * shrink][x * shrink * step:
                                                              (x * shrink + 1) * step]
                                        for x in range(w))
                    self.assertEqual(rows[y], expected, y)

    def test_plasma_first_frame_on_the_window(self):
        result = self.run_tool("plasma", "1", self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, depth, color_type, rows, _ = read_png(self.out)
        self.assertEqual((width, height, depth, color_type), (640, 480, 8, 2))
        # (pixel x, pixel y, palette index by the cell formula worked by hand)
        for px, py, index in [(0, 0, 0), (10, 6, 1), (62, 62, 31), (200, 100, 32),
                              (95, 127, 47), (638, 398, 7), (639, 400, 7), (300, 401, 0),
                              (300, 479, 0)]:
            with self.subTest(pixel=(px, py)):
                self.assertEqual(plasma_first_frame_index(px, py), index)
                self.assertEqual(rgb_at(rows, px, py), DEFAULT[index])

    def test_plasma_first_frame_on_page_0_is_indexed_with_the_palette(self):
        result = self.run_tool("plasma", "1", self.out, "--page", "0")
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, depth, color_type, rows, palette = read_png(self.out)
        self.assertEqual((width, height, depth, color_type), (640, 480, 8, 3))
        self.assertEqual(len(palette), 256)
        for index, rgb in DEFAULT.items():
            self.assertEqual(palette[index], rgb)
        for py in range(0, 480, 7):
            for px in range(0, 640, 5):
                self.assertEqual(rows[py][px], plasma_first_frame_index(px, py), (px, py))

    def test_no_steps_leaves_the_window_black(self):
        result = self.run_tool("plasma", "0", self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        _, _, _, _, rows, _ = read_png(self.out)
        self.assertTrue(all(byte == 0 for row in rows for byte in row))

    def test_page_carries_the_colours_that_the_tunnel_changed(self):
        # 114 steps are the tunnel's ramp: entry n (0 to 111) becomes grey 4 * (n div 3).
        result = self.run_tool("tunnel", "114", self.out, "--page", "0")
        self.assertEqual(result.returncode, 0, result.stderr)
        _, _, _, _, rows, palette = read_png(self.out)
        for index, grey in [(0, 0), (2, 0), (3, 4), (5, 4), (6, 8), (111, 148)]:
            self.assertEqual(palette[index], (grey, grey, grey), index)
        self.assertEqual(palette[112], DEFAULT[112])
        self.assertTrue(all(byte == 0 for row in rows for byte in row))  # nothing drawn yet

    def test_pattern_frames_with_a_fixed_seed(self):
        self.assertEqual(Mt19937(5489).next(), 3499211612)  # the generator's published first draw
        result = self.run_tool("pattern", "2", self.out, "--page", "0", "--seed", "20261211")
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, _, _, rows, _ = read_png(self.out)
        self.assertEqual((width, height), (640, 480))
        self.assertEqual([bytes(row) for row in rows], pattern_frames(20261211, 2))

    def test_a_fixed_seed_repeats_the_starfield_and_another_seed_changes_it(self):
        pictures = []
        for seed in ["7", "7", "8"]:
            out = os.path.join(self.dir.name, f"stars{len(pictures)}.png")
            result = self.run_tool("starfield", "1500", out, "--seed", seed)
            self.assertEqual(result.returncode, 0, result.stderr)
            pictures.append(read_png(out)[4])
        self.assertEqual(pictures[0], pictures[1])
        self.assertNotEqual(pictures[0], pictures[2])
        # Stars are drawn in the palette's colours 25 to 32 on black.
        colours = {rgb_at(pictures[0], x, y) for y in range(0, 480, 2) for x in range(640)}
        self.assertLessEqual(colours, {(0, 0, 0)} | {DEFAULT[i] for i in range(25, 33)})
        self.assertGreater(len(colours), 4)

    def test_figures_window_shows_the_frame_just_drawn(self):
        # Frame 150 has X = 124, Y = 119, A = -2: the two figures side by side, apart.
        self.assertEqual(pose(150), (124, 119, -2))
        for frames in [2, 3, 150]:
            with self.subTest(frames=frames):
                result = self.run_tool("figures", str(frames), self.out)
                self.assertEqual(result.returncode, 0, result.stderr)
                width, height, depth, color_type, rows, _ = read_png(self.out)
                self.assertEqual((width, height, depth, color_type), (640, 480, 8, 2))
                self.assertEqual(b"".join(rows), frame_picture(*pose(frames)))

    def test_figures_after_one_frame_shows_the_empty_page(self):
        # The first frame draws on the shown page, then shows page 1, which is never drawn.
        result = self.run_tool("figures", "1", self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        _, _, _, _, rows, _ = read_png(self.out)
        self.assertTrue(all(byte == 0 for row in rows for byte in row))

    def test_figures_pages_hold_the_frame_shown_and_a_cleared_one(self):
        # After frame 2 page 0 holds it and is shown; page 1 is the next draw page, cleared.
        for page, expected in [("0", frame_page(*pose(2))), ("1", bytes(640 * 480))]:
            with self.subTest(page=page):
                result = self.run_tool("figures", "2", self.out, "--page", page)
                self.assertEqual(result.returncode, 0, result.stderr)
                width, height, depth, color_type, rows, palette = read_png(self.out)
                self.assertEqual((width, height, depth, color_type), (640, 480, 8, 3))
                self.assertEqual(palette[32], DEFAULT[32])
                self.assertEqual(b"".join(rows), expected)


def canvas_bytes(frame):
    """A GIF frame's whole canvas as RGB bytes, row by row, as read_png gives an RGB PNG."""
    return b"".join(bytes(pixel) for row in frame.canvas for pixel in row)


class SnapshotAnimation(unittest.TestCase):
    """GIFs of several frames: their frames are the pictures the tool writes as PNGs after the
    same number of steps."""

    def run_tool(self, *args):
        return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=120)

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.gif = os.path.join(self.dir.name, "out.gif")

    def tearDown(self):
        self.dir.cleanup()

    def png_after(self, effect, steps, *extra):
        out = os.path.join(self.dir.name, f"{effect}-{steps}.png")
        result = self.run_tool(effect, str(steps), out, *extra)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read_png(out)

    def record(self, *args):
        result = self.run_tool(*args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read_gif(self.gif)

    def test_frames_are_the_window_after_their_steps(self):
        # (effect, first step, frames, every, extra options, size): plasma changes its whole
        # window at every step, and the pattern draws random numbers. Half size where the size
        # is not the point, since this reader is slow.
        cases = [
            ("plasma", 1, 4, 3, [], (640, 480)),
            ("sinewave", 0, 3, 5, ["--shrink", "2"], (320, 240)),
            ("pattern", 1, 3, 1, ["--seed", "77", "--shrink", "2"], (320, 240)),
        ]
        for effect, first, frames, every, extra, size in cases:
            with self.subTest(effect=effect):
                gif = self.record(effect, str(first), self.gif, "--frames", str(frames),
                                  "--every", str(every), *extra)
                self.assertEqual((gif.width, gif.height), size)
                self.assertEqual(len(gif.frames), frames)
                for i, frame in enumerate(gif.frames):
                    steps = first + i * every
                    width, height, _, color_type, rows, _ = self.png_after(effect, steps, *extra)
                    self.assertEqual((width, height, color_type), size + (2,))
                    self.assertEqual(canvas_bytes(frame), b"".join(rows), f"frame {i}")

    def test_figures_frames_are_the_frames_drawn(self):
        # Expected pictures come from the independent drawing of the end-to-end test; frames
        # after 2, 9 and 16 steps.
        gif = self.record("figures", "2", self.gif, "--frames", "3", "--every", "7")
        self.assertEqual(len(gif.frames), 3)
        for i, frame in enumerate(gif.frames):
            with self.subTest(frame=i):
                self.assertEqual(canvas_bytes(frame), frame_picture(*pose(2 + 7 * i)))

    def test_delay_loop_and_size(self):
        # (options, delay expected): 4 hundredths of a second unless told.
        for options, delay in [([], 4), (["--delay", "0"], 0), (["--delay", "65535"], 65535),
                               (["--delay", "12"], 12)]:
            with self.subTest(options=options):
                gif = self.record("plasma", "2", self.gif, "--frames", "3", "--shrink", "4",
                                  *options)
                self.assertEqual(gif.version, b"GIF89a")
                self.assertEqual(gif.loop, 0)
                self.assertEqual([frame.delay for frame in gif.frames], [delay] * 3)
                self.assertEqual((gif.width, gif.height), (160, 120))

    def test_one_frame_is_a_still_gif(self):
        gif = self.record("plasma", "5", self.gif, "--frames", "1")
        self.assertEqual(len(gif.frames), 1)
        self.assertIsNone(gif.loop)
        self.assertEqual(canvas_bytes(gif.frames[0]), b"".join(self.png_after("plasma", 5)[4]))

    def test_window_frames_share_one_palette(self):
        # The window shows the 256-colour palette's colours only: one global table, none local,
        # and the first frame covers the whole canvas.
        gif = self.record("plasma", "1", self.gif, "--frames", "3")
        self.assertIsNotNone(gif.global_table)
        self.assertTrue(all(frame.local_table is None for frame in gif.frames))
        first = gif.frames[0]
        self.assertEqual((first.left, first.top, first.width, first.height), (0, 0, 640, 480))

    def test_page_frames_keep_indices_and_a_changing_palette(self):
        # The tunnel's ramp changes palette entries until step 114 and draws from step 115: the
        # frames after steps 111, 113 and 115 each have another colour table.
        gif = self.record("tunnel", "111", self.gif, "--frames", "3", "--every", "2",
                          "--page", "0")
        self.assertEqual(len(gif.frames), 3)
        for i, (frame, steps) in enumerate(zip(gif.frames, [111, 113, 115])):
            with self.subTest(frame=i):
                width, height, depth, color_type, rows, palette = self.png_after(
                    "tunnel", steps, "--page", "0")
                self.assertEqual((depth, color_type), (8, 3))
                self.assertEqual(frame.table, palette)
                self.assertEqual(canvas_bytes(frame),
                                 b"".join(bytes(palette[index]) for row in rows for index in row))
                if i == 0:
                    self.assertEqual(frame.indices, b"".join(rows))
        self.assertNotEqual(gif.frames[0].table, gif.frames[1].table)

    def test_shrunk_frames_keep_every_other_pixel(self):
        # The pattern's neighbouring pixels differ, so a pixel taken from the wrong place shows.
        gif = self.record("pattern", "1", self.gif, "--frames", "2", "--every", "2",
                          "--shrink", "2", "--seed", "5")
        self.assertEqual((gif.width, gif.height), (320, 240))
        for i, frame in enumerate(gif.frames):
            with self.subTest(frame=i):
                rows = self.png_after("pattern", 1 + 2 * i, "--seed", "5")[4]
                expected = b"".join(rows[y][6 * x:6 * x + 3]
                                    for y in range(0, 480, 2) for x in range(320))
                self.assertEqual(canvas_bytes(frame), expected)

    def test_a_seeded_starfield_animates_one_run(self):
        # Every frame comes from one run: the stars of frame i are those of the PNG after as many
        # steps with the same seed.
        gif = self.record("starfield", "3000", self.gif, "--frames", "3", "--every", "400",
                          "--seed", "11")
        for i, frame in enumerate(gif.frames):
            with self.subTest(frame=i):
                rows = self.png_after("starfield", 3000 + 400 * i, "--seed", "11")[4]
                self.assertEqual(canvas_bytes(frame), b"".join(rows))
        self.assertNotEqual(canvas_bytes(gif.frames[0]), canvas_bytes(gif.frames[2]))

    def test_another_reader_sees_the_frames_and_delays(self):
        identify = shutil.which("identify")
        if identify is None:
            self.skipTest("ImageMagick's identify is not installed")
        self.record("figures", "3", self.gif, "--frames", "5", "--every", "2", "--delay", "9",
                    "--shrink", "2")
        result = subprocess.run([identify, "-format", "%T %W %H\n", self.gif],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split("\n")[:-1], ["9 320 240"] * 5)

    def test_unwritable_gif_exits_1_with_a_message(self):
        for out in [os.path.join(self.dir.name, "no", "such", "dir.gif"),
                    os.path.join(self.dir.name, "dir.gif")]:
            with self.subTest(out=out):
                os.makedirs(os.path.join(self.dir.name, "dir.gif"), exist_ok=True)
                result = self.run_tool("plasma", "0", out, "--frames", "2")
                self.assertEqual(result.returncode, 1)
                self.assertIn("cannot write", result.stderr)

    def test_gif_suffix_in_any_case(self):
        out = os.path.join(self.dir.name, "OUT.GIF")
        result = self.run_tool("plasma", "1", out, "--frames", "2")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(read_gif(out).frames), 2)


def main():
    global TOOL
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    args, rest = parser.parse_known_args()
    TOOL = os.path.abspath(args.tool)
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
