#!/usr/bin/python3
"""Starts the program and reads its controls the way a screen reader does, through AT-SPI.

Every control must carry a name, and naming them must not change what the fields show.
Needs a display and a D-Bus session bus (run it under dbus-run-session).
Usage: check_names.py PROGRAM
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility import role_of  # noqa: E402

CONTROL_ROLES = {"text", "push button", "check box", "progress bar"}
EXPECTED = [
    ("text", "URL"),
    ("push button", "Download"),
    ("check box", "Open Containing folder after download"),
    ("text", "Folder"),
    ("push button", "Browse"),  # the folder picker's own button
    ("progress bar", "Download progress"),
]


def find_application(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == pid and application.childCount:
                return application
        time.sleep(0.1)
    return None


def controls_below(node):
    for child in node:
        if child is None:
            continue
        if role_of(child) in CONTROL_ROLES:
            yield child
        yield from controls_below(child)


def shown_text(control):
    text = control.queryText()
    return text.getText(0, text.characterCount)


def main():
    program = subprocess.Popen([sys.argv[1]])
    try:
        application = find_application(program.pid, timeout=20)
        if application is None:
            print("the program never showed up on the accessibility bus")
            return 1
        windows = [window for window in application if window is not None]
        titles = [window.name for window in windows]
        controls = list(controls_below(windows[0]))
        found = [(role_of(control), control.name) for control in controls]
        failures = []
        if titles != ["Brindlewood"]:
            failures.append(f"windows: {titles}")
        if found != EXPECTED:
            failures.append(f"controls: {found}\n  expected: {EXPECTED}")
        fields = [shown_text(control) for control in controls if role_of(control) == "text"]
        if fields != ["", ""]:
            failures.append(f"the fields hold {fields}, not ['', '']: the address field's URL is a hint")
        for failure in failures:
            print(failure)
        if not failures:
            print("every control is named:", found)
        return 1 if failures else 0
    finally:
        program.terminate()
        program.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
