"""What the Python tests that drive the program through AT-SPI share: waiting for a condition,
finding the program and its controls on the accessibility bus, and clicking one."""
import time

import pyatspi
from Xlib import X
from Xlib.ext import xtest


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def application_of(pid):
    """The program's application on the bus, once its window is there."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid and application.childCount:
            return application
    return None


def role_of(node):
    """The node's role by pyatspi's own fixed names ("push button"): the names the bus gives change
    between releases of AT-SPI (Debian 13's says "button"), the roles do not."""
    return pyatspi.role.ROLE_NAMES.get(node.getRole(), node.getRoleName())


def control(node, role, name):
    """The first control below the node with that role and name, or None."""
    for child in descendants(node):
        if role_of(child) == role and child.name == name:
            return child
    return None


# A click in the middle of the control, as the pointer makes it (XTest), on the X display `screen`.
def click(screen, node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xtest.fake_input(screen, X.MotionNotify, x=x + width // 2, y=y + height // 2)
    screen.sync()
    time.sleep(0.2)
    xtest.fake_input(screen, X.ButtonPress, 1)
    xtest.fake_input(screen, X.ButtonRelease, 1)
    screen.sync()
