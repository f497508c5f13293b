#!/usr/bin/env python3
"""Generate tests/data/format_cases.json, the expected texts of the client's
number, date and text formatting helpers (src/utilities/format_utils.h).

The expectations are computed here from Python's own machinery, not from the
C++ code: float repr for the shortest round-trip digits, decimal for exact
binary values, rounding with ties away from zero and truncation of decimal
digits, datetime for calendars and offsets, re for the patterns.

Usage: gen_format_cases.py [OUT.json]     (default: tests/data/format_cases.json)

The output is deterministic (fixed seed). Layout: {"cases": {helper: [row, ...]}}
where a row is a JSON array of the helper's arguments followed by its result;
integers and reals keep their JSON kinds (12 vs 12.0). Row shapes:
  plainNumberText, formatNumberFiat, formatNumber, formatNumberCoinPrice,
  numberToTextFormat, formatNumberToTextIntl   [number, text]
  fixedDecimalsText                            [number, decimals, text]
  getBalanceFraction                           [number, coin code, text]
  truncateToDecimalPlaces                      [number, places, real]
  truncateNumbersResult                        [number, real]
  formatDateText                               [day key, text, ok]
  getCorrectWordingTitle                       [day, text]
  getTimingFormat                              [[y, M, d, h, m, s], text]
  getMonthName                                 ["yyyy-MM-dd", text]
  getNewsDifferenceDate                        [date text, now (ISO UTC, ms), text, ok]
  formatAddress, removeUrls,
  getImageForTransaction                       [text, text]
  containsNumber, containsUppercase, isValidEmail   [text, bool]
"""
import datetime as dt
import decimal
import json
import math
import os
import random
import re
import struct
import sys
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP

decimal.getcontext().prec = 1200
decimal.getcontext().Emax = 10**6
decimal.getcontext().Emin = -10**6

SEED = 20240305
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]



def is_real(x):
    return isinstance(x, float)


def nonfinite_text(x):
    if math.isnan(x):
        return "NaN"
    return "Infinity" if x > 0 else "-Infinity"


def shortest(x):
    """Shortest round-trip digits of abs(x) (finite, non-zero) and the point
    position n, so that abs(x) = 0.<digits> * 10**n."""
    d = Decimal(repr(abs(x))).normalize()
    _, digits, exp = d.as_tuple()
    ds = "".join(map(str, digits))
    return ds, exp + len(ds)


def positional(x):
    """Plain digits of a real at any magnitude; ".0" when integral."""
    if x == 0:
        return "-0.0" if math.copysign(1, x) < 0 else "0.0"
    text = format(Decimal(repr(abs(x))).normalize(), "f")
    if "." not in text:
        text += ".0"
    return ("-" if x < 0 else "") + text


def plain(x):
    if not is_real(x):
        return str(x)
    if not math.isfinite(x):
        return nonfinite_text(x)
    if x == 0:
        return positional(x)
    ds, n = shortest(x)
    if -6 < n <= 21:
        return positional(x)
    mant = ds[0] + ("." + ds[1:] if len(ds) > 1 else "")
    e = n - 1
    return ("-" if x < 0 else "") + mant + ("e+" if e >= 0 else "e-") + str(abs(e))


def fixed(x, n):
    if not is_real(x):
        return str(x) + ("." + "0" * n if n > 0 else "")
    if not math.isfinite(x):
        return nonfinite_text(x)
    q = Decimal(x).quantize(Decimal(1).scaleb(-n), rounding=ROUND_HALF_UP)
    return format(q, "f")


def no_negative_zero(text):
    if text.startswith("-") and set(text[1:]) <= set("0."):
        return text[1:]
    return text


BALANCE_TRIM = re.compile(r"([.]*0+)(?!.*\d)", re.ASCII)


def balance(x, code):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    if x == 0:
        return no_negative_zero(plain(x))
    if code.lower() in ("usdt", "usdc"):
        return no_negative_zero(fixed(x, 2))
    return no_negative_zero(BALANCE_TRIM.sub("", fixed(x, 8)))


def truncate(x, places):
    if not is_real(x):
        return float(x)
    if not math.isfinite(x):
        return x
    if x == 0:
        return 0.0
    q = Decimal(repr(x)).quantize(Decimal(1).scaleb(-places), rounding=ROUND_DOWN)
    r = float(q)
    return 0.0 if r == 0 else r


def fiat(x):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    text = plain(truncate(x, 2))
    return text[:-2] if text.endswith(".0") else text


def format_number(x):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    back = float(fixed(x, 2))
    if back == 0:
        return "0"
    text = format(Decimal(repr(abs(back))).normalize(), "f")
    whole, _, frac = text.partition(".")
    out = "{:,}".format(int(whole)) + ("." + frac if frac else "")
    return ("-" if back < 0 else "") + out


def coin_price(x):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    if x > 1:
        text = format_number(x)
    elif is_real(x):
        text = positional(x) if "e" in plain(x) else plain(x)
    else:
        text = plain(x)
    if "." not in text:
        return no_negative_zero(text + ".00")
    if len(text) - text.rindex(".") - 1 >= 2:
        return no_negative_zero(text)
    return no_negative_zero(text + "0")


def number_to_text(x):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    v = float(x)
    if x > 999999999:
        return "$" + fixed(v / 1000000000.0, 1) + " B"
    if x > 999999:
        return "$" + fixed(v / 1000000.0, 1) + " M"
    if x > 99999:
        return "$" + fixed(v / 1000.0, 0) + " K"
    if x > 999:
        return "$" + fixed(v / 1000.0, 1) + " K"
    return no_negative_zero(plain(x))


def compact(x):
    if is_real(x) and not math.isfinite(x):
        return plain(x)
    if x == 0:
        return "0"
    d = abs(Decimal(x))
    adj = d.adjusted()
    q = d.quantize(Decimal(1).scaleb(adj - 2), rounding=ROUND_HALF_UP)
    adj = q.adjusted()
    group = 0 if adj < 3 else min(adj // 3, 4)
    text = format(q.scaleb(-3 * group).normalize(), "f")
    return ("-" if x < 0 else "") + text + ["", "K", "M", "B", "T"][group]



DAY_KEY = re.compile(r"^(\d{4})-(\d{1,2})-(\d{1,2})\Z", re.ASCII)


def ordinal(day):
    if day in (1, 21, 31):
        return f"{day}st"
    if day in (2, 22):
        return f"{day}nd"
    if day in (3, 23):
        return f"{day}rd"
    return f"{day}th"


def date_text(key):
    m = DAY_KEY.match(key)
    try:
        d = dt.date(int(m[1]), int(m[2]), int(m[3])) if m else None
    except ValueError:
        d = None
    if d is None:
        return key, False
    return f"{ordinal(d.day)} {MONTHS[d.month - 1]} {d.year}", True


def timing(y, mo, d, h, mi, s):
    return f"{d:02d}-{mo:02d}-{y} {h:02d}:{mi:02d}:{s:02d}"


NEWS = re.compile(r"^([A-Za-z]{3}),\s*(\d{1,2})\s+([A-Za-z]{3})\s+(\d{1,4})\s+(\d{1,2}):(\d{1,2}):(\d{1,2})", re.ASCII)


def news_age(text, now):
    text = text.strip(" \t\n\r\f\v")
    m = NEWS.match(text)
    if not m or m[1].title() not in WEEKDAYS or m[3].title() not in MONTHS:
        return "", False
    try:
        wall = dt.datetime(int(m[4]), MONTHS.index(m[3].title()) + 1, int(m[2]),
                           int(m[5]), int(m[6]), int(m[7]), tzinfo=dt.timezone.utc)
    except ValueError:
        return "", False
    zone = text[-5:]
    if len(zone) < 5 or not re.fullmatch(r"[0-9]{4}", zone[1:]) or int(zone[3:]) > 59:
        return "", False
    offset = dt.timedelta(hours=int(zone[1:3]), minutes=int(zone[3:]))
    if "-" in zone:
        offset = -offset
    published = wall - offset
    delta = now - published
    ms = (delta.days * 86400 + delta.seconds) * 1000 + delta.microseconds // 1000
    minutes = int(ms / 60000) if ms >= 0 else -int(-ms / 60000)
    if minutes <= 0:
        return "Just now", True
    if minutes < 60:
        return f"{minutes} {'minute' if minutes == 1 else 'minutes'} ago", True
    hours = minutes // 60
    if hours >= 24:
        days = hours // 24
        return f"{days} {'day' if days == 1 else 'days'} ago", True
    return f"{hours} {'hour' if hours == 1 else 'hours'} ago", True



LINK = re.compile(r"<a\b[^>]*>([^\n\r\u2028\u2029]*?)<\/a>", re.ASCII)
EMAIL = re.compile(r"^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9-]+\.[a-zA-Z]+", re.ASCII)


def remove_urls(text):
    for m in list(LINK.finditer(text)):
        text = text.replace(m[0], m[1], 1)
    return text


def address(text):
    return text if len(text) < 6 else text[:6] + "..." + text[-4:]


def image(category):
    return "assets/images/deposit-icon.png" if category.lower() == "receive" else "assets/images/withdraw-icon.png"



def neighbours(x):
    return [math.nextafter(x, -math.inf), x, math.nextafter(x, math.inf)]


def random_reals(rng, count):
    out = []
    for _ in range(count):
        kind = rng.randrange(6)
        sign = -1.0 if rng.random() < 0.2 else 1.0
        if kind == 0:  # short decimals, the amounts people type
            digits = rng.randrange(1, 10 ** rng.randint(1, 9))
            out.append(sign * float(f"{digits}e{rng.randint(-12, 8)}"))
        elif kind == 1:  # exact binary halves and quarters
            p = rng.randint(1, 12)
            out.append(sign * (2 * rng.randrange(0, 2 ** rng.randint(1, 30)) + 1) / 2 ** p)
        elif kind == 2:  # any bit pattern
            while True:
                v = struct.unpack("<d", rng.randbytes(8))[0]
                if math.isfinite(v):
                    out.append(v)
                    break
        elif kind == 3:  # log-uniform over the interesting range
            out.append(sign * 10 ** rng.uniform(-12, 24))
        elif kind == 4:  # cents with float noise
            out.append(sign * rng.randrange(0, 10 ** 8) / 100)
        else:
            out.append(sign * rng.uniform(0, 2000))
    return out


def random_integers(rng, count):
    out = []
    for _ in range(count):
        kind = rng.randrange(4)
        if kind == 0:
            out.append(rng.randint(-1000, 1000))
        elif kind == 1:
            out.append(rng.choice([-1, 1]) * rng.randrange(0, 10 ** rng.randint(1, 18)))
        elif kind == 2:
            p = 10 ** rng.randint(1, 18)
            out.append(rng.choice([p - 1, p, p + 1, p // 2, 5 * p // 10]))
        else:
            out.append(rng.randint(-2 ** 63, 2 ** 63 - 1))
    return out


EDGE_REALS = (
    [0.0, -0.0, 12.0, 1.0, -1.0, 0.1, 0.29, 4.35, 1.005, 0.125, 2.5, -2.5, 0.5, 1.5, 5e-324, -5e-324,
     1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308, 1e-7, 1.5e-7, -1e-7,
     1e21, 1.5e21, -1e21, 1e20, 123456789012345678.0, 1e16, 1e17, 0.1 + 0.2, 1 / 3, 2 / 3, 100.0, 1e30, 5e30, 1e-10]
    + neighbours(1e-6) + neighbours(1e21) + neighbours(1e-7) + neighbours(0.000001 * 1.5)
    + [k / 8 for k in range(-17, 18, 2)] + [k / 512 for k in range(1, 40, 2)] + [k / 4 for k in range(1, 20, 2)]
)
EDGE_INTEGERS = [0, 1, -1, 12, 999, 1000, 99999, 100000, 999999, 1000000, 999999999, 1000000000,
                 2 ** 53, 2 ** 53 + 1, 2 ** 63 - 1, -2 ** 63, -999, -1000, 10 ** 18]
K_EDGES = [999, 1000, 1049, 1050, 1150, 1250, 1500, 9999, 12345, 99949, 99950, 99999, 100000, 150000, 250000,
           999499, 999500, 999999, 1000000, 1049999, 1050000, 35412000, 999949999, 999950000, 999999999,
           1000000000, 1234567890, 3200000000, 999999999999, 10 ** 15, 10 ** 18]
K_EDGE_REALS = [999.0, 999.5, 999.0000001, 1000.0, 1050.0, 99999.0, 99999.5, 100000.0, 999999.0, 999999.9,
                1000000.0, 999999999.0, 999999999.5, 1e9, 3.2e9, 1e21, 1.5e21, -5.0, -1e21, -1e-7, 1e-7, 0.0, -0.0]
INTL_EDGES = [5, 12, 999, 1000, 1001, 1234, 1235, 1225000, 1235000, 9994, 9995, 99949, 99950, 99999, 999499,
              999500, 999999, 1000000, 1234567, 999999999, 10 ** 12, 999500000000000, 10 ** 15, 1234567890123456789,
              2 ** 63 - 1, -2 ** 63, -1234567, -999, -1000]
INTL_EDGE_REALS = [0.5, 12.345, 0.000123456, 1e-7, 999.5, 999.4, 1234.5, 1225.0, 1e21, -1234.5, -0.0, 0.0]


def text_from(rng, parts, max_parts):
    return "".join(rng.choice(parts) for _ in range(rng.randint(0, max_parts)))


def build(rng):
    cases = {}
    reals = EDGE_REALS + random_reals(rng, 1400)
    integers = EDGE_INTEGERS + random_integers(rng, 300)
    numbers = reals + integers

    cases["plainNumberText"] = [[x, plain(x)] for x in numbers]

    rows = []
    for x in EDGE_REALS + EDGE_INTEGERS:
        for n in (0, 1, 2, 8):
            rows.append([x, n, fixed(x, n)])
    for x in random_reals(rng, 1200) + random_integers(rng, 100):
        n = rng.choice((0, 1, 2, 8))
        rows.append([x, n, fixed(x, n)])
    cases["fixedDecimalsText"] = rows

    codes = ["btc", "eth", "USDT", "usdt", "UsDc", "usdc", "ETH", "trx", ""]
    pairs = [(x, c) for x in EDGE_REALS + EDGE_INTEGERS for c in ("btc", "USDT")]
    pairs += [(x, rng.choice(codes)) for x in random_reals(rng, 1000) + random_integers(rng, 100)]
    cases["getBalanceFraction"] = [[x, c, balance(x, c)] for x, c in pairs]

    sample = EDGE_REALS + EDGE_INTEGERS + random_reals(rng, 900) + random_integers(rng, 60)
    cases["formatNumberFiat"] = [[x, fiat(x)] for x in sample]

    rows = [[x, p, truncate(x, p)] for x in EDGE_REALS + EDGE_INTEGERS for p in (0, 2, 8)]
    rows += [[x, p, truncate(x, p)] for x in random_reals(rng, 900) for p in [rng.randint(0, 10)]]
    cases["truncateToDecimalPlaces"] = rows
    cases["truncateNumbersResult"] = [[x, truncate(x, 8)] for x in random_reals(rng, 300) + EDGE_INTEGERS]

    sample = EDGE_REALS + EDGE_INTEGERS + K_EDGES + random_reals(rng, 700) + random_integers(rng, 80)
    cases["formatNumber"] = [[x, format_number(x)] for x in sample]
    sample = EDGE_REALS + EDGE_INTEGERS + K_EDGE_REALS + random_reals(rng, 700) + random_integers(rng, 80)
    cases["formatNumberCoinPrice"] = [[x, coin_price(x)] for x in sample]

    sample = K_EDGES + [-x for x in K_EDGES[:5]] + K_EDGE_REALS + EDGE_REALS
    sample += [rng.randint(0, 10 ** rng.randint(3, 13)) for _ in range(500)]
    sample += [10 ** rng.uniform(2, 13) for _ in range(500)]
    cases["numberToTextFormat"] = [[x, number_to_text(x)] for x in sample]

    sample = INTL_EDGES + INTL_EDGE_REALS
    sample += [rng.choice([-1, 1]) * rng.randint(0, 10 ** rng.randint(1, 18)) for _ in range(700)]
    sample += [10 ** rng.uniform(-3, 16) for _ in range(200)]
    cases["formatNumberToTextIntl"] = [[x, compact(x)] for x in sample]

    keys = ["2024-03-05", "2024-02-29", "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-00", "2024-3-5",
            "0001-01-01", "9999-12-31", "0000-01-01", "2024/03/05", "24-03-05", "", "2024-03-05 ", " 2024-03-05",
            "2024-03-05x", "2024-03-005", "abcd-ef-gh", "2024-04-31", "2100-02-29", "2000-02-29",
            "\u0662\u0660\u0662\u0664-03-05", "2024-03-05\n"]
    for _ in range(500):
        d = dt.date(1900, 1, 1) + dt.timedelta(days=rng.randrange(0, 200 * 366))
        keys.append(d.isoformat())
    cases["formatDateText"] = [[k, *date_text(k)] for k in keys]

    cases["getCorrectWordingTitle"] = [[d, ordinal(d)] for d in list(range(1, 32)) + [0, 32, 41, 101, 111, -1]]

    rows = [[[2025, 1, 1, 0, 0, 0], timing(2025, 1, 1, 0, 0, 0)], [[2024, 3, 5, 7, 8, 9], timing(2024, 3, 5, 7, 8, 9)],
            [[5, 12, 31, 23, 59, 59], timing(5, 12, 31, 23, 59, 59)]]
    for _ in range(300):
        t = dt.datetime(1000, 1, 1) + dt.timedelta(seconds=rng.randrange(0, 8900 * 365 * 86400))
        f = [t.year, t.month, t.day, t.hour, t.minute, t.second]
        rows.append([f, timing(*f)])
    cases["getTimingFormat"] = rows

    rows = []
    for _ in range(300):
        d = dt.date(1, 1, 1) + dt.timedelta(days=rng.randrange(0, 3652058))
        rows.append([d.isoformat(), WEEKDAYS[d.weekday()].upper()])
    cases["getMonthName"] = rows

    cases["getNewsDifferenceDate"] = news_cases(rng)

    chars = "0123456789abcdefABCDEFxyz"
    texts = ["", "a", "abcde", "abcdef", "abcdefg", "abcdefghi", "abcdefghij", "0x" + "a" * 40,
             "\U0001F600abcdefgh\U0001F600", "ab\U0001F600cdefghij"]
    texts += ["".join(rng.choice(chars) for _ in range(rng.randint(0, 64))) for _ in range(150)]
    cases["formatAddress"] = [[t, address(t)] for t in texts]

    parts = ["<a href='https://x.io'>", "<a>", "</a>", "<A HREF=x>", "</A>", "<ab>", "<a\nhref=y>", "<abbr>",
             "<b>", "</b>", "word", " ", "\n", "\r", "\u2028", "é", "<", ">", "a", "link", "<a-x>", "<a_x>",
             "&lt;a&gt;", "<a title='>'>", "\U0001F600"]
    texts = ["before <a href=\"https://k.io\">inner</a> after", "<A HREF=\"x\">caps</A>", "<a href=x>two\nlines</a>",
             "<a x><a>k</a></a> <a>k</a>", "<a><a>nested</a></a>", "<a>x</a><a>x</a>", "", "no links here",
             "<a href=1>one</a> and <a href=2>two</a>"]
    texts += [text_from(rng, parts, 12) for _ in range(400)]
    cases["removeUrls"] = [[t, remove_urls(t)] for t in texts]

    categories = ["receive", "RECEIVE", "Receive", "send", "SEND", "", "receive ", " receive", "deposit",
                  "withdraw", "received", "rec\u00e9ive", "RECEIVe"]
    cases["getImageForTransaction"] = [[c, image(c)] for c in categories]

    parts = ["a", "Z", "0", "9", "é", "\u0663", "\uff21", "\uff11", " ", "-", "_", "x", "Ä", "\U0001F600"]
    texts = ["", "abc", "ABC", "a1", "\u0663", "\uff21"] + [text_from(rng, parts, 8) for _ in range(200)]
    cases["containsNumber"] = [[t, bool(re.search(r"[0-9]", t))] for t in texts]
    cases["containsUppercase"] = [[t, bool(re.search(r"[A-Z]", t))] for t in texts]

    local = ["a", "Z", "9", ".", "+", ",", "-", "/", "!", "#", "$", "%", "&", "'", "*", "=", "?", "^", "_", "`",
             "{", "|", "}", "~", " ", "é", "(", ")", ":", ";", "<", "\"", "\\", "[", "]"]
    domain = ["mail", "x", "-", "9", "_", "é", " ", "co"]
    tld = ["com", "c", "uk", "1", "", "é", "io.uk", "com extra"]
    texts = ["a@b.c", "a@b", "@b.c", "a@b.c.d", "a+b@c.d", "a,b@c.d", "user@mail.co.uk", "a@-.c", "a@b.1",
             "a@b.c ", " a@b.c", "a@@b.c", "a b@c.d", "\u00e9@b.c", "a@b.\u00e9"]
    for _ in range(500):
        texts.append(text_from(rng, local, 6) + rng.choice(["@", "@", "@", "", "@@"]) + text_from(rng, domain, 3)
                     + rng.choice([".", ".", "", ".."]) + rng.choice(tld))
    cases["isValidEmail"] = [[t, bool(EMAIL.match(t))] for t in texts]
    return cases


def news_text(published_wall, zone, rng, padded):
    day = f"{published_wall.day:02d}" if padded else str(published_wall.day)
    hour = f"{published_wall.hour:02d}" if padded or rng.random() < 0.5 else str(published_wall.hour)
    weekday = WEEKDAYS[published_wall.weekday()]
    return (f"{weekday}, {day} {MONTHS[published_wall.month - 1]} {published_wall.year} "
            f"{hour}:{published_wall.minute:02d}:{published_wall.second:02d} {zone}")


def news_cases(rng):
    zones = ["+0000", "-0000", "+0300", "-0500", "+0530", "-0330", "+0545", "+1400", "-1200", "+0100", "-0930"]
    ages = [0, 1, 59, 60, 61, 119, 120, 3540, 3599, 3600, 3601, 7199, 7200, 86340, 86399, 86400, 86401,
            172799, 172800, 176400, -1, -30, -59, -60, -61, -3600, 400 * 86400]
    rows = []
    for i in range(900):
        now = (dt.datetime(2020, 1, 1, tzinfo=dt.timezone.utc)
               + dt.timedelta(seconds=rng.randrange(0, 10 * 365 * 86400), milliseconds=rng.randrange(0, 1000)))
        age = ages[i % len(ages)] if i < 3 * len(ages) else rng.randrange(-600, 60 * 86400)
        zone = rng.choice(zones)
        sign = -1 if zone[0] == "-" else 1
        offset = sign * dt.timedelta(hours=int(zone[1:3]), minutes=int(zone[3:]))
        # Whole seconds in the text: the age is measured from the start of the second.
        published = (now - dt.timedelta(seconds=age)).replace(microsecond=0)
        wall = (published + offset).replace(tzinfo=None)
        text = news_text(wall, zone, rng, padded=rng.random() < 0.5)
        rows.append([text, iso(now), *news_age(text, now)])
    now = dt.datetime(2024, 3, 5, 12, 0, 0, tzinfo=dt.timezone.utc)
    odd = ["Tue, 5 Mar 2024 14:30:00", "Tue, 5 Mar 2024 14:30:00 GMT", "5 Mar 2024 14:30:00 +0300",
           "Tue, 31 Feb 2024 10:00:00 +0000", "Tue, 5 Foo 2024 10:00:00 +0000", "Tue, 5 Mar 2024 24:00:00 +0000",
           "Tue, 5 Mar 2024 10:00:00 +05ab", "Tue, 5 Mar 2024 10:00:00 +0575", "", "Tue", "Xyz, 5 Mar 2024 10:00:00 +0000",
           "tue, 5 mar 2024 10:00:00 +0000", "Tue,5 Mar 2024 10:00:00 +0000", "Tue, 5 Mar 2024 10:00:00 +0000\n",
           "Tue, 5 Mar 2024 10:00:00 +0000 ", "Tue,  05  Mar  2024  10:00:00  -0100", "Tue, 5 Mar 2024 10:00:00.5 +0000",
           "Tue, 5 Mar 2024 10:00:00 junk +0200", "Tue, 5 Mar 2024 10:00:00 UTC+0200", "Tue, 5 Mar 2024 10:60:00 +0000",
           "Tuesday, 5 Mar 2024 10:00:00 +0000", "Tue, 5 March 2024 10:00:00 +0000", "Tue, 5 Mar 2024 9:5:7 +0000",
           "Tue, \u0665 Mar 2024 10:00:00 +0000", "Tue, 5 Mar 2024 10:00:00 +\u0660\u0663\u0660\u0660"]
    rows += [[t, iso(now), *news_age(t, now)] for t in odd]
    return rows


def iso(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S.") + f"{t.microsecond // 1000:03d}Z"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "format_cases.json")
    cases = build(random.Random(SEED))
    # One row per line: small diffs when the generator changes.
    lines = []
    for name, rows in cases.items():
        body = ",\n".join("  " + json.dumps(r, ensure_ascii=True, allow_nan=False) for r in rows)
        lines.append(f" {json.dumps(name)}: [\n{body}\n ]")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write('{"cases": {\n' + ",\n".join(lines) + "\n}}\n")
    total = sum(len(r) for r in cases.values())
    print(f"{out}: {total} cases, {os.path.getsize(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
