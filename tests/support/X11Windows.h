// Sees and touches windows as the user and the window manager do, through the test's own
// connection to the X server.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Xlib's own name for its display, declared here so that this header does not bring in Xlib's macros.
typedef struct _XDisplay Display;  // NOLINT(bugprone-reserved-identifier)

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class X11Display {
public:
    X11Display();  // the display named by $DISPLAY; throws when there is none
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // The mapped top-level window of process `pid` with exactly this title, or 0.
    unsigned long FindMappedWindow(const std::string& title, int pid);
    // Polls for that window up to `timeoutMs`; 0 when it did not appear.
    unsigned long WaitForMappedWindow(const std::string& title, int pid, int timeoutMs);
    // Where the window is on the screen, frame not included.
    ScreenRect Geometry(unsigned long window);
    // What a window manager does for the window the user clicks on: keyboard input goes to it.
    void GiveInputFocus(unsigned long window);
    // What a click on the close box (or Alt+F4) makes the window manager send.
    void RequestClose(unsigned long window);
    // The icons a window offers docks and window switchers (_NET_WM_ICON) as the property holds
    // them: for each, its width, its height and its pixels (0xAARRGGBB) row by row.
    std::vector<unsigned long> IconProperty(unsigned long window);
    // The sizes (width, height) of those icons, in the order given.
    std::vector<std::pair<int, int>> IconSizes(unsigned long window);
    // The one icon that window managers from before that property show (WM_HINTS' icon pixmap): its
    // size, {0, 0} when there is none, and whether a mask tells its transparent pixels.
    struct HintedIcon {
        std::pair<int, int> size;
        bool masked = false;
    };
    HintedIcon IconInHints(unsigned long window);
    // The two parts of a window's class (WM_CLASS): the instance name, then the class name.
    std::pair<std::string, std::string> WindowClass(unsigned long window);
    // Starts collecting the startup-notification messages that programs send to the root window
    // to tell the launcher they are up; call it before starting the program.
    void ListenForStartupMessages();
    // The messages collected so far, each whole (e.g. "remove: ID=...").
    std::vector<std::string> StartupMessages();
    // The screen's pixels in a rectangle, as 0xRRGGBB values row by row.
    std::vector<std::uint32_t> Capture(int x, int y, int width, int height);

private:
    Display* display_;
    // Messages still arriving, by the window they come from.
    std::map<unsigned long, std::string> partialStartupMessages_;
    std::vector<std::string> startupMessages_;
};
