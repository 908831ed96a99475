// Starts a program and reports how long it took until its window titled "Brindlewood" was mapped
// on the display, and its resident memory at that moment. The program is killed afterwards.
// Given SMAPS_COPY, the program's /proc/PID/smaps at that moment is saved there, to see where its
// memory went.
// Usage: startup_probe PROGRAM [ARGUMENT] [SMAPS_COPY]
#include "ProcessFigures.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

long WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data)
            == Success
        && data && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

bool TitleIs(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        (void)std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT] [SMAPS_COPY]\n", argv[0]);  // the status says it too
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    char* childArgv[] = {argv[1], argc > 2 && *argv[2] ? argv[2] : nullptr, nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgv, environ) != 0)
        return 1;
    double seconds = -1;
    long residentKiB = -1;
    while (seconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const Window window = event.xmap.window;
        if (WindowPid(display, window) == pid && TitleIs(display, window, "Brindlewood")) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            residentKiB = StatusKiB(std::to_string(pid), "VmRSS:");
            if (argc == 4)
                std::ofstream(argv[3]) << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("{\"startup\": %.6f, \"rss_kib\": %ld}\n", seconds, residentKiB);
    XCloseDisplay(display);
    return 0;
}
