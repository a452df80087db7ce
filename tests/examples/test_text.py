#!/usr/bin/env python3
"""The text example as its comments tell it: on a dark window, a title, the four built-in faces
each on a row of its own, five sizes on one base line, a line of styles, spaced text and an
opaque cell, text starting at, centred on and ending at a guide line, and labels turned every
eighth of a turn round one point; nothing outside those places. A key or the close box ends it
with status 0."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from driven_example import run_to_each_ending, save_png, start  # noqa: E402

WIDTH, HEIGHT = 640, 480
BACKGROUND = 0x101830  # RGB (16, 24, 48)
OPAQUE_CELL = 0xFFD250  # RGB (255, 210, 80)
GUIDE = 0x5A6482  # RGB (90, 100, 130)
GUIDE_X = 170
TURN = (512, 396)

# Where each group of samples may draw: left, top, right, bottom, both ends included.
AREAS = {
    "title": (16, 8, 624, 56),
    "faces": (16, 64, 624, 184),
    "sizes": (16, 192, 400, 256),
    "styles": (16, 264, 624, 296),
    "spacing": (16, 304, 624, 336),
    "alignment": (16, 344, 330, 472),
    "directions": (400, 320, 624, 472),
}


def area_of(x, y):
    for name, (left, top, right, bottom) in AREAS.items():
        if left <= x <= right and top <= y <= bottom:
            return name
    return None


def inked(picture, x, y):
    return picture.at(x, y) != BACKGROUND


def ink_rows(picture, left, right, top, bottom):
    """The rows between top and bottom with anything drawn between columns left and right."""
    return [y for y in range(top, bottom + 1)
            if any(inked(picture, x, y) for x in range(left, right + 1))]


def check_picture(verdict, picture, work_dir):
    verdict.require((picture.width, picture.height) == (WIDTH, HEIGHT),
                    f"the window is {picture.width} by {picture.height}")
    ink = {name: 0 for name in AREAS}
    outside = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if not inked(picture, x, y):
                continue
            area = area_of(x, y)
            if area is None:
                outside.append((x, y))
            else:
                ink[area] += 1
    if not verdict.check(not outside, f"{len(outside)} pixels drawn outside every sample, the "
                         f"first at {outside[:3]}"):
        verdict.note("actual: " + save_png(work_dir, "text-actual.png", picture))
    for name, count in ink.items():
        verdict.check(count > 200, f"the {name} show only {count} pixels")

    # The faces: four rows 30 pixels apart, each with its name and a sample beside it.
    for row in range(4):
        top = 66 + 30 * row
        for left, right, what in ((16, 200, "name"), (210, 624, "sample")):
            verdict.check(len(ink_rows(picture, left, right, top, top + 21)) >= 10,
                          f"face row {row} has no {what}")

    # The sizes: the first label is 8 pixels high, the last 40.
    small = ink_rows(picture, 16, 26, 192, 256)
    large = ink_rows(picture, 200, 400, 192, 256)
    verdict.check(small and max(small) - min(small) < 10,
                  f"the 8-pixel label spans rows {small[:1]} to {small[-1:]}")
    verdict.check(large and max(large) - min(large) >= 25,
                  f"the 40-pixel label spans rows {large[:1]} to {large[-1:]}")
    verdict.check(all(y <= 246 + 10 for y in small + large), "the sizes hang below their base line")

    # The opaque cell: a solid block in the background colour of the moment, with text in it.
    cell = [(x, y) for y in range(304, 337) for x in range(16, 625)
            if picture.at(x, y) == OPAQUE_CELL]
    verdict.check(len(cell) > 16 * 60, f"the opaque cell covers only {len(cell)} pixels")

    # The guide, and text that starts at it, is centred on it, ends at it.
    guide = sum(1 for y in range(348, 469) if picture.at(GUIDE_X, y) == GUIDE)
    verdict.check(guide > 80, f"the guide shows on only {guide} rows")
    for index, (name, left_side, right_side) in enumerate(
            (("starts", False, True), ("centred", True, True), ("ends", True, False))):
        top = 356 + 40 * index
        left_ink = ink_rows(picture, 16, GUIDE_X - 2, top, top + 20)
        right_ink = ink_rows(picture, GUIDE_X + 2, 330, top, top + 20)
        verdict.check(bool(left_ink) == left_side and bool(right_ink) == right_side,
                      f"the text that {name} at the guide is on the wrong side of it")

    # The directions: each label leaves the turning point on its ray's counter-clockwise side,
    # so its ink falls in its own eighth of the turn, within 75 pixels of the point (the spacing
    # row's end lies farther).
    eighths = [0] * 8
    left, top, right, bottom = AREAS["directions"]
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            dx, dy = x + 0.5 - TURN[0], TURN[1] - (y + 0.5)
            if not 20 <= math.hypot(dx, dy) <= 75 or not inked(picture, x, y):
                continue
            eighths[int(math.degrees(math.atan2(dy, dx)) % 360 // 45)] += 1
    for eighth, count in enumerate(eighths):
        verdict.check(count > 40, f"nothing is turned {45 * eighth} degrees ({count} pixels)")


# What ends the example.
ENDINGS = [("a key", "key 27"), ("the close box", "close")]


def main():
    args, verdict = start("text")
    runs = run_to_each_ending(args, verdict, "TEXT", (WIDTH, HEIGHT), ENDINGS,
                              lambda picture: check_picture(verdict, picture, args.work_dir))
    for (name, _), status, out, err in runs:
        verdict.check(status == 0,
                      f"after {name} text ended with {status}; it said {err.strip()!r}")
        verdict.check(out == "", f"text wrote {out!r}")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
