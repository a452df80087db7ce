"""Runs an example built with the example driver (tools/example-driver) on the in-memory window
system and talks to it: commands on its standard input, one answer a line on a pipe of its own.
The example stops at its first frame's end and goes on only when told (step, release)."""

import argparse
import contextlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from png_file import write_png  # noqa: E402
from verdict import Stop, Verdict  # noqa: E402

# A whole run of an example; the driver itself gives up on any one wait after 30 seconds.
RUN_TIMEOUT = 120.0


def start(name):
    """Reads the arguments every example test takes (the driven example, a work folder), makes the
    folder, and returns the arguments with the test's verdict, examples.NAME."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--driven", required=True, help=f"the {name} example with the driver")
    parser.add_argument("--work-dir", required=True)
    args = parser.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)
    return args, Verdict(f"examples.{name}")


class DriverError(Exception):
    """The driver answered with an error, or the example ended under it."""


class Picture:
    """An RGB or a grey (index) picture read from a binary PPM or PGM file."""

    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        magic, width, height, depth, pixels = data.split(maxsplit=4)
        assert magic in (b"P6", b"P5") and depth == b"255", f"{path} is no picture of the driver"
        self.width, self.height = int(width), int(height)
        self.channels = 3 if magic == b"P6" else 1
        self.data = pixels[: self.width * self.height * self.channels]

    def at(self, x, y):
        """An RGB pixel as 0xRRGGBB, or an index."""
        at = (y * self.width + x) * self.channels
        if self.channels == 1:
            return self.data[at]
        return self.data[at] << 16 | self.data[at + 1] << 8 | self.data[at + 2]

    def rgb_bytes(self):
        if self.channels == 3:
            return bytes(self.data)
        return bytes(b for v in self.data for b in (v,) * 3)

    def __eq__(self, other):
        return (self.width, self.height, self.data) == (other.width, other.height, other.data)


class DrivenExample:
    def __init__(self, binary, work_dir):
        self.work_dir = work_dir
        self.pictures = 0
        read_end, write_end = os.pipe()
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", TAVLO_DRIVER_REPLY_FD=str(write_end))
        self.process = subprocess.Popen(
            [binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=env, pass_fds=(write_end,), text=True)
        os.close(write_end)
        self.replies = os.fdopen(read_end, "r")

    def command(self, line):
        """Sends one command and returns what its "ok" answer says; DriverError otherwise."""
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise DriverError(f"{line}: the example has ended") from None
        reply = self.replies.readline().rstrip("\n")
        if reply == "ok" or reply.startswith("ok "):
            return reply[3:]
        raise DriverError(f"{line}: {reply or 'the example ended without an answer'}")

    def window(self, title):
        """Waits for the window and for the example to stop at its first frame's end, which it
        does before anything else; the window's client size."""
        width, height = self.command(f"window {title}").split()
        self.command("hold")
        return int(width), int(height)

    def _picture(self, command, suffix):
        self.pictures += 1
        path = os.path.join(self.work_dir, f"picture-{os.getpid()}-{self.pictures}.{suffix}")
        self.command(f"{command} {path}")
        picture = Picture(path)
        os.remove(path)
        return picture

    def picture(self):
        """The window, once it shows everything drawn so far."""
        return self._picture("picture", "ppm")

    def page(self, number):
        """A page through its own colour table."""
        return self._picture(f"page {number}", "ppm")

    def indices(self, number):
        """A page's palette indices."""
        return self._picture(f"indices {number}", "pgm")

    def finish(self):
        """Lets the example go on to its end; its exit status, standard output and error."""
        try:
            out, err = self.process.communicate(timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            return None, out, err
        finally:
            self.replies.close()
        return self.process.returncode, out, err

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        self.replies.close()


def save_png(work_dir, name, picture):
    """Writes a picture next to the test's log, for a look at a failure; its path."""
    path = os.path.join(work_dir, name)
    write_png(path, picture.width, picture.height, picture.rgb_bytes())
    return path


def save_expected_png(work_dir, name, width, height, color_at):
    """Writes the picture a test expected, color_at(x, y) giving 0xRRGGBB; its path."""
    data = bytearray()
    for y in range(height):
        for x in range(width):
            color = color_at(x, y)
            data += bytes((color >> 16 & 255, color >> 8 & 255, color & 255))
    path = os.path.join(work_dir, name)
    write_png(path, width, height, bytes(data))
    return path


def end_with_key(example, verdict, name, key_commands, what):
    """Lets the example run on, sends it a key (one command, or the several of a key with its
    character) and checks that it then ends with status 0."""
    example.command("release")
    for command in [key_commands] if isinstance(key_commands, str) else key_commands:
        example.command(command)
    status, _, err = example.finish()
    verdict.check(status == 0, f"after {what} {name} ended with {status}: {err.strip()!r}")


@contextlib.contextmanager
def failures_recorded(example, verdict):
    """Turns a driver error or a stop inside the block into a failed check, the example killed."""
    try:
        yield
    except (DriverError, Stop) as failure:
        example.kill()
        verdict.check(False, str(failure))


def run_to_each_ending(args, verdict, title, size, endings, look):
    """Runs the example once for each ending (a name and the command that ends it, then anything
    the test keeps with it): checks its window's size, hands the first run's picture, taken where
    it waits for its key, to look, then sends the command. Returns (ending, status, out, err) of
    each run; a driver error or a failed requirement is a failed check that ends the runs."""
    results = []
    for i, ending in enumerate(endings):
        example = DrivenExample(args.driven, args.work_dir)
        try:
            verdict.require(example.window(title) == size,
                            f"the window is not {size[0]} by {size[1]}")
            if i == 0:
                look(example.picture())
            example.command("release")
            example.command(ending[1])
            results.append((ending, *example.finish()))
        except (DriverError, Stop) as failure:
            example.kill()
            verdict.check(False, str(failure))
            break
    return results
