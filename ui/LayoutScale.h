// The dialog's sizes are pixel sizes laid out for the usual text size. Larger text (a large desktop
// font, or a scaled one) would be cut by them, so they grow with it; smaller text keeps them.
#pragma once

#include <wx/gdicmn.h>

// The height of the text the pixel sizes were laid out for: a 10-point font on a 96-dpi screen.
constexpr int LaidOutTextHeight = 17;

// How much larger than that the text is, never less than 1.
double TextScale(int textHeight);

// A laid-out size, grown by the scale.
wxSize Scaled(const wxSize& laidOut, double scale);

// The height a single-line field needs to show its text whole: at least its laid-out height, the
// toolkit's best height for it, and its line of text with room for the frame above and below.
int FieldHeight(int laidOut, int bestHeight, int textHeight);
