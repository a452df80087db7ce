#!/usr/bin/env python3
"""The gl-triangle example on a real screen: a shaded triangle drawn with OpenGL on page 1 and
shown, in the default palette's colours; after a key another one drawn straight on the window, in
true colour; after a second key the program ends with exit code 0. The screen is compared with
the expected colours at a few points: the clear colour, near each corner, and at the middle."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from png_file import write_png  # noqa: E402
from verdict import Stop, Verdict  # noqa: E402
from x_session import SessionError, XSession  # noqa: E402

WIDTH, HEIGHT = 640, 480
CAPTION = "GL TRIANGLE"
STAGE_TIMEOUT = 30.0  # opening with OpenGL and the first frame; generous for sanitizer builds
PRESENT_TIMEOUT = 5.0

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def corners(pointing_up):
    """The triangle's corners on the screen (x right, y down) with their colours: OpenGL's
    (-0.8, -tip), (0.8, -tip), (0, tip) on a 640 by 480 viewport."""
    base_y = HEIGHT * 0.9 if pointing_up else HEIGHT * 0.1
    tip_y = HEIGHT * 0.1 if pointing_up else HEIGHT * 0.9
    return [((WIDTH * 0.1, base_y), RED), ((WIDTH * 0.9, base_y), GREEN),
            ((WIDTH * 0.5, tip_y), BLUE)]


def shade(pointing_up, x, y):
    """The colour that smooth shading gives the centre of pixel (x, y): the corners' colours
    weighted by the pixel's barycentric coordinates."""
    (a, ca), (b, cb), (c, cc) = corners(pointing_up)
    px, py = x + 0.5, y + 0.5
    area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])
    wa = ((b[0] - px) * (c[1] - py) - (c[0] - px) * (b[1] - py)) / area
    wb = ((c[0] - px) * (a[1] - py) - (a[0] - px) * (c[1] - py)) / area
    wc = 1.0 - wa - wb
    assert min(wa, wb, wc) > 0, f"({x}, {y}) is not inside the triangle"
    return tuple(wa * ca[i] + wb * cb[i] + wc * cc[i] for i in range(3))


# Page 1 in 256 palette colours: each point's expected colour is the default palette entry
# nearest to its shade (0000a8 is entry 1, the clear colour itself; fc0000, 00fc00 and 0000fc are
# entries 40, 48 and 32; 545454 is entry 8, nearest to the grey at the middle).
PAGE_POINTS = [
    ((5, 5), "0000a8", "clear colour"),
    ((72, 428), "fc0000", "near the red corner"),
    ((567, 428), "00fc00", "near the green corner"),
    ((320, 60), "0000fc", "near the blue corner"),
    ((320, 304), "545454", "middle"),
]
# The window in true colour: the shade itself, within rounding.
WINDOW_POINTS = [((5, 5), "clear colour"), ((72, 52), "near the red corner"),
                 ((567, 52), "near the green corner"), ((320, 420), "near the blue corner"),
                 ((320, 176), "middle"), ((200, 100), "left of the middle")]
TOLERANCE = 2


def check_points(verdict, image, expected, artifacts, name):
    """expected: (x, y) -> (r, g, b, tolerance, what). True when every point matches."""
    wrong = []
    for (x, y), (r, g, b, tolerance, what) in expected.items():
        actual = image.pixel(x, y)
        if any(abs(actual[i] - (r, g, b)[i]) > tolerance for i in range(3)):
            wrong.append(f"({x}, {y}) {what}: {bytes(actual).hex()} instead of "
                         f"{round(r):02x}{round(g):02x}{round(b):02x}")
    if wrong and artifacts:
        os.makedirs(artifacts, exist_ok=True)
        write_png(os.path.join(artifacts, f"{name}.png"), image.width, image.height, image.rgb)
    return wrong


def await_points(verdict, session, origin, expected, artifacts, name):
    deadline = time.monotonic() + PRESENT_TIMEOUT
    while True:
        image = session.screenshot().crop(origin[0], origin[1], WIDTH, HEIGHT)
        wrong = check_points(verdict, image, expected, None, name)
        if not wrong or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    if wrong:
        check_points(verdict, image, expected, artifacts, name)
    verdict.check(not wrong, f"{name}: {'; '.join(wrong)}; screenshot in {artifacts}")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--program", help="default: BUILD_DIR/examples/gl-triangle")
    args = parser.parse_args()
    args.program = args.program or os.path.join(args.build_dir, "examples", "gl-triangle")
    args.artifacts = os.path.join(args.build_dir, "e2e-artifacts", "test_gl_triangle")
    return args


def run(verdict, session, program_path, artifacts):
    program = session.launch([program_path])
    try:
        def await_line(start):
            line = program.read_line(STAGE_TIMEOUT)
            verdict.require(line is not None and line.startswith(start),
                            f"gl-triangle printed {line!r} instead of {start!r}...; running: "
                            f"{program.running()}; stderr: {program.stderr_text()!r}")

        await_line("A shaded triangle on page 1")
        window = session.wait_for_window(CAPTION, STAGE_TIMEOUT)
        verdict.require(window is not None, f"no window titled {CAPTION!r}")
        geometry = session.geometry(window)
        verdict.require(geometry is not None and geometry[2:] == (WIDTH, HEIGHT),
                        f"client area {geometry}, expected {WIDTH}x{HEIGHT}")

        page = {}
        for (x, y), hex_rgb, what in PAGE_POINTS:
            rgb = bytes.fromhex(hex_rgb)
            page[(x, y)] = (rgb[0], rgb[1], rgb[2], 0, what)
        await_points(verdict, session, geometry[:2], page, artifacts, "page")

        session.press_keys(window, "space")
        await_line("Another one on the window itself")
        direct = {}
        for (x, y), what in WINDOW_POINTS:
            shaded = (0, 0, 0) if what == "clear colour" else shade(False, x, y)
            direct[(x, y)] = (*shaded, TOLERANCE, what)
        await_points(verdict, session, geometry[:2], direct, artifacts, "window")

        session.press_keys(window, "space")
        code = program.wait(STAGE_TIMEOUT)
        verdict.check(code == 0, f"gl-triangle exited {code}, expected 0; "
                      f"stderr: {program.stderr_text()!r}")
    finally:
        program.stop()


def main():
    args = parse_arguments()
    verdict = Verdict("test_gl_triangle")
    if not os.access(args.program, os.X_OK):
        verdict.check(False, f"{args.program} is not built")
        return verdict.finish()
    try:
        with XSession() as session:
            verdict.note(f"Xvfb on {session.display}")
            run(verdict, session, args.program, args.artifacts)
    except (Stop, SessionError) as failure:
        verdict.check(False, str(failure))
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
