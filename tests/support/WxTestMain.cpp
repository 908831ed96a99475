// main() for the tests that need the toolkit: starts it on the display, runs the tests on this
// thread, then shuts it down.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        (void)std::fprintf(stderr, "cannot start the toolkit: these tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
