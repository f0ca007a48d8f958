#pragma once
// A desktop of the test program's own, as a user's: an X server, a session
// bus and, started from it on demand, the accessibility bus with its
// registry. The program's windows go to that display and are reached over
// that bus by an assistive program (AssistiveClient), not from inside.
// Started before the application object, and gone with the test program.
#include <QString>

namespace qm::test {

class AssistiveDesktop {
public:
    // Starts it and points the environment at it (the display, the session
    // bus, Qt's window-system plugin and its accessibility bridge). Empty
    // when it stands, else what is missing: every test then fails with it.
    static QString start();
    static QString error();
    // Ends what start() started.
    static void stop();
};

} // namespace qm::test
