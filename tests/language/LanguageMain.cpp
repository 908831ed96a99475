// main() for the tests of one language: starts the toolkit on the display, lets the program choose
// its language from the environment the test was started in, as the program does, then runs them.
#include "ui/Language.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

wxString ChosenLanguage;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        (void)std::fprintf(stderr, "cannot start the toolkit: these tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    ChosenLanguage = UseTheSystemsLanguage(wxT(BRINDLEWOOD_CATALOGUES));
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
