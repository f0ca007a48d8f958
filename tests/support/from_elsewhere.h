#pragma once
// What reaches the program from outside while it is busy: an assistive
// program's action over the accessibility bus, a call posted from another
// thread. It is posted to the interface thread after a while and runs there
// whenever the events are next handled, as such a call does, even in the
// middle of a lock wait.
#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <functional>
#include <thread>

namespace qm::test {

class FromElsewhere {
public:
    FromElsewhere(int milliseconds, std::function<void()> work)
        : thread_([milliseconds, work = std::move(work)] {
              std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
              QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::QueuedConnection);
          })
    {
    }
    ~FromElsewhere() { thread_.join(); }
    FromElsewhere(const FromElsewhere&) = delete;
    FromElsewhere& operator=(const FromElsewhere&) = delete;

private:
    std::thread thread_;
};

} // namespace qm::test
