#pragma once
// A desktop of the test program's own, as a user's: an X server, a session
// bus and, started from it on demand, the accessibility bus with its
// registry; with a window manager where asked. The program's windows go to
// that display (Qt's xcb plugin): a window manager hands the focus and
// delivers the events of a window's coming and going in its own order, not
// the offscreen plugin's. Started before the application object, and gone
// with the test program.
#include <QString>

namespace qm::test {

class Desktop {
public:
    // Starts it and points the environment at it (the display, the session
    // bus, Qt's window-system plugin and, for an assistive program, its
    // accessibility bridge). Empty when it stands, else what is missing:
    // every test then fails with it.
    static QString start(bool windowManager, bool accessibility);
    static QString error();
    // Ends what start() started.
    static void stop();

    // Test programs asked to (QM_DESKTOP=1 in the environment, as
    // `./quill walk --desktop` sets it) run on such a desktop with a window
    // manager rather than offscreen; listing the tests needs none. False,
    // said on the standard error, when it was asked for and did not start.
    static bool startWhenAsked(int argc, char** argv);
};

} // namespace qm::test
