#include "platform/aside.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace qm::ui {

void runAside(const std::function<void()>& work)
{
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The loop also ends when the program quits; the work is never left running.
    thread->wait();
}

} // namespace qm::ui
