"""Reads GIF files, animated ones included, written out here from the GIF89a format so that the
tests check what the tool writes with a reader of their own."""

import struct


class Frame:
    """One image of a GIF: where it lies on the canvas, its indices and colour table, its
    control block, and the whole canvas after it was drawn (rows of (red, green, blue))."""

    def __init__(self):
        self.left = self.top = self.width = self.height = 0
        self.indices = b""
        self.local_table = None
        self.table = []
        self.delay = None
        self.disposal = 0
        self.transparent = None
        self.canvas = None


class Gif:
    def __init__(self):
        self.version = b""
        self.width = self.height = 0
        self.global_table = None
        self.loop = None  # the NETSCAPE2.0 loop count; 0 loops forever
        self.frames = []


def _table(data, pos, flags):
    size = 2 << (flags & 7)
    entries = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(size)]
    return entries, pos + 3 * size


def _sub_blocks(data, pos):
    """Returns the bytes of a run of sub-blocks and the position after its terminator."""
    out = bytearray()
    while True:
        size = data[pos]
        pos += 1
        if size == 0:
            return bytes(out), pos
        out += data[pos:pos + size]
        pos += size


def lzw_decode(data, min_code_size, pixel_count):
    """GIF's variable-length LZW: codes packed from the low bits up, a clear code and an end
    code after the literals, the code size growing up to 12 bits as the table fills."""
    clear = 1 << min_code_size
    end = clear + 1
    size = min_code_size + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    out = bytearray()
    previous = None
    acc = 0
    bits = 0
    for byte in data:
        acc |= byte << bits
        bits += 8
        while bits >= size:
            code = acc & ((1 << size) - 1)
            acc >>= size
            bits -= size
            if code == clear:
                table = table[:clear + 2]
                size = min_code_size + 1
                previous = None
                continue
            if code == end:
                return bytes(out[:pixel_count])
            if previous is None:
                entry = table[code]
            elif code < len(table):
                entry = table[code]
                if len(table) < 4096:
                    table.append(previous + entry[:1])
            elif code == len(table):
                entry = previous + previous[:1]
                table.append(entry)
            else:
                raise ValueError("LZW code %d past the table of %d" % (code, len(table)))
            out += entry
            previous = entry
            if len(table) == (1 << size) and size < 12:
                size += 1
    raise ValueError("LZW data without an end code")


def read_gif(path):
    with open(path, "rb") as f:
        data = f.read()
    gif = Gif()
    gif.version = data[:6]
    if gif.version not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF")
    gif.width, gif.height, flags, background, _ = struct.unpack("<HHBBB", data[6:13])
    pos = 13
    if flags & 0x80:
        gif.global_table, pos = _table(data, pos, flags)
    canvas = [[(0, 0, 0)] * gif.width for _ in range(gif.height)]
    control = None
    while True:
        kind = data[pos]
        pos += 1
        if kind == 0x3B:
            if control is not None:
                raise ValueError("a control block with no image after it")
            return gif
        if kind == 0x21:
            label = data[pos]
            body, pos = _sub_blocks(data, pos + 1)
            if label == 0xF9:
                if len(body) != 4:
                    raise ValueError("graphics control block of %d bytes" % len(body))
                packed, delay, transparent = struct.unpack("<BHB", body)
                control = ((packed >> 2) & 7, delay, transparent if packed & 1 else None)
            elif label == 0xFF and body[:11] == b"NETSCAPE2.0":
                if body[11] != 1:
                    raise ValueError("unknown NETSCAPE2.0 sub-block")
                (gif.loop,) = struct.unpack("<H", body[12:14])
            continue
        if kind != 0x2C:
            raise ValueError("unknown block 0x%02X at %d" % (kind, pos - 1))
        frame = Frame()
        frame.left, frame.top, frame.width, frame.height, flags = struct.unpack(
            "<HHHHB", data[pos:pos + 9])
        pos += 9
        if flags & 0x40:
            raise ValueError("interlaced images are not read here")
        if flags & 0x80:
            frame.local_table, pos = _table(data, pos, flags)
        frame.table = frame.local_table or gif.global_table
        if frame.table is None:
            raise ValueError("an image without a colour table")
        if frame.left + frame.width > gif.width or frame.top + frame.height > gif.height:
            raise ValueError("an image that leaves the canvas")
        min_code_size = data[pos]
        compressed, pos = _sub_blocks(data, pos + 1)
        frame.indices = lzw_decode(compressed, min_code_size, frame.width * frame.height)
        if len(frame.indices) != frame.width * frame.height:
            raise ValueError("an image short of pixels")
        if control is not None:
            frame.disposal, frame.delay, frame.transparent = control
            control = None
        if frame.disposal not in (0, 1):
            raise ValueError("disposal %d is not read here" % frame.disposal)
        for y in range(frame.height):
            row = canvas[frame.top + y]
            for x in range(frame.width):
                index = frame.indices[y * frame.width + x]
                if index != frame.transparent:
                    row[frame.left + x] = frame.table[index]
        frame.canvas = [list(row) for row in canvas]
        gif.frames.append(frame)
