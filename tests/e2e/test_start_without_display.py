#!/usr/bin/env python3
"""effects and figures started where no window can be made: DISPLAY naming no X server, and
SDL_VIDEODRIVER=wayland without XDG_RUNTIME_DIR, where Wayland's library prints a complaint at
every try of a connection. Each program ends at once with status 1; its one line carries the
window system's reason (SDL's words), and nothing else on standard error comes more than once."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from verdict import Verdict  # noqa: E402
from x_session import Program, program_env, unused_display  # noqa: E402

END_LIMIT = 10.0


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    args = parser.parse_args()
    args.programs = {name: os.path.join(args.build_dir, name) for name in ("effects", "figures")}
    return args


def no_x_server():
    return program_env(unused_display(first=160))


def wayland_without_runtime_dir():
    env = program_env(unused_display(first=160))
    env["SDL_VIDEODRIVER"] = "wayland"
    env.pop("XDG_RUNTIME_DIR", None)
    return env


SETTINGS = [
    ("DISPLAY names no X server", no_x_server, "x11"),
    ("SDL_VIDEODRIVER=wayland without XDG_RUNTIME_DIR", wayland_without_runtime_dir, "wayland"),
]


def check(verdict, name, path, setting, make_env, driver):
    program = Program([path], make_env())
    try:
        code = program.wait(END_LIMIT)
        verdict.require(code is not None, f"{name}, {setting}: still running after {END_LIMIT} s")
        stderr = program.stderr_text()
        verdict.check(code == 1, f"{name}, {setting}: exited {code}, expected 1")
        lines = stderr.splitlines()
        verdict.check(bool(lines) and stderr.endswith("\n"),
                      f"{name}, {setting}: nothing, or no whole line, on standard error")
        if not lines:
            return
        ours = lines[-1]
        verdict.check(ours.startswith(f"{name}: cannot open the "),
                      f"{name}, {setting}: the last line is not the program's: {ours!r}")
        verdict.check(f"SDL: {driver} not available" in ours,
                      f"{name}, {setting}: the line does not carry SDL's reason: {ours!r}")
        others = lines[:-1]
        verdict.check(len(others) == len(set(others)),
                      f"{name}, {setting}: a platform complaint comes more than once: {others!r}")
        verdict.note(f"{name}, {setting}: {stderr!r}")
    finally:
        program.stop()


def main():
    args = parse_arguments()
    verdict = Verdict("test_start_without_display")
    for name, path in args.programs.items():
        if not os.access(path, os.X_OK):
            verdict.check(False, f"{path} is not built")
            continue
        for setting, make_env, driver in SETTINGS:
            try:
                check(verdict, name, path, setting, make_env, driver)
            except Exception as failure:  # a Stop from require, or a tool that failed
                verdict.check(False, f"{name}, {setting}: {failure}")
    return verdict.finish()


if __name__ == "__main__":
    sys.exit(main())
