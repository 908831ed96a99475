// The dialog's sizes are pixel sizes laid out for a display at 100 % with the usual text size. A
// display set to a larger scale, and larger text (a large desktop font, or a scaled one), would cut
// them, so they grow with whichever is larger; smaller text keeps them.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The height of the text the pixel sizes were laid out for: a 10-point font on a 96-dpi screen.
constexpr int LaidOutTextHeight = 17;

// How much the display the window is on scales what it shows (1.5 at 150 %), where the toolkit
// counts in the display's own pixels; 1 where the system scales the toolkit's pixels itself.
double DisplayScale(const wxWindow& window);
// The same for a display of this many dots per inch.
double DisplayScale(int dotsPerInch);

// How much larger than laid out the dialog must be: the display's scale, or more where the text is
// larger than that scale makes the usual text.
double LayoutScale(double displayScale, int textHeight);

// A laid-out size, grown by the scale.
wxSize Scaled(const wxSize& laidOut, double scale);
int Scaled(int laidOut, double scale);

// The height a single-line field needs to show its text whole: at least its laid-out height, the
// toolkit's best height for it, and its line of text with room for the frame above and below.
int FieldHeight(int laidOut, int bestHeight, int textHeight);
