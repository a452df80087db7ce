#!/usr/bin/env python3
"""The mouse example as its comments tell it: the left button paints orange squares (4 pixels
from the middle to the edge at first) where it goes down and wherever the mouse moves while it is
held; each notch of the wheel away from the user makes them a pixel bigger, towards the user a
pixel smaller (1 to 40); the right button clears the window; places outside the window are not
painted. The mouse hook hands the places over; the squares appear in the example's next frame."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from driven_example import (  # noqa: E402
    DrivenExample, end_with_key, failures_recorded, save_expected_png, save_png, start,
)

WIDTH, HEIGHT = 640, 480
BACKGROUND, ORANGE = 0x000000, 0xFF9000


class Canvas:
    """What the window should show: squares, both edges included, clipped to the window."""

    def __init__(self):
        self.squares = []

    def paint(self, x, y, size):
        self.squares.append((x - size, y - size, x + size, y + size))

    def color_at(self, x, y):
        for left, top, right, bottom in self.squares:
            if left <= x <= right and top <= y <= bottom:
                return ORANGE
        return BACKGROUND


def check(verdict, example, canvas, when, work_dir):
    """Lets the example take one frame and compares its window with the canvas."""
    example.command("step")
    picture = example.picture()
    wrong = [(x, y, picture.at(x, y)) for y in range(HEIGHT) for x in range(WIDTH)
             if picture.at(x, y) != canvas.color_at(x, y)]
    if not verdict.check(not wrong, f"{when}: {len(wrong)} pixels differ, the first: " + ", ".join(
            f"({x}, {y}) is {c:06x}" for x, y, c in wrong[:5])):
        tag = when.replace(" ", "-")
        verdict.note("actual: " + save_png(work_dir, f"mouse-{tag}-actual.png", picture))
        verdict.note("expected: " + save_expected_png(work_dir, f"mouse-{tag}-expected.png",
                                                      WIDTH, HEIGHT, canvas.color_at))


def main():
    args, verdict = start("mouse")
    example = DrivenExample(args.driven, args.work_dir)
    canvas = Canvas()
    mouse = example.command  # each mouse command returns once the example's hook has had it
    with failures_recorded(example, verdict):
        verdict.require(example.window("MOUSE") == (WIDTH, HEIGHT), "the window is not 640 by 480")
        check(verdict, example, canvas, "at the start", args.work_dir)

        # A click paints; moving without a button does not.
        mouse("mouse left-down 100 100 left")
        mouse("mouse left-up 100 100 none")
        canvas.paint(100, 100, 4)
        mouse("mouse move 300 200 none")
        mouse("mouse middle-down 320 200 middle")
        mouse("mouse middle-up 320 200 none")
        check(verdict, example, canvas, "after a click", args.work_dir)

        # A drag paints where the button goes down and wherever it moves, also out of the window
        # and back, and on the window's edge.
        mouse("mouse left-down 200 300 left")
        for x, y in ((230, 310), (260, 320), (-20, 320), (700, 900), (639, 479), (636, 2)):
            mouse(f"mouse move {x} {y} left+shift")
        mouse("mouse left-up 636 2 none")
        mouse("mouse move 400 400 none")
        for x, y in ((200, 300), (230, 310), (260, 320), (639, 479), (636, 2)):
            canvas.paint(x, y, 4)
        check(verdict, example, canvas, "after a drag", args.work_dir)

        # The wheel: three notches away, then more towards the user than the squares can shrink.
        mouse("mouse wheel 10 10 none 360")
        mouse("mouse left-down 500 100 left")
        mouse("mouse left-up 500 100 none")
        canvas.paint(500, 100, 7)
        mouse("mouse wheel 10 10 none -12000")
        mouse("mouse left-down 500 200 left")
        mouse("mouse left-up 500 200 none")
        canvas.paint(500, 200, 1)
        check(verdict, example, canvas, "after the wheel", args.work_dir)

        # The right button clears, also what was waiting to be painted before it; what comes after
        # is painted.
        mouse("mouse left-down 50 400 left")
        mouse("mouse right-down 60 400 left+right")
        mouse("mouse right-up 60 400 left")
        mouse("mouse move 70 400 left")
        mouse("mouse left-up 70 400 none")
        canvas.squares.clear()
        canvas.paint(70, 400, 1)
        check(verdict, example, canvas, "after the right button", args.work_dir)

        end_with_key(example, verdict, "mouse", "char 32", "a key")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
