#!/usr/bin/env python3
"""The hello example as its comments tell it: on a dark blue window three boxes 160 pixels
square (red, green, blue) and three circles of radius 60 (thin white, thick yellow, dotted
white); the first key ends it, and it says which key that was."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from driven_example import run_to_each_ending, save_expected_png, save_png, start  # noqa: E402

WIDTH, HEIGHT = 640, 480
BACKGROUND = 0x101840  # RGB (16, 24, 64)
# Boxes: left, top, right, bottom (both corners inside), colour.
BOXES = [
    (60, 40, 219, 199, 0xDC2828),
    (240, 40, 399, 199, 0x28B446),
    (420, 40, 579, 199, 0x325AE6),
]
WHITE, YELLOW = 0xFFFFFF, 0xFFD200
# Circles: centre, radius, pen thickness, colour, dotted.
CIRCLES = [
    (140, 330, 60, 1, WHITE, False),
    (320, 330, 60, 7, YELLOW, False),
    (500, 330, 60, 1, WHITE, True),
]


def box_at(x, y):
    for left, top, right, bottom, color in BOXES:
        if left <= x <= right and top <= y <= bottom:
            return color
    return None


def near_circle(x, y):
    """The circle whose outline may cover (x, y): within half the pen and a pixel of it."""
    for cx, cy, radius, thickness, color, dotted in CIRCLES:
        if abs(math.hypot(x - cx, y - cy) - radius) <= thickness / 2 + 1.5:
            return (cx, cy, radius, thickness, color, dotted)
    return None


def check_picture(verdict, picture, work_dir):
    verdict.require((picture.width, picture.height) == (WIDTH, HEIGHT),
                    f"the window is {picture.width} by {picture.height}")
    wrong = []
    outline_pixels = {circle: {"pen": 0, "background": 0} for circle in CIRCLES}
    for y in range(HEIGHT):
        for x in range(WIDTH):
            color = picture.at(x, y)
            expected = box_at(x, y)
            if expected is None:
                circle = near_circle(x, y)
                if circle is not None:
                    # Only the pen or the background may be there; the outline is counted below.
                    if color == circle[4]:
                        outline_pixels[circle]["pen"] += 1
                    elif color == BACKGROUND:
                        outline_pixels[circle]["background"] += 1
                    else:
                        wrong.append((x, y, color, f"{circle[4]:06x} or background"))
                    continue
                expected = BACKGROUND
            if color != expected:
                wrong.append((x, y, color, f"{expected:06x}"))
    if not verdict.check(not wrong, f"{len(wrong)} pixels differ, the first: " + ", ".join(
            f"({x}, {y}) is {c:06x}, not {e}" for x, y, c, e in wrong[:5])):
        verdict.note("actual: " + save_png(work_dir, "hello-actual.png", picture))
        verdict.note("expected (circles left out): " + save_expected_png(
            work_dir, "hello-expected.png", WIDTH, HEIGHT,
            lambda x, y: box_at(x, y) or BACKGROUND))

    for circle in CIRCLES:
        cx, cy, radius, thickness, color, dotted = circle
        # Where the circle crosses its axes, the middle of the pen's width is on the outline.
        for x, y in ((cx + radius, cy), (cx - radius, cy), (cx, cy + radius), (cx, cy - radius)):
            if not dotted:
                verdict.check(picture.at(x, y) == color,
                              f"({x}, {y}) on the circle round ({cx}, {cy}) is "
                              f"{picture.at(x, y):06x}, not {color:06x}")
        # A one-pixel outline takes a pixel a row or a column, whichever it crosses faster: 8 r
        # / sqrt 2 pixels round. A thick pen covers a ring of 2 pi r times its width.
        pen = outline_pixels[circle]["pen"]
        expected = 4 * math.sqrt(2) * radius if thickness == 1 else 2 * math.pi * radius * thickness
        if dotted:
            verdict.check(0.4 * expected <= pen <= 0.6 * expected,
                          f"the dotted circle has {pen} pixels of pen, not about half of "
                          f"{expected:.0f}")
        else:
            verdict.check(0.95 * expected <= pen <= 1.05 * expected,
                          f"the circle round ({cx}, {cy}) has {pen} pixels of pen, not about "
                          f"{expected:.0f}")
        verdict.check(picture.at(cx, cy) == BACKGROUND, f"the circle round ({cx}, {cy}) is filled")


# What is sent to end the example, and the line it must say then.
ENDINGS = [
    ("the F1 key", "key 112", "hello: you pressed F1 (0, then 59)"),
    ("a character", "char 97", "hello: you pressed 'a' (code 97)"),
    ("the Escape character", "char 27", "hello: you pressed the key with code 27"),
    ("the up arrow", "key 38", "hello: you pressed the up arrow (0, then 72)"),
    ("the close box", "close", "hello: you pressed the close box (0, then 107)"),
]


def main():
    args, verdict = start("hello")
    runs = run_to_each_ending(args, verdict, "HELLO", (WIDTH, HEIGHT), ENDINGS,
                              lambda picture: check_picture(verdict, picture, args.work_dir))
    for (name, _, said), status, out, err in runs:
        verdict.check(status == 0,
                      f"after {name} hello ended with {status}; it said {err.strip()!r}")
        verdict.check(out.strip() == said, f"after {name} hello said {out.strip()!r}, not {said!r}")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
