#include "ui/LayoutScale.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

double DisplayScale(const wxWindow& window)
{
    // The toolkit's own conversion of an inch at 100 %: the display's dots per inch, or the same
    // inch where the toolkit needs no conversion.
    return DisplayScale(window.FromDIP(wxDisplay::GetStdPPIValue()));
}

double DisplayScale(int dotsPerInch) { return static_cast<double>(dotsPerInch) / wxDisplay::GetStdPPIValue(); }

double LayoutScale(double displayScale, int textHeight)
{
    return std::max(displayScale, static_cast<double>(textHeight) / LaidOutTextHeight);
}

wxSize Scaled(const wxSize& laidOut, double scale)
{
    return wxSize(Scaled(laidOut.x, scale), Scaled(laidOut.y, scale));
}

int Scaled(int laidOut, double scale) { return static_cast<int>(std::lround(laidOut * scale)); }

int FieldHeight(int laidOut, int bestHeight, int textHeight)
{
    // The toolkit frames usual text with about half a line (17-pixel text in a 27-pixel field),
    // but its best height does not grow with text the desktop scales up: the line counts too.
    const int lineWithFrame = textHeight + (textHeight + 1) / 2;
    return std::max({laidOut, bestHeight, lineWithFrame});
}
