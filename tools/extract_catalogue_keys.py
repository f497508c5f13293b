#!/usr/bin/env python3
"""Extract the catalogue key list from the key-list document.

Usage: extract_catalogue_keys.py KEYS.md OUT.json

The document lists each key as a bullet holding a double-quoted text, where
a backslash followed by n stands for a line break and \\" for a quote that
belongs to the key. The output is a JSON array of the keys in document order,
written as UTF-8 with no escaping beyond what JSON needs, so that the test
suite can compare it byte for byte with the catalogue.
"""
import json
import re
import sys

BULLET = re.compile(r'^- "(.*)"\s*$')


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt == 'n':
                out.append('\n')
                i += 2
                continue
            if nxt == '"':
                out.append('"')
                i += 2
                continue
        out.append(c)
        i += 1
    return ''.join(out)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    lines = open(src, encoding='utf-8').read().split('\n')
    start = next(i for i, l in enumerate(lines) if l.startswith('# ') and 'Catalogue keys' in l)
    keys = []
    for line in lines[start:]:
        if line.startswith('# ') and keys:
            break
        m = BULLET.match(line)
        if m:
            keys.append(unescape(m.group(1)))
    with open(dst, 'w', encoding='utf-8') as f:
        json.dump(keys, f, ensure_ascii=False, indent=0)
        f.write('\n')
    print(f'{len(keys)} keys', file=sys.stderr)


if __name__ == '__main__':
    main()
