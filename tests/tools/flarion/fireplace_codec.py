"""The fireplace record's 444-byte form, encoded here from its layout table
alone, to check the tool's writer against.

    fireplace_codec.py init|pattern FILE

"init": the record fresh from clearing (everything 0, colours 65535, texture
scales 100). "pattern": every element of field number k (counted from 0 in
the table, pads and reserved words not counted) holds pattern(k, element), as
the C++ test fills it. Prints the first differing byte with its field and
exits 1, or prints "ok".
"""
import struct
import sys

# (field, little-endian struct code of one element, elements); None: a pad
# byte; "reserved": a 32-bit word always 0.
LAYOUT = [
    ("fireplaceID", "I", 1), ("style", "H", 1), ("defaultStyle", "H", 1),
    ("faceCount", "H", 1), ("activeFace", "H", 1), ("isBuilt", "B", 1), None,
    ("incrementAmount", "f", 1), ("rotationAngle", "f", 1),
    ("reserved", "I", 2),
    ("faceInclude", "B", 3), None,
    ("faceWidth", "f", 3), ("faceHeight", "f", 3), ("faceDepth", "f", 3),
    ("faceTextureID", "i", 3), ("faceColor", "H", 9), ("faceTextureScale", "h", 6),
    ("fireboxWidth", "f", 2), ("fireboxHeight", "f", 2), ("fireboxDepth", "f", 2),
    ("fireboxElevation", "f", 2), ("fireboxTextureID", "i", 2),
    ("fireboxColor", "H", 6), ("fireboxTextureScale", "h", 4),
    ("hearthInclude", "B", 3), None,
    ("hearthWidth", "f", 3), ("hearthHeight", "f", 3), ("hearthDepth", "f", 3),
    ("hearthTextureID", "i", 3), ("hearthColor", "H", 9), ("hearthTextureScale", "h", 6),
    ("angledHearth", "h", 1),
    ("mantleInclude", "B", 3), None,
    ("mantleWidth", "f", 3), ("mantleHeight", "f", 3), ("mantleDepth", "f", 3),
    ("mantleElevation", "f", 3), ("mantleTextureID", "i", 3),
    ("mantleColor", "H", 9), ("mantleTextureScale", "h", 6),
    ("chimneyInclude", "B", 1), None,
    ("chimneyWidth", "f", 1), ("chimneyHeight", "f", 1), ("chimneyDepth", "f", 1),
    ("chimneyElevation", "f", 1), ("chimneyTextureID", "i", 1),
    ("chimneyColor", "H", 3), ("chimneyTextureScale", "h", 2),
    ("chimneyPotInclude", "B", 2),
    ("chimneyPotWidth", "f", 2), ("chimneyPotHeight", "f", 2), ("chimneyPotDepth", "f", 2),
    ("chimneyPotElevation", "f", 2), ("chimneyPotTextureID", "i", 2),
    ("chimneyPotColor", "H", 6), ("chimneyPotTextureScale", "h", 4),
]


def pattern(k, element, code):
    if code == "B":
        return k + element + 1
    if code == "f":
        return k + element * 0.25 + 0.5
    if code in "hi":
        return -(k * 8 + element + 1)
    return k * 8 + element + 1


def init(name, element, code):
    if name.endswith("Color"):
        return 65535
    if name.endswith("TextureScale"):
        return 100
    return 0


def encode(value_of):
    data = bytearray()
    owners = []
    k = 0
    for entry in LAYOUT:
        if entry is None:
            data += b"\0"
            owners.append("pad")
            continue
        name, code, count = entry
        for element in range(count):
            value = 0 if name == "reserved" else value_of(name if value_of is init else k, element, code)
            chunk = struct.pack("<" + code, value)
            data += chunk
            owners += [f"{name}[{element}]"] * len(chunk)
        if name != "reserved":
            k += 1
    return bytes(data), owners


def main():
    mode, path = sys.argv[1], sys.argv[2]
    expected, owners = encode(init if mode == "init" else pattern)
    assert len(expected) == 444, len(expected)
    with open(path, "rb") as f:
        actual = f.read()
    for offset in range(min(len(actual), len(expected))):
        if actual[offset] != expected[offset]:
            print(f"byte {offset} ({owners[offset]}): expected 0x{expected[offset]:02x}, "
                  f"written 0x{actual[offset]:02x}")
            return 1
    if len(actual) != len(expected):
        print(f"written {len(actual)} bytes, expected {len(expected)}")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
