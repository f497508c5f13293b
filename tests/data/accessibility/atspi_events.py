#!/usr/bin/python3
# What a screen reader hears from one application: every event of the AT-SPI bus
# that a reader listens to (text changes, caret moves, property changes, states,
# focus, announcements, window events), one JSON object a line on standard output,
# from its source in the application with the given pid, as it arrives. As Orca
# does, it reads a text object's text where its caret moves, its text changes or
# it takes the focus (to say the character or the line there), and writes it as
# "text". It prints {"listening": true} once the listeners are registered; it
# runs until killed.
import json
import sys

import pyatspi

EVENTS = [
    "object:text-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:text-attributes-changed",
    "object:property-change",
    "object:state-changed",
    "object:value-changed",
    "object:visible-data-changed",
    "object:children-changed",
    "object:announcement",
    "object:active-descendant-changed",
    "focus:",
    "window:",
]

# The events on which a reader reads the text of their source.
READS_TEXT = ("object:text-changed", "object:text-caret-moved", "object:state-changed:focused", "focus:")


def plain(value):
    if value is None or isinstance(value, (bool, int, float, str)):
        return value
    if isinstance(value, pyatspi.Accessible):
        try:
            return {"name": value.name or "", "role": value.getRoleName()}
        except Exception:
            return None
    return str(value)


def main():
    pid = int(sys.argv[1])

    def heard(event):
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            entry = {"type": event.type, "name": source.name or "", "role": source.getRoleName(),
                     "detail1": event.detail1, "detail2": event.detail2, "data": plain(event.any_data)}
            try:
                entry["description"] = source.description or ""
            except Exception:
                pass
            if event.type.startswith(READS_TEXT):
                try:
                    entry["text"] = source.queryText().getText(0, -1)
                except Exception:
                    # No text interface, or a node gone since.
                    pass
        except Exception:
            # A node gone before its event was read.
            return
        print(json.dumps(entry), flush=True)

    for name in EVENTS:
        pyatspi.Registry.registerEventListener(heard, name)
    print(json.dumps({"listening": True}), flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(main())
