// Runs the tests that need the toolkit: starts it on the display as the program does (every image
// handler registered), runs `beforeTests` if given, runs the tests on this thread, then shuts the
// toolkit down. Returns what main() returns.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

inline int RunTestsWithTheToolkit(int argc, char** argv, void (*beforeTests)() = nullptr)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        (void)std::fprintf(stderr, "cannot start the toolkit: these tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    if (beforeTests)
        beforeTests();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
