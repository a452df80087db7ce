#!/usr/bin/env python3
"""A display that goes away under a program's window, on a real X server (Xvfb): the X server
killed while effects or figures shows its window, the program's connection broken by the server
(the server lives on), and both while key_wait_demo waits for a key in NextKey. Each time the
program ends within two seconds with status 1 and exactly one line on standard error, and leaves
no process behind."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from program_checks import describe  # noqa: E402
from verdict import Stop, Verdict  # noqa: E402
from x_session import SessionError, XSession  # noqa: E402

# (what is tried, program, caption of the window that goes, how it goes)
CASES = [
    ("effects, X server killed", "effects", "STELUTE", "kill_server"),
    ("figures, X server killed", "figures", "FIGURI DEFORMABILE", "kill_server"),
    ("figures, connection broken", "figures", "FIGURI DEFORMABILE", "break_connection"),
    ("key_wait_demo in NextKey, connection broken", "key_wait_demo", "KEY WAIT",
     "break_connection"),
    ("key_wait_demo in NextKey, X server killed", "key_wait_demo", "KEY WAIT", "kill_server"),
]

END_LIMIT = 2.0  # from the loss to the end of the program
WINDOW_TIMEOUT = 20.0  # generous: sanitizer builds start slowly
SETTLE = 0.5  # the program is well into its frames, or into its wait for a key


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    args = parser.parse_args()
    args.programs = {
        "effects": os.path.join(args.build_dir, "effects"),
        "figures": os.path.join(args.build_dir, "figures"),
        "key_wait_demo": os.path.join(args.build_dir, "tests", "key_wait_demo"),
    }
    return args


def processes_left(path, display):
    """Pids of the processes that run `path` under `display`."""
    real = os.path.realpath(path)
    wanted = f"DISPLAY={display}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.path.realpath(f"/proc/{entry}/exe") != real:
                continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue  # gone meanwhile, or not ours to look at
    return found


def wait_for_window(session, program, caption):
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while time.monotonic() < deadline and program.running():
        found = session.find_windows(caption, only_visible=True)
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def run_case(verdict, name, path, caption, how):
    with XSession() as session:
        program = session.launch([path])
        try:
            window = wait_for_window(session, program, caption)
            verdict.require(window is not None,
                            f"{name}: no window came; " + describe(session, program, name))
            if caption == "KEY WAIT":
                line = program.read_line(WINDOW_TIMEOUT)
                verdict.require(line == "waiting", f"{name}: expected 'waiting', read {line!r}")
            time.sleep(SETTLE)
            verdict.require(program.running(),
                            f"{name}: ended before the loss; " + describe(session, program, name))

            if how == "kill_server":
                session.kill_server()
            else:
                session.break_connection(window)
            lost_at = time.monotonic()
            code = program.wait(END_LIMIT)
            took = time.monotonic() - lost_at
            verdict.require(code is not None, f"{name}: still running {END_LIMIT} s after the "
                            f"loss; stderr: {program.stderr_text()!r}")
            stderr = program.stderr_text()
            verdict.check(code == 1, f"{name}: exited {code}, expected 1; stderr: {stderr!r}")
            lines = stderr.splitlines()
            verdict.check(len(lines) == 1 and stderr.endswith("\n"),
                          f"{name}: wrote {stderr!r} on standard error; expected exactly one line")
            verdict.check("lost" in stderr, f"{name}: the line does not say the window was "
                          f"lost: {stderr!r}")
            left = processes_left(path, session.display)
            verdict.check(not left, f"{name}: processes left behind: {left}")
            verdict.note(f"{name}: ended {took:.2f} s after the loss: {stderr.strip()!r}")
        finally:
            program.stop()


def main():
    args = parse_arguments()
    verdict = Verdict("test_display_loss")
    for path in args.programs.values():
        if not os.access(path, os.X_OK):
            verdict.check(False, f"{path} is not built")
            return verdict.finish()
    for name, program, caption, how in CASES:
        try:
            run_case(verdict, name, args.programs[program], caption, how)
        except (Stop, SessionError) as failure:
            verdict.check(False, str(failure))
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
