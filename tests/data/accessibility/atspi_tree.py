#!/usr/bin/python3
# What a screen reader finds on the accessibility bus for one application: every
# object reachable from the application's root, one JSON object a line, with its
# name, role, the interfaces it offers, whether it is enabled, its text (through the text interface) and
# its actions (through the action interface). With --act NAME ROLE it also performs
# the first action of the first object of that name and role, as a reader's
# "activate" does.
import json
import sys

import pyatspi


def interfaces(node):
    try:
        return sorted(node.get_interfaces())
    except Exception:
        return []


def describe(node, depth):
    entry = {"name": node.name or "", "role": node.getRoleName(), "depth": depth,
             "interfaces": interfaces(node), "showing": node.getState().contains(pyatspi.STATE_SHOWING),
             "enabled": node.getState().contains(pyatspi.STATE_ENABLED)}
    if "Text" in entry["interfaces"]:
        text = node.queryText()
        entry["text"] = text.getText(0, text.characterCount)
    if "Action" in entry["interfaces"]:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    return entry


def walk(node, depth, out, act):
    entry = describe(node, depth)
    out.append(entry)
    if act is not None and not act["done"] and entry["name"] == act["name"] \
            and entry["role"] == act["role"] and entry.get("actions"):
        act["done"] = node.queryAction().doAction(0)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out, act)


def main():
    pid = int(sys.argv[1])
    act = None
    if len(sys.argv) > 4 and sys.argv[2] == "--act":
        act = {"name": sys.argv[3], "role": sys.argv[4], "done": False}
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        out = []
        walk(app, 0, out, act)
        for entry in out:
            print(json.dumps(entry))
        if act is not None:
            print(json.dumps({"acted": bool(act["done"])}))
        return 0
    print("no application with pid %d on the bus" % pid, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
