#!/usr/bin/python3
"""Ends the program in the middle of a download, as a user or the system does, and checks that the
downloader, the child it started and a process that left its group and session end with it, and
that nothing is left in the temporary folders, whichever way the program ended.

The program runs as built, with a stand-in downloader first on PATH that sleeps and starts a child
that sleeps and one that makes a session of its own (setsid) and sleeps. The fields are found and filled through AT-SPI, as assistive technology would; buttons
are clicked with the mouse (XTest), since an action invoked through AT-SPI would hold the program's
accessibility connection for as long as the download runs; the close box is the window manager's
close request.
Needs a display and a D-Bus session bus (run it under dbus-run-session).
Usage: stop_during_download.py PROGRAM
"""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import X, display as xdisplay, protocol
from Xlib.protocol import request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility import application_of, click, control, descendants, role_of, wait_for  # noqa: E402
from leftovers import STAND_IN, STARTED, is_running, private_folders  # noqa: E402

QUESTION = "A download is running. Stop it and close Brindlewood?"


def request_close(screen, pid):
    """What a click on the close box makes the window manager send."""
    window = program_window(screen, pid)
    message = protocol.event.ClientMessage(
        window=window, client_type=screen.intern_atom("WM_PROTOCOLS"),
        data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(message)
    screen.flush()


def answer_question(screen, application, answer):
    def the_question():
        for node in descendants(application):
            if role_of(node) in ("alert", "dialog") and any(
                    # the box breaks its text into lines to fit the screen
                    QUESTION in " ".join((child.name or "").split()) for child in descendants(node)):
                return node
        return None
    question = wait_for(the_question, 10, "the question")
    button = next(node for node in descendants(question)
                  if role_of(node) == "push button" and node.name.replace("_", "") == answer)
    click(screen, button)


def no_core_dumps():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def start_download(screen, program, folder, own_group, temporary_folders):
    runtime, temporary = temporary_folders
    environment = dict(os.environ, PATH=folder + ":/usr/bin:/bin", XDG_RUNTIME_DIR=runtime, TMPDIR=temporary)
    process = subprocess.Popen([program], env=environment, process_group=0 if own_group else None,
                               preexec_fn=no_core_dumps)
    application = wait_for(lambda: application_of(process.pid), 20, "the program on the accessibility bus")
    wait_for(lambda: control(application, "push button", "Download"), 10, "the dialog's controls")
    control(application, "text", "URL").queryEditableText().setTextContents("https://example.org/v")
    control(application, "text", "Folder").queryEditableText().setTextContents(folder)
    time.sleep(0.3)
    click(screen, control(application, "push button", "Download"))
    read = lambda name: open(os.path.join(folder, name)).read().strip()
    wait_for(lambda: all(os.path.exists(os.path.join(folder, f)) for f in STARTED),
             10, "the stand-in downloader and its children")
    return process, application, [int(read(name)) for name in STARTED]


def program_window(screen, pid):
    root = screen.screen().root
    pid_atom = screen.intern_atom("_NET_WM_PID")
    for window in root.query_tree().children:
        pids = window.get_full_property(pid_atom, X.AnyPropertyType)
        if pids and pids.value[0] == pid and window.get_wm_name() == "Brindlewood":
            return window
    raise AssertionError("no Brindlewood window")


def run_case(screen, program, name, own_group, end):
    """`end` ends the program and returns the status it should end with."""
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as runtime, \
            tempfile.TemporaryDirectory() as temporary:
        downloader = os.path.join(folder, "yt-dlp")
        with open(downloader, "w") as script:
            script.write(STAND_IN)
        os.chmod(downloader, 0o755)
        process, application, started = start_download(screen, program, folder, own_group, (runtime, temporary))
        try:
            expected_status = end(screen, process, application)
            status = process.wait(timeout=10)
            failures = []
            if status != expected_status:
                failures.append(f"ended with {status}, not {expected_status}")
            # An ending the program cannot see coming is cleaned up by the watchdog, just after it.
            deadline = time.monotonic() + 5
            while (any(map(is_running, started)) or private_folders((runtime, temporary))) and time.monotonic() < deadline:
                time.sleep(0.1)
            left = [pid for pid in started if is_running(pid)]
            if left:
                failures.append(f"still running: {left}")
            if private_folders((runtime, temporary)):
                failures.append(f"left in the temporary folders: {private_folders((runtime, temporary))}")
            print(f"{name}: {'; '.join(failures) or 'ok'}")
            return not failures
        finally:
            for pid in started + [process.pid]:
                if is_running(pid):
                    os.kill(pid, signal.SIGKILL)


def close_and_answer_yes(screen, process, application):
    request_close(screen, process.pid)
    answer_question(screen, application, "Yes")
    return 255


def close_answer_no_then_terminate(screen, process, application):
    request_close(screen, process.pid)
    answer_question(screen, application, "No")
    time.sleep(1)
    if process.poll() is not None:
        raise AssertionError("the program ended although the answer was No")
    process.send_signal(signal.SIGTERM)
    return -signal.SIGTERM


def ctrl_c_in_the_terminal(screen, process, application):
    os.killpg(process.pid, signal.SIGINT)  # a terminal signals its whole foreground group
    return -signal.SIGINT


def hang_up(screen, process, application):
    process.send_signal(signal.SIGHUP)
    return -signal.SIGHUP


def quit_from_the_keyboard(screen, process, application):
    process.send_signal(signal.SIGQUIT)  # what Ctrl-\ sends
    return -signal.SIGQUIT


def lose_the_display(screen, process, application):
    """What `xdotool windowkill` does, and what the X server's end at logout amounts to: the program's
    connection to the display is closed, and the toolkit ends the program."""
    request.KillClient(display=screen.display, resource=program_window(screen, process.pid).id)
    screen.sync()
    return 1


def kill_outright(screen, process, application):
    process.send_signal(signal.SIGKILL)
    return -signal.SIGKILL


FAILING_STAND_IN = """#!/bin/sh
echo 'ERROR: unsupported URL' >&2
exit 3
"""
OPENER = """#!/bin/sh
touch "${0%/*}/opener-ran"
"""


def ignore_child_ends():
    """What some launchers leave the programs they start with."""
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    no_core_dumps()


def failure_with_child_ends_ignored(screen, program):
    """A failed download, with the folder to be opened afterwards, in a program started with SIGCHLD
    ignored: the failure box, and no file manager."""
    name = "a failure with SIGCHLD ignored by the launcher"
    with tempfile.TemporaryDirectory() as folder:
        for script_name, text in (("yt-dlp", FAILING_STAND_IN), ("xdg-open", OPENER)):
            with open(os.path.join(folder, script_name), "w") as script:
                script.write(text)
            os.chmod(os.path.join(folder, script_name), 0o755)
        environment = dict(os.environ, PATH=folder + ":/usr/bin:/bin")
        process = subprocess.Popen([program], env=environment, preexec_fn=ignore_child_ends)
        try:
            application = wait_for(lambda: application_of(process.pid), 20, "the program on the accessibility bus")
            wait_for(lambda: control(application, "push button", "Download"), 10, "the dialog's controls")
            control(application, "text", "URL").queryEditableText().setTextContents("https://example.org/v")
            control(application, "text", "Folder").queryEditableText().setTextContents(folder)
            tick = control(application, "check box", "Open Containing folder after download")
            click(screen, tick)
            wait_for(lambda: tick.getState().contains(pyatspi.STATE_CHECKED), 5, "the check box ticked")
            click(screen, control(application, "push button", "Download"))
            text = "Download failed: ERROR: unsupported URL"

            def the_box():
                for node in descendants(application):
                    if role_of(node) in ("alert", "dialog") and any(
                            text in " ".join((child.name or "").split()) for child in descendants(node)):
                        return node
                return None
            wait_for(the_box, 20, f'the box "{text}"')
            time.sleep(0.5)
            failures = ["the file manager ran"] if os.path.exists(os.path.join(folder, "opener-ran")) else []
            print(f"{name}: {'; '.join(failures) or 'ok'}")
            return not failures
        except AssertionError as error:
            print(f"{name}: {error}")
            return False
        finally:
            process.kill()
            process.wait()


HELD_STAND_IN = """#!/bin/sh
here=${0%/*}
echo $$ > "$here/downloader-pid.tmp" && mv "$here/downloader-pid.tmp" "$here/downloader-pid"
exec cat "$SHARE/hang"
"""


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return "gone"


def yes_while_a_share_holds_the_downloader(screen, program):
    """A share that does not answer holds the downloader where not even SIGKILL reaches it: Yes
    closes the dialog and ends the program at once all the same; the watchdog ends the downloader,
    and removes the private folder, once the share answers."""
    name = "close box answered Yes while a share holds the downloader"
    if os.geteuid() != 0:
        print(f"{name}: skipped, mounting a share that does not answer needs root")
        return True
    share_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "unanswering_share.py")
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as share, \
            tempfile.TemporaryDirectory() as runtime, tempfile.TemporaryDirectory() as temporary:
        ready = os.path.join(folder, "share-ready")
        server = subprocess.Popen(["/usr/bin/python3", share_script, share, ready, "60"])
        process = None
        try:
            wait_for(lambda: os.path.exists(ready), 10, "the share")
            downloader = os.path.join(folder, "yt-dlp")
            with open(downloader, "w") as script:
                script.write(HELD_STAND_IN)
            os.chmod(downloader, 0o755)
            environment = dict(os.environ, PATH=folder + ":/usr/bin:/bin", XDG_RUNTIME_DIR=runtime,
                               TMPDIR=temporary, SHARE=share)
            process = subprocess.Popen([program], env=environment, preexec_fn=no_core_dumps)
            application = wait_for(lambda: application_of(process.pid), 20, "the program on the accessibility bus")
            wait_for(lambda: control(application, "push button", "Download"), 10, "the dialog's controls")
            control(application, "text", "URL").queryEditableText().setTextContents("https://example.org/v")
            control(application, "text", "Folder").queryEditableText().setTextContents(folder)
            time.sleep(0.3)
            click(screen, control(application, "push button", "Download"))
            pid_file = os.path.join(folder, "downloader-pid")
            wait_for(lambda: os.path.exists(pid_file), 10, "the stand-in downloader")
            pid = int(open(pid_file).read())
            time.sleep(0.5)
            request_close(screen, process.pid)
            answer_question(screen, application, "Yes")
            answered = time.monotonic()
            failures = []
            try:
                status = process.wait(timeout=10)
                if status != 255:
                    failures.append(f"ended with {status}, not 255")
                if time.monotonic() - answered > 4:
                    failures.append(f"ended {time.monotonic() - answered:.1f} s after Yes")
            except subprocess.TimeoutExpired:
                failures.append("still running 10 s after Yes")
            if process_state(pid) != "D":
                failures.append(f"the downloader was not held by the share but {process_state(pid)}")
            server.terminate()
            server.wait()
            deadline = time.monotonic() + 5
            while (is_running(pid) or private_folders((runtime, temporary))) and time.monotonic() < deadline:
                time.sleep(0.1)
            if is_running(pid):
                failures.append("the downloader still runs once the share answered")
            if private_folders((runtime, temporary)):
                failures.append(f"left in the temporary folders: {private_folders((runtime, temporary))}")
            print(f"{name}: {'; '.join(failures) or 'ok'}")
            return not failures
        except AssertionError as error:
            print(f"{name}: {error}")
            return False
        finally:
            server.terminate()
            server.wait()
            if process and process.poll() is None:
                process.kill()
                process.wait()


def main():
    program = sys.argv[1]
    cases = [
        ("close box answered Yes", False, close_and_answer_yes),
        ("close box answered No, then SIGTERM", False, close_answer_no_then_terminate),
        ("Ctrl-C in the terminal", True, ctrl_c_in_the_terminal),
        ("SIGHUP", False, hang_up),
        ("SIGQUIT", False, quit_from_the_keyboard),
        ("the display lost", False, lose_the_display),
        # Nothing runs in the program after SIGKILL: its watchdog cleans up.
        ("SIGKILL", False, kill_outright),
    ]
    screen = xdisplay.Display()
    results = [run_case(screen, program, *case) for case in cases]
    results.append(failure_with_child_ends_ignored(screen, program))
    results.append(yes_while_a_share_holds_the_downloader(screen, program))
    screen.close()
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
