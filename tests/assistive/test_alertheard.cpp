// A warning as a screen reader's user meets it over the accessibility bus:
// each box that warns is heard as it comes on show, an alert by its title,
// whatever the length of its text (before, "Company File Changed" over
// many triggers, too long for a message box and shown in a box whose text
// scrolls, came as a plain dialog, which screen readers do not read as it
// shows), and the user answers it by its OK button there.
#include "bus_shell.h"

#include "platform/dialogs.h"
#include "platform/droppedtriggers.h"
#include "platform/rowidentity.h"
#include "support/qstring_print.h"

#include <QTimer>

using namespace qm;
using namespace qm::app::test;

namespace {

QString droppedText(int count)
{
    QList<data::DroppedTrigger> dropped;
    for (int i = 0; i < count; ++i)
        dropped.append({QStringLiteral("DB.mdb"), QStringLiteral("wipe_%1").arg(i), QStringLiteral("Invoices"),
                        QStringLiteral("CREATE TRIGGER wipe_%1 AFTER INSERT ON Customers BEGIN ").arg(i)
                            + QStringLiteral("DELETE FROM Invoices WHERE Notes LIKE '%x%'; ").repeated(12)
                            + QStringLiteral("END")});
    return data::droppedTriggersText(dropped);
}

class WarningHeard : public BusShellTest {};

TEST_F(WarningHeard, AsAnAlertByItsTitleWhateverItsLength)
{
    struct Case {
        const char* what;
        QString text;
        bool scrolls; // in the box whose text scrolls, not a message box
    };
    const Case cases[] = {
        {"one trigger", droppedText(1), false},
        {"twelve triggers", droppedText(12), true},
    };
    startClient();
    const QString alert = QStringLiteral("heard\talert\t") + ui::kDroppedTriggersTitle + QStringLiteral("\t1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:showing"), QStringLiteral("60")});
        ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());
        const qsizetype from = client_.lines().size();
        // Heard: the user answers it over the bus.
        QString shownAs;
        client_.onLine([&](const QString& line) {
            if (line != alert || !shownAs.isEmpty())
                return;
            QWidget* box = QApplication::activeModalWidget();
            shownAs = box ? box->objectName() + u'/' + QLatin1String(box->metaObject()->className()) : QStringLiteral("?");
            client_.send({QStringLiteral("stop")});
            client_.send({QStringLiteral("answer"), ui::kDroppedTriggersTitle, QStringLiteral("OK"), QStringLiteral("30")});
        });
        // Never heard: the box goes, far past what a loaded machine takes.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        giveUp.start(kHeardWithinMs);
        ui::QtDialogs qt;
        EXPECT_EQ(qt.msgBox(c.text, ui::vbOKOnly + ui::vbExclamation, ui::kDroppedTriggersTitle), ui::vbOK);
        giveUp.stop();
        client_.onLine(nullptr);
        EXPECT_FALSE(shownAs.isEmpty()) << client_.lines().mid(from).join(u'\n').toStdString();
        EXPECT_EQ(shownAs.startsWith(QLatin1String("ScrollingMessage/")), c.scrolls) << shownAs.toStdString();
        // Answered by the user: the assistive program stops looking for it.
        client_.send({QStringLiteral("stop")});
        EXPECT_EQ(client_.await(QStringLiteral("answered")), QStringLiteral("answered\t1"));
    }
    for (const QString& line : client_.lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("error"))) << line.toStdString();
}

} // namespace
