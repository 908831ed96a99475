// What the program asks of GTK and the X connection, apart from the process code.
#pragma once

namespace platform::posix {

// The toolkit ends the program with _exit() when its connection to the X server breaks (the server
// ends at logout, or the window is killed), which runs nothing of the program's: from now on the
// program cleans up first. Nothing is done on other displays. Called on the GUI thread: Xlib's
// hook is the process's, and set without XInitThreads.
void CleanUpWhenDisplayIsLost();

}  // namespace platform::posix
