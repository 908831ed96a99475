#include "support/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Returns the bytes of the title as the property stores them, without converting their encoding. A
// window without a title gives an empty string.
std::string TitleOf(Display* display, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    std::string title(reinterpret_cast<char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

// IsViewable also requires every ancestor to be mapped; a mapped window inside an unmapped one
// does not count.
bool IsMappedAndVisible(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Returns -1, which is no process's number, when the window does not say who owns it, so the
// comparison in FindMappedWindow() fails.
long OwnerProcess(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data)
            != Success
        || !data)
        return -1;
    // Xlib delivers items of format 32 as longs, even where a long has 64 bits, hence the cast to
    // long and not to a 32-bit type.
    const long pid = count == 1 && format == 32 ? *reinterpret_cast<long*>(data) : -1;
    XFree(data);
    return pid;
}

}  // namespace

X11Display::X11Display() : display_(XOpenDisplay(nullptr))
{
    // The destructor does not run after a throw here, so it never closes a null display.
    if (!display_)
        throw std::runtime_error("no X display; run the tests under xvfb-run");
}

X11Display::~X11Display() { XCloseDisplay(display_); }

unsigned long X11Display::FindMappedWindow(const std::string& title, int pid)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Looks only at direct children of the root window and stops at the first match. The server
    // lists them from the bottom of the stack upwards, so of two matches the lower one is
    // returned.
    for (unsigned int i = 0; i < count && !found; ++i)
        if (TitleOf(display_, children[i]) == title && OwnerProcess(display_, children[i]) == pid
            && IsMappedAndVisible(display_, children[i]))
            found = children[i];
    if (children)
        XFree(children);
    return found;
}

unsigned long X11Display::WaitForMappedWindow(const std::string& title, int pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With a timeout of 0 the loop is not entered and the window is not looked for even once.
    while (std::chrono::steady_clock::now() < deadline) {
        if (const unsigned long window = FindMappedWindow(title, pid))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

ScreenRect X11Display::Geometry(unsigned long window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own corner (0, 0) to the root gives its place on the screen.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void X11Display::GiveInputFocus(unsigned long window)
{
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer while the
    // test waits for its effect.
    XFlush(display_);
}

void X11Display::RequestClose(unsigned long window)
{
    // Asks the program to close the window itself, as opposed to destroying the window from
    // outside, so its own close handling runs.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

std::vector<unsigned long> X11Display::IconProperty(unsigned long window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, "_NET_WM_ICON", False);
    std::vector<unsigned long> items;
    // The length limit counts 32-bit items, not bytes: 1L << 24 allows 16777216 of them.
    if (XGetWindowProperty(display_, window, property, 0, 1L << 24, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data)
            != Success
        || !data)
        return items;
    // Xlib hands 32-bit items over as longs, with the sign of a 32-bit int: an icon's opaque pixels
    // would come back negative.
    const auto* item = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; format == 32 && i < count; ++i)
        items.push_back(static_cast<unsigned long>(item[i]) & 0xffffffffUL);
    XFree(data);
    return items;
}

std::vector<std::pair<int, int>> X11Display::IconSizes(unsigned long window)
{
    const std::vector<unsigned long> items = IconProperty(window);
    std::vector<std::pair<int, int>> sizes;
    // Each icon takes two items for its size and one for each pixel. A 16 by 16 icon fills 2 + 256
    // = 258 items, so the next width is at index 258.
    for (std::size_t i = 0; i + 2 <= items.size();) {
        const unsigned long width = items[i], height = items[i + 1];
        sizes.emplace_back(static_cast<int>(width), static_cast<int>(height));
        i += 2 + width * height;
    }
    return sizes;
}

X11Display::HintedIcon X11Display::IconInHints(unsigned long window)
{
    HintedIcon icon;
    XWMHints* hints = XGetWMHints(display_, window);
    if (!hints)
        return icon;
    if ((hints->flags & IconPixmapHint) && hints->icon_pixmap) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(display_, hints->icon_pixmap, &root, &x, &y, &width, &height, &border, &depth))
            icon.size = {static_cast<int>(width), static_cast<int>(height)};
        icon.masked = (hints->flags & IconMaskHint) && hints->icon_mask;
    }
    XFree(hints);
    return icon;
}

std::pair<std::string, std::string> X11Display::WindowClass(unsigned long window)
{
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint))
        return {};
    std::pair<std::string, std::string> names(hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

void X11Display::ListenForStartupMessages()
{
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    // Waits until the server has handled the selection; a program started before that could send
    // messages that never reach this connection.
    XSync(display_, False);
}

// A message comes in pieces of 20 bytes: the first of type _NET_STARTUP_INFO_BEGIN, the rest of
// type _NET_STARTUP_INFO, all from one window; a zero byte ends it.
std::vector<std::string> X11Display::StartupMessages()
{
    const Atom begin = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display_, "_NET_STARTUP_INFO", False);
    while (XPending(display_)) {
        XEvent event{};
        XNextEvent(display_, &event);
        if (event.type != ClientMessage || event.xclient.format != 8)
            continue;
        const Atom type = event.xclient.message_type;
        if (type != begin && type != more)
            continue;
        // Pieces from different windows may interleave, so each sender has its own unfinished
        // text.
        std::string& message = partialStartupMessages_[event.xclient.window];
        if (type == begin)
            message.clear();
        const char* bytes = event.xclient.data.b;
        const std::string piece(bytes, std::find(bytes, bytes + 20, '\0'));
        message += piece;
        // A piece shorter than 20 bytes held the zero byte. A message of exactly 20 bytes fills
        // its first piece and ends with a second, empty one.
        if (piece.size() < 20) {
            startupMessages_.push_back(message);
            partialStartupMessages_.erase(event.xclient.window);
        }
    }
    return startupMessages_;
}

std::vector<std::uint32_t> X11Display::Capture(int x, int y, int width, int height)
{
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("cannot read the screen");
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The mask keeps the low 24 bits and drops whatever the server puts above the colour.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}
