/*
 * Lists the subfolders of the current path; a double click works out the next folder and hands it
 * to setPath(), which refills the list and emits Change.
 */
#include "platform/dirlist.h"

#include <QDir>

namespace qm::ui {

DirList::DirList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, &life_, [this](QListWidgetItem* it) {
        QDir dir(path_);
        if (it->text() == QLatin1String(".."))
            dir.cdUp();
        else
            dir.cd(it->text());
        // The refill deletes the clicked item, so its text is read before this.
        setPath(dir.absolutePath());
    });
}

void DirList::setPath(const QString& path)
{
    const QString abs = QDir(path).absolutePath();
    // A cd() that failed leaves the path equal and ends here, without Change.
    if (abs == path_)
        return;
    path_ = abs;
    refresh();
    emit Change();
}

void DirList::refresh()
{
    clear();
    QDir dir(path_);
    if (!dir.isRoot())
        QListWidget::addItem(QStringLiteral(".."));
    QListWidget::addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

} // namespace qm::ui
