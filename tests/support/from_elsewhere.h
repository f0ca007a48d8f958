#pragma once
// What reaches the program from outside while it is busy: an assistive
// program's action over the accessibility bus, a call posted from another
// thread. It is posted to the interface thread after a while and runs there
// whenever the events are next handled, as such a call does, even in the
// middle of a lock wait. One not yet run when this goes (a test that ended
// early) is dropped, never run over what the test left behind.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace qm::test {

class FromElsewhere {
public:
    FromElsewhere(int milliseconds, std::function<void()> work)
        : context_(std::make_unique<QObject>())
        , thread_([milliseconds, context = context_.get(), work = std::move(work)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            QMetaObject::invokeMethod(context, work, Qt::QueuedConnection);
        })
    {
    }
    ~FromElsewhere() { thread_.join(); }
    FromElsewhere(const FromElsewhere&) = delete;
    FromElsewhere& operator=(const FromElsewhere&) = delete;

private:
    // Made and deleted on the interface thread: what was posted to it and
    // not yet run goes with it.
    std::unique_ptr<QObject> context_;
    std::thread thread_;
};

} // namespace qm::test
