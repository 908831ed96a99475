// main() for the tests of one language: lets the program choose its language from the environment
// the test was started in, as the program does, then runs them.
#include "support/ToolkitTests.h"
#include "ui/Language.h"

wxString ChosenLanguage;

int main(int argc, char** argv)
{
    return RunTestsWithTheToolkit(argc, argv,
                                  [] { ChosenLanguage = UseTheSystemsLanguage(wxT(BRINDLEWOOD_CATALOGUES)); });
}
