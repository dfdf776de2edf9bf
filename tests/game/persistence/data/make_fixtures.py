#!/usr/bin/env python3
"""Regenerates the known-answer fixtures of the persistence and local-ranking tests.

The cipher work is done by the openssl command line and Python's hashlib, never by the code
under test:
  salt      = MD5(UTF-8 password)                      (openssl dgst -md5, checked by hashlib)
  key | iv  = PBKDF2-HMAC-SHA1(password, salt, 1000, 32 bytes)     (hashlib.pbkdf2_hmac)
  cipher    = AES-128-CBC with PKCS#7 padding          (openssl enc -aes-128-cbc -K -iv)
  text form = Base64 without line breaks               (openssl base64 -A)

Run from anywhere: python3 tests/game/persistence/data/make_fixtures.py
Writes tests/game/persistence/data/*.tsv and tests/game/records/data/*.
"""

import hashlib
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDS_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "records", "data"))


def run(args, data):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def md5_hex(text):
    out = run(["openssl", "dgst", "-md5", "-r"], text.encode("utf-8")).decode().split()[0]
    assert out == hashlib.md5(text.encode("utf-8")).hexdigest()
    return out.upper()


def derive(password):
    pw = password.encode("utf-8")
    salt = bytes.fromhex(md5_hex(password))
    out = hashlib.pbkdf2_hmac("sha1", pw, salt, 1000, 32)
    return out[:16].hex(), out[16:].hex()


def aes(data, password, pad=True):
    key, iv = derive(password)
    args = ["openssl", "enc", "-aes-128-cbc", "-K", key, "-iv", iv]
    if not pad:
        args.append("-nopad")
    return run(args, data)


def decrypts(data, password):
    key, iv = derive(password)
    done = subprocess.run(["openssl", "enc", "-d", "-aes-128-cbc", "-K", key, "-iv", iv],
                          input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.returncode == 0


def b64(data):
    return run(["openssl", "base64", "-A"], data).decode()


def ticks(year, month, day, hour, minute, second, hundred_ns=0):
    import datetime
    start = datetime.datetime(1, 1, 1)
    moment = datetime.datetime(year, month, day, hour, minute, second)
    delta = moment - start
    return (delta.days * 86400 + delta.seconds) * 10_000_000 + hundred_ns


# --- encrypted preference entries --------------------------------------------------------

# type, plain key, value as the test reads it, payload bytes
LAST_PLAY = ticks(2024, 5, 6, 7, 8, 9, 1234567)
ENTRIES = [
    ("int", "TotalTimeInt", "3599", struct.pack("<i", 3599)),
    ("int", "Negative", "-2", struct.pack("<i", -2)),
    ("float", "TotalTime", repr(struct.unpack("<f", struct.pack("<f", 3599.9))[0]),
     struct.pack("<f", 3599.9)),
    ("bool", "SoundOn", "true", struct.pack("<i", 1)),
    ("bool", "VibrateOn", "false", struct.pack("<i", 0)),
    ("long", "BigLong", "-1234567890123", struct.pack("<q", -1234567890123)),
    ("double", "Ratio", repr(0.1), struct.pack("<d", 0.1)),
    ("datetime", "LastPlay", str(LAST_PLAY), struct.pack("<q", LAST_PLAY)),
    ("text", "RankingName", "Kaede \u6953", "Kaede \u6953".encode("utf-8")),
    # Exactly one block: the cipher text gets a full block of padding.
    ("text", "RankingUid", "0123456789abcdef", b"0123456789abcdef"),
    ("bytes", "AlbumUnlocked", "0100ff8007", bytes.fromhex("0100ff8007")),
    # A key outside ASCII hashes and derives from its UTF-8 bytes.
    ("int", "\u5730\u56f3", "42", struct.pack("<i", 42)),
]


def write_entries():
    lines = ["# type\tplain key\tvalue\tstore key\tstored text (encrypted)\tplain-mode text"]
    for kind, key, value, payload in ENTRIES:
        # Plain mode keeps ints, floats, bools and texts native; the others as Base64 text.
        plain = b64(payload) if kind in ("long", "double", "datetime", "bytes") else "-"
        lines.append("\t".join([kind, key, value, md5_hex(key), b64(aes(payload, key)), plain]))
    with open(os.path.join(HERE, "prefs_entries.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_damaged_entries():
    key = "Damaged"
    good = aes(struct.pack("<i", 7), key)
    # One block whose plain text ends in 0x00: no valid PKCS#7 padding.
    bad_padding = aes(b"\x07\x00\x00\x00" + b"\x00" * 12, key, pad=False)
    assert not decrypts(bad_padding, key)
    other_key = aes(struct.pack("<i", 7), "SomeoneElse")
    assert not decrypts(other_key, key)
    cases = [
        ("not-base64", "@@ not base64 @@"),
        ("base64-bad-length", b64(good)[:-1]),
        ("bad-padding", b64(bad_padding)),
        ("other-password", b64(other_key)),
        ("truncated-cipher", b64(good[:15])),
    ]
    lines = ["# case\tplain key\tstore key\tstored text"]
    for name, text in cases:
        lines.append("\t".join([name, key, md5_hex(key), text]))
    with open(os.path.join(HERE, "prefs_damaged.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


# --- local ranking files -----------------------------------------------------------------

EUROPE = [  # best first, as a save writes them
    (358765, 1235, 0, 0, ticks(2024, 1, 2, 3, 4, 5)),
    (350000, 10000, 0, 0, ticks(2023, 12, 31, 23, 59, 59, 9999999)),
    (0, 400000, 0, 0, 0),
]
JAPAN = [(359999, 1, 0, 0, ticks(2024, 2, 29, 12, 0, 0))]


def ranking_text(records):
    return "".join("\t".join(str(v) for v in r) + "\n" for r in records).encode("utf-8")


def write_ranking(stage, content, pad=True):
    name = stage + ".rnk"
    data = aes(content, name, pad=pad)
    with open(os.path.join(RECORDS_DIR, md5_hex(name)), "wb") as f:
        f.write(data)
    return data


def write_rankings():
    os.makedirs(RECORDS_DIR, exist_ok=True)
    for entry in os.listdir(RECORDS_DIR):
        if len(entry) == 32:
            os.remove(os.path.join(RECORDS_DIR, entry))
    write_ranking("Europe", ranking_text(EUROPE))
    write_ranking("\u65e5\u672c", ranking_text(JAPAN))
    with open(os.path.join(RECORDS_DIR, "Europe.txt"), "wb") as f:
        f.write(ranking_text(EUROPE))
    # An empty list: one block of padding.
    assert len(write_ranking("Empty", b"")) == 16

    full = aes(ranking_text(EUROPE), "Truncated.rnk")
    with open(os.path.join(RECORDS_DIR, md5_hex("Truncated.rnk")), "wb") as f:
        f.write(full[:40])

    garbage = (
        "1\t2\t3\t4\n"                                   # four fields
        "1\t2\t3\t4\t5\t6\n"                             # six fields
        "abc\t2\t3\t4\t5\n"                              # not a number
        "2147483648\t0\t0\t0\t0\n"                       # beyond 32 bits
        "\n"
        "garbage without tabs\n"
        "300000\t6000\t0\t0\t%d\r\n"                     # carriage return tolerated
        " +200000 \t-5\t0\t0\t%d\n"                      # white space and signs
        "100000\t26000\t0\t0\t%d\n"                      # two top bits set, cleared on read
        "400000\t1\t2\t3\t%d\n"                          # ticks past the last instant
        "250000\t11000\t0\t0\t0"                         # no final line feed
    ) % (ticks(2024, 3, 1, 0, 0, 0), ticks(2024, 3, 2, 0, 0, 0),
         (ticks(2024, 3, 3, 0, 0, 0) | (3 << 62)) - (1 << 64), 0x3FFF_FFFF_FFFF_FFFF)
    write_ranking("Garbage", garbage.encode("utf-8"))
    write_ranking("NoValid", b"hello\nworld\n")
    # Block-aligned plain text encrypted without padding: its last byte is not valid padding.
    write_ranking("BadPadding", b"1\t2\t3\t4\t5\n123456", pad=False)


def main():
    write_entries()
    write_damaged_entries()
    write_rankings()
    return 0


if __name__ == "__main__":
    sys.exit(main())
