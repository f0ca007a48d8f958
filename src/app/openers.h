#pragma once
// Windows of the subsystems above the shell are opened by name: each
// subsystem registers its windows and operations at start-up, and the menus
// and the toolbar ask for them here. A name nobody registered opens nothing,
// and neither does a name bound to a right the session logged in lacks
// (rights.h): every route to such a window passes here.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/forms.h"

namespace qm::app {

// How a command opens its window; the pointer and the cascade are the
// shell's, the registered function only shows the window.
enum class OpenKind {
    Single,        // the one instance, brought forward when open
    SingleCascade, // the same, then the child windows are cascaded
    New,           // a new instance every time
    NewCascade,    // the same, then cascaded
};

// `open` shows the window (and makes any extra call that belongs to the
// name, as "NewInvoice" does). A later registration replaces an earlier one.
void registerWindow(const QString& windowName, std::function<void()> open);
// Operations without a window of their own ("AutomaticBackup",
// "PrintCustomers" ...) share the same registry.
inline void registerOperation(const QString& name, std::function<void()> run)
{
    registerWindow(name, std::move(run));
}
// Windows told what to show by a text, such as the lookup-list window and
// its caption.
void registerTextWindow(const QString& windowName, std::function<void(const QString&)> open);

void unregisterWindow(const QString& windowName);
bool isRegistered(const QString& windowName);
QStringList registeredNames();

// Wait pointer, the registered function, the cascade the kind asks for,
// default pointer. False (and nothing happens) when the name is unknown or
// the session lacks its right.
bool openWindow(const QString& windowName, OpenKind kind);
// Runs a registered operation as it is; false when unknown or not allowed.
bool runOperation(const QString& name);
// Wait pointer, the registered text window, default pointer; no cascade.
// False when unknown or not allowed.
bool openTextWindow(const QString& windowName, const QString& text);

// The usual registrations of a window class.
template <class T>
void registerSingle(const QString& windowName)
{
    registerWindow(windowName, [] { ui::instance<T>().showForm(); });
}

template <class T>
void registerNew(const QString& windowName)
{
    registerWindow(windowName, [] { ui::createNew<T>().showForm(); });
}

} // namespace qm::app
