/*
 * Builds icon-only buttons from the style's standard pixmaps and hands back the four navigation
 * ones together, with no click handling attached here.
 */
#include "platform/navigationbuttons.h"

namespace qm::ui {

CommandButton* addPictureButton(QBoxLayout* bar, QWidget* parent, const char* name, const char* tip,
                                QStyle::StandardPixmap pixmap)
{
    auto* b = new CommandButton(QLatin1String(name), QString(), parent);
    // The icon comes from the parent's style, so `parent` must not be null.
    b->setPicture(parent->style()->standardIcon(pixmap));
    b->setToolTipText(QLatin1String(tip));
    // Without a bar the button is still a child of `parent`, but the caller has to place it.
    if (bar)
        bar->addWidget(b);
    return b;
}

NavigationButtons addNavigationButtons(QBoxLayout* bar, QWidget* parent)
{
    NavigationButtons n;
    n.first = addPictureButton(bar, parent, "CommandFirst", "Move First", QStyle::SP_MediaSkipBackward);
    n.previous = addPictureButton(bar, parent, "CommandPrev", "Move Previous", QStyle::SP_MediaSeekBackward);
    n.next = addPictureButton(bar, parent, "CommandNext", "Move Next", QStyle::SP_MediaSeekForward);
    n.last = addPictureButton(bar, parent, "CommandLast", "Move Last", QStyle::SP_MediaSkipForward);
    return n;
}

} // namespace qm::ui
