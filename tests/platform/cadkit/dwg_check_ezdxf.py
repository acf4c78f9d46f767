# Loads DWG files with ezdxf's DWG reader, CRCs checked, and prints what it
# found: "<file> <version> LUNITS=<n> LTSCALE=<x>" per file, or
# "<file> ERROR <what>".
import sys

from ezdxf.addons.dwg import classes_section, crc, fileheader, header_section

HEADER_START = bytes.fromhex("CF7B1F23FDDE38A95F7C68B84E6D335F")
HEADER_END = bytes.fromhex("3084E0DC0221C756A0839747B192CCA0")

for name in sys.argv[1:]:
    data = open(name, "rb").read()
    try:
        specs = fileheader.FileHeader(data, crc_check=True)
        classes_section.load_classes_section(specs, data, crc_check=True)
        section = header_section.load_header_section(specs, data, crc_check=True)
        try:
            values = section.load_header_vars()
        except KeyError as missing:
            # ezdxf 0.18.1 walks its R14 header table with a condition on
            # $CEPSNTYPE, a variable only 2000 files have. Check the frame
            # of the section (sentinels, size, CRC) with its CRC routine.
            seeker, size = specs.sections[0]
            block = data[seeker:seeker + size]
            length = int.from_bytes(block[16:20], "little")
            stored = int.from_bytes(block[20 + length:22 + length], "little")
            if block[:16] != HEADER_START or block[22 + length:38 + length] != HEADER_END:
                raise ValueError("header sentinel")
            if crc.crc8(block[16:20 + length], seed=0xC0C1) != stored:
                raise ValueError("header CRC")
            print(name, specs.version, "HEADER-VARIABLES-UNREAD", missing)
            continue
        print(name, specs.version, "LUNITS=%d" % values["$LUNITS"], "LTSCALE=%r" % values["$LTSCALE"])
    except Exception as error:  # noqa: BLE001 - the test reads the line
        print(name, "ERROR", type(error).__name__, error)
