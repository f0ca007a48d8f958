/*
 * Lists the files of one folder that match the pattern, filling the list again whenever either is
 * set, and passes clicks on as its own signals.
 */
#include "platform/filelist.h"

#include <QDir>

namespace qm::ui {

FileList::FileList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, &life_, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, &life_, [this] { emit DblClick(); });
}

void FileList::setPath(const QString& path)
{
    path_ = QDir(path).absolutePath();
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

QString FileList::fileName() const
{
    const QListWidgetItem* it = currentItem();
    // The current item can be unselected, and then no file counts as chosen.
    return it && it->isSelected() ? it->text() : QString();
}

void FileList::refresh()
{
    clear();
    // QDir would take an empty path as the working directory.
    if (path_.isEmpty())
        return;
    QStringList filters;
    for (QString p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        // In Qt "*.*" matches only names with a dot; "*" takes in the others.
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    // Without CaseSensitive the patterns ignore case, as on the original.
    QListWidget::addItems(QDir(path_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace qm::ui
