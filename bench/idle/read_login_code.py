#!/usr/bin/env python3
"""Reads the four digits of the login dialog's verification code from a
picture of the dialog, so that a script can log in to the real program on
an X server as a user would. The digits' glyphs are read from the control's
own source (zeb/controls/identify_code.cpp), never copied here.

  read_login_code.py DIALOG.ppm SOURCE_ROOT

DIALOG.ppm: the dialog's client area as a binary PPM (ImageMagick's
`import -window ID ppm:FILE`). Prints the digits; exits 1 when a digit is
not read with certainty.
"""
import re
import sys

# Where the code's picture stands in the dialog (its template) and where
# the control draws each glyph's dots inside it (DrawIdentifyCode).
PICTURE_X, PICTURE_Y = 295, 210
GLYPH_SIDE = 10


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit("read_login_code: not an 8-bit binary PPM: %s" % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, pixels


def glyphs(source_root):
    text = open(source_root + "/zeb/controls/identify_code.cpp", encoding="utf-8").read()
    table = text[text.index("kGlyphs[10]"):]
    table = table[:table.index("};")]
    digits = []
    for entry in re.split(r"//\s*\d\s*\n", table)[1:]:
        rows = re.findall(r'"([01]{%d})"' % GLYPH_SIDE, entry)
        digits.append("".join(rows))
    if len(digits) != 10 or any(len(d) != GLYPH_SIDE * GLYPH_SIDE for d in digits):
        raise SystemExit("read_login_code: the glyph table of identify_code.cpp changed shape")
    return digits


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    width, height, pixels = read_ppm(sys.argv[1])
    table = glyphs(sys.argv[2])

    def black(x, y):
        x += PICTURE_X
        y += PICTURE_Y
        if not (0 <= x < width and 0 <= y < height):
            return False
        at = 3 * (y * width + x)
        return pixels[at:at + 3] == b"\0\0\0"

    code = ""
    for i in range(4):
        best = []
        for digit, glyph in enumerate(table):
            inked = missing = stray = 0
            for j in range(GLYPH_SIDE):
                for k in range(2 * GLYPH_SIDE):
                    dot = black(5 + 20 * i + k, 6 + j + k // 11)
                    if glyph[j * GLYPH_SIDE + k // 2] == "0":
                        inked += 1
                        missing += not dot
                    else:
                        stray += dot
            # Every dot of the drawn digit is black; noise blackens a few
            # of the others.
            if missing == 0:
                best.append((stray, digit))
        best.sort()
        if not best or (len(best) > 1 and best[1][0] - best[0][0] < 5):
            sys.stderr.write("read_login_code: digit %d is not certain: %s\n" % (i + 1, best))
            return 1
        code += str(best[0][1])
    print(code)
    return 0


if __name__ == "__main__":
    sys.exit(main())
