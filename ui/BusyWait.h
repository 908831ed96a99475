// Waiting for slow work without freezing the window: the work runs on a worker thread while this
// thread keeps the toolkit's events flowing, so the window repaints and the gauge keeps moving.
#pragma once

#include <chrono>
#include <functional>

class wxGauge;

// Runs `work` to its end and returns true then. Meanwhile `gauge` pulses, the busy cursor shows, and
// every keystroke and mouse click to the application is swallowed, so nothing the user does can
// change the input or start anything else. The windows are not disabled: a disabled GTK window does
// not draw its gauge at all. A request to close a window (its close box, Alt+F4, the window
// manager's Close) is not carried out either: `onCloseRequest` runs for it instead, one at a time,
// and may end the work early; meanwhile the keys reach the question it asks, and Alt+F4 is such a
// request too. When it returns true, the window is to close now: this returns false at once, with
// the work left to end on its own, however long that takes (a network share that does not answer
// may hold it); `work` is kept with it, and must own, or share, whatever it uses. When the user's
// session ends, nobody is asked: `onSessionEnd` runs, must end the work soon, and this returns once
// the work has ended.
bool RunWhileBusy(wxGauge& gauge, std::function<void()> work, const std::function<bool()>& onCloseRequest,
                  const std::function<void()>& onSessionEnd);

// Once the windows have closed: waits until the work that RunWhileBusy left running has ended, or
// for `limit` at most, so that what a stopped download leaves is cleaned up before the program's
// end. Returns false when some is still running.
bool WaitForWorkLeftRunning(std::chrono::milliseconds limit);
