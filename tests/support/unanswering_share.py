#!/usr/bin/python3
"""A file system that stops answering, as a network share does: mounted through /dev/fuse at
MOUNTPOINT, it answers everything but the lookup of "hang", which it reads and never answers. A
program that asks for MOUNTPOINT/hang then waits in the kernel, where not even SIGKILL ends it,
until this process ends (SIGTERM, or after SECONDS on its own, so that nothing waits for ever),
which unmounts the share and lets the waiting call fail. Writes READY_FILE once the share answers,
and READY_FILE.held once a program waits on it.
Needs root.
Usage: unanswering_share.py MOUNTPOINT READY_FILE SECONDS
"""
import ctypes
import os
import signal
import struct
import sys

FUSE_LOOKUP, FUSE_FORGET, FUSE_GETATTR, FUSE_INIT, FUSE_INTERRUPT, FUSE_DESTROY = 1, 2, 3, 26, 36, 38
FUSE_BATCH_FORGET = 42
ENOENT, ENOSYS = 2, 38
IN_HEADER = struct.Struct("<IIQQIIIHH")
OUT_HEADER = struct.Struct("<IiQ")
MNT_DETACH = 2

libc = ctypes.CDLL(None, use_errno=True)
mountpoint, ready_file = sys.argv[1], sys.argv[2]
device = os.open("/dev/fuse", os.O_RDWR)
options = f"fd={device},rootmode=40000,user_id=0,group_id=0,allow_other".encode()
if libc.mount(b"unanswering", mountpoint.encode(), b"fuse", 0, options) != 0:
    sys.exit(f"mount: {os.strerror(ctypes.get_errno())}")


def end(*_):
    libc.umount2(mountpoint.encode(), MNT_DETACH)
    os._exit(0)


signal.signal(signal.SIGTERM, end)
signal.signal(signal.SIGALRM, end)
signal.alarm(int(sys.argv[3]))


def reply(unique, error=0, body=b""):
    os.write(device, OUT_HEADER.pack(OUT_HEADER.size + len(body), -error, unique) + body)


def root_attributes():
    # attr_valid, attr_valid_nsec, dummy, then ino, size, blocks, atime, mtime, ctime, their
    # nanoseconds, mode, nlink, uid, gid, rdev, blksize, flags
    return struct.pack("<QII", 0, 0, 0) + struct.pack("<QQQQQQIIIIIIIIII", 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0o40755, 2, 0, 0, 0, 4096, 0)


while True:
    request = os.read(device, 1 << 20)
    length, opcode, unique, node, _, _, _, _, _ = IN_HEADER.unpack_from(request)
    body = request[IN_HEADER.size:length]
    if opcode == FUSE_INIT:
        major, minor = struct.unpack_from("<II", body)
        reply(unique, body=struct.pack("<IIIIHHIIHHII", 7, min(minor, 31), 0, 0, 16, 12, 65536, 1, 0, 0, 0, 0)
              + bytes(24))
        with open(ready_file, "w") as ready:
            ready.write("ready\n")
    elif opcode == FUSE_LOOKUP and body.split(b"\0")[0] == b"hang":
        with open(ready_file + ".held", "w") as held:  # read, and never answered
            held.write("held\n")
    elif opcode == FUSE_LOOKUP:
        reply(unique, ENOENT)
    elif opcode == FUSE_GETATTR and node == 1:
        reply(unique, body=root_attributes())
    elif opcode in (FUSE_FORGET, FUSE_BATCH_FORGET, FUSE_INTERRUPT):
        pass  # never answered
    elif opcode == FUSE_DESTROY:
        end()
    else:
        reply(unique, ENOSYS)
