#!/usr/bin/python3
"""What a screen reader learns from the program, read through AT-SPI as one reads it: a message box
named by its caption, the dialog busy while a download runs and no longer busy after it, the focus
back on the Download button at the end, and the success said in that button's description.

The program runs in German whose locale is not installed (its catalogue is beside it, the C library
stays in C): GTK would name an error box "Error", its own word, where the box's caption is "Fehler".
A stand-in downloader first on PATH takes a few seconds and succeeds. Buttons are clicked with the
mouse (XTest): an action invoked through AT-SPI would hold the program's accessibility connection for
as long as the download runs. With no window manager, the test gives the window the input focus.
Needs a display and a D-Bus session bus (run it under dbus-run-session).
Usage: screen_reader.py PROGRAM
"""
import gettext
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility import application_of, click, control, descendants, role_of, wait_for  # noqa: E402

STAND_IN = "#!/bin/sh\nsleep 3\nexit 0\n"


def focus_the_window(screen, pid):
    root = screen.screen().root
    pid_atom = screen.intern_atom("_NET_WM_PID")
    for window in root.query_tree().children:
        pids = window.get_full_property(pid_atom, X.AnyPropertyType)
        if pids and pids.value[0] == pid and window.get_attributes().map_state == X.IsViewable:
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            screen.sync()
            return
    raise AssertionError("no window of the program's is shown")


def has(node, state):
    return node.getState().contains(state)


def main():
    program = sys.argv[1]
    german = gettext.translation("brindlewood", os.path.join(os.path.dirname(program), "locale"), ["de"])
    label = lambda text: german.gettext(text).replace("&", "")
    failures = []
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as no_locales:
        downloader = os.path.join(folder, "yt-dlp")
        with open(downloader, "w") as script:
            script.write(STAND_IN)
        os.chmod(downloader, 0o755)
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
        environment.update(PATH=folder + ":/usr/bin:/bin", LANG="de_DE.UTF-8", LOCPATH=no_locales)
        process = subprocess.Popen([program], env=environment)
        screen = xdisplay.Display()
        try:
            application = wait_for(lambda: application_of(process.pid), 20, "the program on the accessibility bus")
            download = wait_for(lambda: control(application, "push button", label("&Download")), 10,
                                "the Download button")
            dialog = application[0]

            # An input error: the box is named by its caption.
            click(screen, download)
            box = wait_for(lambda: next((node for node in application
                                         if node is not None and role_of(node) == "alert"), None),
                           10, "the error box")
            if box.name != german.gettext("Error"):
                failures.append(f"the box is named {box.name!r}, not its caption {german.gettext('Error')!r}")
            click(screen, next(node for node in descendants(box) if role_of(node) == "push button"))
            wait_for(lambda: not any(node is not None and role_of(node) == "alert" for node in application),
                     10, "the box to close")

            # A download: busy while it runs, then the focus and the success on the Download button.
            focus_the_window(screen, process.pid)
            control(application, "text", german.gettext("URL")).queryEditableText().setTextContents(
                "https://example.org/v")
            control(application, "text", german.gettext("Folder")).queryEditableText().setTextContents(folder)
            time.sleep(0.3)
            click(screen, download)
            try:
                wait_for(lambda: has(dialog, pyatspi.STATE_BUSY), 3, "the dialog to be busy")
            except AssertionError:
                failures.append("the dialog is never busy while the download runs")
            wait_for(lambda: not has(dialog, pyatspi.STATE_BUSY) and has(download, pyatspi.STATE_SHOWING), 10,
                     "the download to end")
            finished = german.gettext("The download has finished.")
            if download.description != finished:
                failures.append(f"the Download button's description is {download.description!r}, not {finished!r}")
            try:
                wait_for(lambda: has(download, pyatspi.STATE_FOCUSED), 3, "the focus on the Download button")
            except AssertionError:
                focused = [node.name for node in descendants(dialog) if has(node, pyatspi.STATE_FOCUSED)]
                failures.append(f"the focus is not back on the Download button but on {focused}")
        finally:
            process.terminate()
            process.wait(timeout=10)
    for failure in failures:
        print(failure)
    if not failures:
        print("a screen reader learns the box's caption, the busy dialog, the focus and the success")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
