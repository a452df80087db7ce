#!/usr/bin/env python3
"""The pages example as its comments tell it: each frame is drawn on the page the window does not
show, pages 1 and 0 taking turns, and then shown whole. A red box 80 pixels square, rows 200 to
279, slides 8 pixels a frame from the left edge to the right and back; a yellow ball of radius
40 round column 320 bounces 6 pixels a frame between the top and the bottom. The colours are the
default palette's nearest to the named red and yellow."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from driven_example import (  # noqa: E402
    DrivenExample, end_with_key, failures_recorded, save_png, start,
)

WIDTH, HEIGHT = 640, 480
BLACK, RED, YELLOW = 0x000000, 0xFC0000, 0xFCFC00  # default palette entries 0, 40 and 44
BOX_SIZE, BOX_TOP, BOX_SPEED = 80, 200, 8
BALL_X, BALL_RADIUS, BALL_SPEED = 320, 40, 6


def positions(frames):
    """The box's left column and the ball's centre row in frames 0 to frames - 1."""
    box, box_speed, ball, ball_speed = 0, BOX_SPEED, BALL_RADIUS, BALL_SPEED
    found = []
    for _ in range(frames):
        found.append((box, ball))
        box += box_speed
        if box <= 0 or box >= WIDTH - BOX_SIZE:
            box_speed = -box_speed
        ball += ball_speed
        if ball <= BALL_RADIUS or ball >= HEIGHT - 1 - BALL_RADIUS:
            ball_speed = -ball_speed
    return found


def check_frame(verdict, picture, frame, box, ball, where, work_dir):
    """A frame as drawn: the box exactly, the ball where it crosses its axes, nothing else."""
    wrong = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            color = picture.at(x, y)
            in_box = box <= x < box + BOX_SIZE and BOX_TOP <= y < BOX_TOP + BOX_SIZE
            if in_box and color != RED:
                wrong.append(f"({x}, {y}) in the box is {color:06x}")
            elif not in_box and color == RED:
                wrong.append(f"({x}, {y}) outside the box is red")
            elif color not in (BLACK, RED, YELLOW):
                wrong.append(f"({x}, {y}) is {color:06x}")
    for x, y in ((BALL_X, ball - BALL_RADIUS), (BALL_X - BALL_RADIUS, ball),
                 (BALL_X + BALL_RADIUS, ball), (BALL_X, ball + BALL_RADIUS)):
        if 0 <= y < HEIGHT and picture.at(x, y) != YELLOW:
            wrong.append(f"({x}, {y}) on the ball is {picture.at(x, y):06x}")
    if picture.at(BALL_X, ball) != BLACK:
        wrong.append(f"the ball's middle ({BALL_X}, {ball}) is {picture.at(BALL_X, ball):06x}")
    if not verdict.check(not wrong, f"frame {frame} ({where}): " + "; ".join(wrong[:5])):
        name = f"pages-frame{frame}-{where.replace(' ', '')}.png"
        verdict.note("actual: " + save_png(work_dir, name, picture))


def main():
    args, verdict = start("pages")
    # Frames to look at: the first ones, and those round the box's turn at the right edge.
    looked_at = [1, 2, 3, 69, 70, 71, 72]
    expected = positions(looked_at[-1] + 1)
    example = DrivenExample(args.driven, args.work_dir)
    with failures_recorded(example, verdict):
        verdict.require(example.window("PAGES") == (WIDTH, HEIGHT), "the window is not 640 by 480")
        # Stopped before its first frame; each step draws one frame and shows it.
        shown_frames = 0
        for frame in looked_at:
            example.command(f"step {frame + 1 - shown_frames}")
            shown_frames = frame + 1
            window = example.picture()
            pages = [example.page(0), example.page(1)]
            # Frame n is drawn on page 1 when n is even, on page 0 when it is odd.
            shown = 1 - frame % 2
            verdict.check(window == pages[shown],
                          f"after frame {frame} the window is not page {shown}")
            box, ball = expected[frame]
            check_frame(verdict, window, frame, box, ball, "window", args.work_dir)
            before_box, before_ball = expected[frame - 1]
            check_frame(verdict, pages[1 - shown], frame - 1, before_box, before_ball,
                        f"page {1 - shown}", args.work_dir)

        end_with_key(example, verdict, "pages", ["key 13", "char 13"], "Enter")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
