// The program's icon on its window as the title bar, the taskbar and the window switcher take it
// (WM_GETICON): the small and the large icon, each in the size the system asks for, which is one
// of the sizes every window carries.
#include "support/DialogFixture.h"
#include "support/WindowIconSizes.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace {

using WindowIconsWindows = DialogTest;

// {0, 0} for no icon.
std::pair<int, int> IconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {0, 0};
    BITMAP bitmap{};
    // An icon without colour bits is a monochrome one, not the program's.
    const bool read = info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return read ? std::make_pair(static_cast<int>(bitmap.bmWidth), static_cast<int>(bitmap.bmHeight))
                : std::make_pair(0, 0);
}

TEST_F(WindowIconsWindows, TheWindowCarriesTheProgramsIconInTheSizesTheSystemAsksFor)
{
    const auto window = static_cast<HWND>(dialog->GetHWND());
    for (const auto& [kind, metric] : {std::make_pair(ICON_SMALL, SM_CXSMICON), std::make_pair(ICON_BIG, SM_CXICON)}) {
        SCOPED_TRACE(kind == ICON_SMALL ? "small icon" : "large icon");
        const int side = GetSystemMetrics(metric);
        const std::pair<int, int> size = IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0)));
        EXPECT_EQ(size, std::make_pair(side, side));
        EXPECT_NE(std::find(WindowIconSizes.begin(), WindowIconSizes.end(), size), WindowIconSizes.end());
    }
}

}  // namespace
