#include "app/openers.h"

#include <QHash>

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "app/rights.h"
#include "platform/controls.h"

namespace qm::app {

namespace {

QHash<QString, std::function<void()>>& openers()
{
    static QHash<QString, std::function<void()>> map;
    return map;
}

QHash<QString, std::function<void(const QString&)>>& textOpeners()
{
    static QHash<QString, std::function<void(const QString&)>> map;
    return map;
}

// The wait pointer for the length of a command, back to normal even when the
// opened window throws.
class BusyPointer {
public:
    BusyPointer() { ui::setMousePointer(ui::MousePointer::Hourglass); }
    ~BusyPointer() { ui::setMousePointer(ui::MousePointer::Default); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Pick lists follow whatever was saved since the cache was read; before
// the main window exists there is no company to follow.
void followSaves()
{
    if (MDIMain::hasInstance())
        refreshDefaultArray(MDIMain::instance().ConnectString);
}

} // namespace

void registerWindow(const QString& windowName, std::function<void()> open)
{
    if (open)
        openers().insert(windowName, std::move(open));
    else
        openers().remove(windowName);
}

void registerTextWindow(const QString& windowName, std::function<void(const QString&)> open)
{
    if (open)
        textOpeners().insert(windowName, std::move(open));
    else
        textOpeners().remove(windowName);
}

void unregisterWindow(const QString& windowName)
{
    openers().remove(windowName);
    textOpeners().remove(windowName);
}

bool isRegistered(const QString& windowName)
{
    return openers().contains(windowName) || textOpeners().contains(windowName);
}

QStringList registeredNames()
{
    QStringList names = openers().keys();
    names += textOpeners().keys();
    names.sort();
    return names;
}

bool openWindow(const QString& windowName, OpenKind kind)
{
    if (!sessionMayOpen(windowName))
        return false;
    // A copy: the opened window may register or unregister names.
    const std::function<void()> open = openers().value(windowName);
    if (!open)
        return false;
    BusyPointer busy;
    followSaves();
    open();
    if (kind == OpenKind::SingleCascade || kind == OpenKind::NewCascade)
        ui::cascade();
    return true;
}

bool runOperation(const QString& name)
{
    if (!sessionMayOpen(name))
        return false;
    const std::function<void()> run = openers().value(name);
    if (!run)
        return false;
    run();
    return true;
}

bool openTextWindow(const QString& windowName, const QString& text)
{
    if (!sessionMayOpen(windowName))
        return false;
    const std::function<void(const QString&)> open = textOpeners().value(windowName);
    if (!open)
        return false;
    BusyPointer busy;
    followSaves();
    open(text);
    return true;
}

} // namespace qm::app
