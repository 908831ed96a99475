#include "ui/LayoutScale.h"

#include <algorithm>
#include <cmath>

double TextScale(int textHeight) { return std::max(1.0, static_cast<double>(textHeight) / LaidOutTextHeight); }

wxSize Scaled(const wxSize& laidOut, double scale)
{
    return wxSize(static_cast<int>(std::lround(laidOut.x * scale)), static_cast<int>(std::lround(laidOut.y * scale)));
}

int FieldHeight(int laidOut, int bestHeight, int textHeight)
{
    // The toolkit frames usual text with about half a line (17-pixel text in a 27-pixel field),
    // but its best height does not grow with text the desktop scales up: the line counts too.
    const int lineWithFrame = textHeight + (textHeight + 1) / 2;
    return std::max({laidOut, bestHeight, lineWithFrame});
}
