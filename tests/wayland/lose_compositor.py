#!/usr/bin/python3
"""The Wayland compositor ends in the middle of a download (a logout does that): GTK ends the
program at once with _exit, which runs nothing of the program's. Checks that the downloader, its
child and a process that left its group and session all end even so, and that nothing is left in
XDG_RUNTIME_DIR or TMPDIR.

Download is pressed from the keyboard: an action invoked through AT-SPI would hold the program's
accessibility connection for as long as the download runs.
Run it under run-in-weston.sh and dbus-run-session.
Usage: lose_compositor.py PROGRAM
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import XK

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility import application_of, control, wait_for  # noqa: E402
from leftovers import STAND_IN, STARTED, is_running, private_folders  # noqa: E402
from drive_dialog import CompositorKeyboard, dialog_is_back, fill_in  # noqa: E402



def main():
    program = sys.argv[1]
    runtime = os.environ["XDG_RUNTIME_DIR"]
    with tempfile.TemporaryDirectory() as stand_ins, tempfile.TemporaryDirectory() as temporary, \
            tempfile.TemporaryDirectory() as folder:
        downloader = os.path.join(stand_ins, "yt-dlp")
        with open(downloader, "w") as script:
            script.write(STAND_IN)
        os.chmod(downloader, 0o755)
        environment = dict(os.environ, PATH=stand_ins + ":/usr/bin:/bin", TMPDIR=temporary)
        process = subprocess.Popen([program], env=environment)
        started = []
        try:
            application = wait_for(lambda: application_of(process.pid), 30, "the program on the accessibility bus")
            wait_for(lambda: dialog_is_back(application), 20, "the dialog's window")
            fill_in(application, "https://example.org/v", folder)
            keyboard = CompositorKeyboard()
            frame = next(window for window in application if window is not None)
            all_started = lambda: all(os.path.exists(os.path.join(stand_ins, name)) for name in STARTED)  # noqa: E731
            # Weston may not have given the dialog the keyboard yet: its window switcher does, as a
            # user would with Super+Tab. Once the download runs, further keys are swallowed.
            for _ in range(3):
                if not frame.getState().contains(pyatspi.STATE_ACTIVE):
                    keyboard.press(XK.XK_Super_L, XK.XK_Tab)
                    wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 10, "the dialog active")
                control(application, "push button", "Download").queryComponent().grabFocus()
                time.sleep(0.3)
                keyboard.press(XK.XK_space)
                try:
                    wait_for(all_started, 10, "the stand-in downloader and its children")
                    break
                except AssertionError:
                    continue
            wait_for(all_started, 10, "the stand-in downloader and its children")
            started = [int(open(os.path.join(stand_ins, name)).read()) for name in STARTED]
            if not private_folders((runtime, temporary)):
                raise AssertionError("no private folder while the download runs")

            os.kill(int(os.environ["COMPOSITOR_PID"]), signal.SIGKILL)
            status = process.wait(timeout=20)
            deadline = time.monotonic() + 5
            while (any(map(is_running, started)) or private_folders((runtime, temporary))) \
                    and time.monotonic() < deadline:
                time.sleep(0.1)
            failures = []
            if [pid for pid in started if is_running(pid)]:
                failures.append(f"still running: {[pid for pid in started if is_running(pid)]}")
            if private_folders((runtime, temporary)):
                failures.append(f"left in the temporary folders: {private_folders((runtime, temporary))}")
            if failures:
                raise AssertionError("; ".join(failures))
        finally:
            for pid in started + [process.pid]:
                if is_running(pid):
                    os.kill(pid, signal.SIGKILL)
            if process.poll() is None:
                process.wait()
    print(f"the compositor killed: the program ended with {status}, nothing left running or behind")
    return 0


if __name__ == "__main__":
    sys.exit(main())
