/*
 * Fills a combo box with the root paths of the ready volumes and emits Change when the shown text
 * changes.
 */
#include "platform/drivelist.h"
#include "platform/combobox.h"

#include <QDir>
#include <QStorageInfo>

namespace qm::ui {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    installComboBoxAccessible();
    refresh();
    connect(this, &QComboBox::currentTextChanged, &life_, [this] { emit Change(); });
}

void DriveList::refresh()
{
    // Clearing and refilling would otherwise emit Change for entries chosen on the way.
    const QSignalBlocker block(this);
    const QString keep = currentText();
    clear();
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            roots << v.rootPath();
    roots.sort(Qt::CaseInsensitive);
    roots.removeDuplicates();
    addItems(roots);
    // The earlier choice stays while its volume is still listed; otherwise the first is taken.
    const int i = findText(keep);
    setCurrentIndex(i >= 0 ? i : 0);
}

void DriveList::setDrive(const QString& drive)
{
    const QString root = QStorageInfo(drive).rootPath();
    const int i = findText(root);
    // A root not in the list leaves the choice as it is.
    if (i >= 0)
        setCurrentIndex(i);
}

} // namespace qm::ui
