"""What the Python process tests share to see that an ending leaves nothing behind: a stand-in
downloader that starts a child and a descendant that leaves its session, each writing its process ID
beside itself, and the checks for processes still running and private folders still there."""
import os

STAND_IN = """#!/bin/sh
here=${0%/*}
sleep 60 &
echo $! > "$here/child-pid.tmp" && mv "$here/child-pid.tmp" "$here/child-pid"
setsid -f sh -c 'echo $$ > "$0/escaped-pid.tmp" && mv "$0/escaped-pid.tmp" "$0/escaped-pid" && exec sleep 60' "$here"
echo $$ > "$here/downloader-pid.tmp" && mv "$here/downloader-pid.tmp" "$here/downloader-pid"
sleep 60
"""
# The files the stand-in writes, each once its process runs.
STARTED = ("downloader-pid", "child-pid", "escaped-pid")


def is_running(pid):
    # A process that ends between the opening and the reading of its stat makes the read fail
    # with ESRCH.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (FileNotFoundError, ProcessLookupError):  # gone before or while its file was read
        return False


def private_folders(folders):
    return [name for folder in folders for name in os.listdir(folder) if name.startswith("brindlewood-")]
