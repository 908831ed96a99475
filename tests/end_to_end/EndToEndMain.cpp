// main() for the real-downloader tests: the toolkit kept off the accessibility bus, as the dialog
// tests' registrations ask, here for every registration (another downloader's too) and for a run by
// hand.
#include "support/ToolkitTests.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("NO_AT_BRIDGE", "1", 0);
    return RunTestsWithTheToolkit(argc, argv);
}
