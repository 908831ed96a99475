// Waiting for slow work without freezing the window: the work runs on a worker thread while this
// thread keeps the toolkit's events flowing, so the window repaints and the gauge keeps moving.
#pragma once

#include <functional>

class wxGauge;

// Runs `work` to its end and returns then. Meanwhile `gauge` pulses, the busy cursor shows, and
// every keystroke and mouse click to the application is swallowed, so nothing the user does can
// change the input or start anything else. The windows are not disabled: a disabled GTK window does
// not draw its gauge at all. A request to close a window (its close box, Alt+F4, the window
// manager's Close) is not carried out either: `onCloseRequest` runs for it instead, one at a time,
// and may end the work early.
void RunWhileBusy(wxGauge& gauge, const std::function<void()>& work, const std::function<void()>& onCloseRequest);
