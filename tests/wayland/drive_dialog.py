#!/usr/bin/python3
"""The program on a Wayland desktop, with no X display at all, driven through AT-SPI.

Checks that its window appears under the application id its desktop entry is named after, that
both input errors are shown and the dialog comes back after each, that a download runs the
downloader with the expected arguments and the dialog comes back, and that a close request ends
the program with status 255.

The fields are set and Download is invoked through AT-SPI, as assistive technology does. Where
Download opens a message box, the button is pressed from the keyboard instead: a modal box
opened by an action that came over AT-SPI holds the program's accessibility connection until it
closes, so the box could not be read. The keyboard is the X display's that weston runs in.
Run it under run-in-weston.sh and dbus-run-session.
Usage: drive_dialog.py PROGRAM DESKTOP_ENTRY
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility import application_of, control, descendants, role_of, wait_for  # noqa: E402

STAND_IN = """#!/bin/sh
previous=
for argument; do
  if [ "$previous" = -o ]; then (cd "${argument%/*}" && pwd -P > "${0%/*}/template-folder"); fi
  previous=$argument
done
printf '%s\\n' "$@" > "${0%/*}/arguments.tmp" && mv "${0%/*}/arguments.tmp" "${0%/*}/arguments"
"""
URL = "https://example.org/watch?v=1"
INPUT_ERRORS = [
    # (address, folder or None for the download folder, the text of the box)
    (URL, "", "Please select folder to download"),
    ("ab", None, "Please enter URL"),
]


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_SENSITIVE)


def dialog_is_back(application):
    """The dialog ready for the next download: its window alone, Download shown and usable."""
    windows = [window for window in application if window is not None]
    button = control(application, "push button", "Download")
    return len(windows) == 1 and button is not None and showing(button)


def app_ids_told_to_the_compositor():
    with open(os.environ["WESTON_LOG"], encoding="utf-8", errors="replace") as log:
        return set(re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log.read()))


class CompositorKeyboard:
    """Keys typed into weston's window on the X display it runs in."""

    def __init__(self):
        self.host = xdisplay.Display(os.environ["HOST_DISPLAY"])
        root = self.host.screen().root
        window = next(child for child in root.query_tree().children
                      if child.get_attributes().map_state == X.IsViewable)
        self.host.set_input_focus(window, X.RevertToParent, X.CurrentTime)
        self.host.sync()

    def press(self, *keysyms):
        """The keys pressed in order and released in reverse, as a chord is typed."""
        keycodes = [self.host.keysym_to_keycode(keysym) for keysym in keysyms]
        for keycode in keycodes:
            xtest.fake_input(self.host, X.KeyPress, keycode)
        for keycode in reversed(keycodes):
            xtest.fake_input(self.host, X.KeyRelease, keycode)
        self.host.sync()


def fill_in(application, address, folder):
    control(application, "text", "URL").queryEditableText().setTextContents(address)
    control(application, "text", "Folder").queryEditableText().setTextContents(folder)


def check_input_error(application, keyboard, text):
    # Weston gives the keyboard to no window when a message box closes: its window switcher gives
    # it back to the dialog, as a user would with Super+Tab.
    keyboard.press(XK.XK_Super_L, XK.XK_Tab)
    frame = next(window for window in application if window is not None)
    wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 10, "the dialog's window active")
    control(application, "push button", "Download").queryComponent().grabFocus()
    time.sleep(0.3)
    keyboard.press(XK.XK_space)

    def the_box():
        for window in application:
            if window is not None and role_of(window) == "alert" and control(window, "label", text):
                return window
        return None
    box = wait_for(the_box, 20, f'the box "{text}"')
    if control(box, "label", "Error") is None:
        raise AssertionError(f'the box "{text}" has no caption "Error": '
                             f"{[child.name for child in descendants(box)]}")
    control(box, "push button", "OK").queryAction().doAction(0)
    wait_for(lambda: dialog_is_back(application), 20, f'the dialog after the box "{text}"')


def main():
    program, desktop_entry = sys.argv[1], sys.argv[2]
    app_id = os.path.basename(desktop_entry).removesuffix(".desktop")
    with tempfile.TemporaryDirectory() as private:
        stand_ins = os.path.join(private, "bin")
        folder = os.path.join(private, "Vidéos à voir")
        home = os.path.join(private, "home")
        for made in (stand_ins, folder, home):
            os.makedirs(made)
        downloader = os.path.join(stand_ins, "yt-dlp")
        with open(downloader, "w") as script:
            script.write(STAND_IN)
        os.chmod(downloader, 0o755)
        arguments = os.path.join(stand_ins, "arguments")

        environment = dict(os.environ, PATH=stand_ins + ":/usr/bin:/bin", HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        assert "DISPLAY" not in environment, "the program must see no X display"
        process = subprocess.Popen([program], env=environment)
        try:
            application = wait_for(lambda: application_of(process.pid), 30, "the program on the accessibility bus")
            wait_for(lambda: dialog_is_back(application), 20, "the dialog's window")
            titles = [window.name for window in application]
            if titles != ["Brindlewood"]:
                raise AssertionError(f"windows: {titles}")
            wait_for(app_ids_told_to_the_compositor, 10, "an application id in weston's log")
            if app_ids_told_to_the_compositor() != {app_id}:
                raise AssertionError(f"application ids {app_ids_told_to_the_compositor()}, not {app_id!r}")

            keyboard = CompositorKeyboard()
            for address, folder_typed, text in INPUT_ERRORS:
                fill_in(application, address, folder if folder_typed is None else folder_typed)
                check_input_error(application, keyboard, text)
            if os.path.exists(arguments):
                raise AssertionError("the downloader ran although the input was refused")

            fill_in(application, URL, folder)
            control(application, "push button", "Download").queryAction().doAction(0)
            wait_for(lambda: os.path.exists(arguments), 30, "the downloader")
            wait_for(lambda: dialog_is_back(application), 30, "the dialog after the download")
            with open(arguments, encoding="utf-8") as record:
                received = record.read().splitlines()
            # The folder is handed over through the program's own descriptor, never by its name.
            held = re.compile(rf"^/proc/{process.pid}/fd/[0-9]+/")
            received = [held.sub("<held>/", argument) for argument in received]
            expected = ["--ignore-config", "--print-to-file", "after_move:filepath", "<held>/downloaded files",
                        "-o", "<held>/%(title).200B.%(ext)s", "--", URL]
            if received != expected:
                raise AssertionError(f"the downloader got {received}\n  expected {expected}")
            with open(os.path.join(stand_ins, "template-folder"), encoding="utf-8") as record:
                reached = record.read().rstrip("\n")
            if reached != os.path.realpath(folder):
                raise AssertionError(f"the template led to {reached!r}, not {folder!r}")

            # The close box of the window's title bar, which GTK draws itself on Wayland.
            control(application, "push button", "Close").queryAction().doAction(0)
            status = process.wait(timeout=20)
            if status != 255:
                raise AssertionError(f"closed, the program ended with {status}, not 255")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    print(f"on Wayland: window with app id {app_id!r}, both input errors, a download, closed with 255")
    return 0


if __name__ == "__main__":
    sys.exit(main())
