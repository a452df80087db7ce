#!/usr/bin/env python3
"""The palette example as its comments tell it: 48 rings 5 pixels wide, ring i drawn once in
palette entry 16 + i; each frame only the entries change, and every colour moves one ring
inwards, round the colour wheel (red, yellow, green, cyan, blue, magenta) in 48 frames."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from driven_example import (  # noqa: E402
    DrivenExample, end_with_key, failures_recorded, save_png, start,
)

WIDTH, HEIGHT = 640, 480
RINGS, RING_WIDTH, FIRST_ENTRY = 48, 5, 16
WHEEL_CORNERS = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF}


def ring_of(x, y):
    """The ring a pixel is in: its distance from the nearest edge, in rings; the innermost ring
    also holds the middle that is left over."""
    return min(min(x, y, WIDTH - 1 - x, HEIGHT - 1 - y) // RING_WIDTH, RINGS - 1)


def check_indices(verdict, indices, when):
    wrong = [(x, y, indices.at(x, y)) for y in range(HEIGHT) for x in range(WIDTH)
             if indices.at(x, y) != FIRST_ENTRY + ring_of(x, y)]
    verdict.check(not wrong, f"{when}: {len(wrong)} pixels of page 0 are not their ring's entry, "
                  "the first: " + ", ".join(f"({x}, {y}) holds {i}" for x, y, i in wrong[:5]))


def ring_colors(verdict, picture, when, work_dir):
    """Each ring's one colour in the window; None when a ring is not of one colour."""
    colors = [None] * RINGS
    for y in range(HEIGHT):
        for x in range(WIDTH):
            ring, color = ring_of(x, y), picture.at(x, y)
            if colors[ring] is None:
                colors[ring] = color
            elif colors[ring] != color:
                verdict.check(False, f"{when}: ring {ring} is {colors[ring]:06x} and, at ({x}, "
                              f"{y}), {color:06x}")
                verdict.note("actual: " + save_png(work_dir, "palette-actual.png", picture))
                return None
    return colors


def main():
    args, verdict = start("palette")
    example = DrivenExample(args.driven, args.work_dir)
    with failures_recorded(example, verdict):
        verdict.require(example.window("PALETTE") == (WIDTH, HEIGHT),
                        "the window is not 640 by 480")
        # Stopped after drawing the rings, before the first change of colours.
        first = example.picture()
        check_indices(verdict, example.indices(0), "after drawing")
        colors = ring_colors(verdict, first, "after drawing", args.work_dir)
        verdict.require(colors is not None, "the rings are not drawn")
        verdict.check(len(set(colors)) == RINGS,
                      f"the rings show {len(set(colors))} different colours, not {RINGS}")
        verdict.check(WHEEL_CORNERS <= set(colors), "the rings miss colours of the wheel: " +
                      ", ".join(f"{c:06x}" for c in sorted(WHEEL_CORNERS - set(colors))))

        for frame in range(1, 4):
            example.command("step")
            moved = ring_colors(verdict, example.picture(), f"frame {frame}", args.work_dir)
            verdict.require(moved is not None, f"frame {frame} broke the rings")
            expected = [colors[-1]] + colors[:-1]
            verdict.check(moved == expected,
                          f"frame {frame}: the colours did not move one ring inwards")
            colors = moved
        check_indices(verdict, example.indices(0), "after three frames")

        # 48 frames make one turn of the wheel.
        example.command("step 45")
        verdict.check(example.picture() == first, "48 frames on, the window is not as it began")

        end_with_key(example, verdict, "palette", "char 27", "a key")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
