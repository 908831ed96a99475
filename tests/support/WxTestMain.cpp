// main() for the tests that need the toolkit.
#include "support/ToolkitTests.h"

int main(int argc, char** argv) { return RunTestsWithTheToolkit(argc, argv); }
