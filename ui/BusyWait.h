// Waiting for slow work without freezing the window: the work runs on a worker thread while this
// thread keeps the toolkit's events flowing, so the window repaints and the gauge keeps moving.
#pragma once

#include <functional>

class wxGauge;

// Runs `work` to its end and returns then. Meanwhile `gauge` pulses, the busy cursor shows, and
// every keystroke, mouse click and close request to the application is swallowed, so nothing the
// user does can change the input or start anything else. The windows are not disabled: a disabled
// GTK window does not draw its gauge at all.
void RunWhileBusy(wxGauge& gauge, const std::function<void()>& work);
