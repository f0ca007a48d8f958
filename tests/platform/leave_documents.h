#pragma once
// The document windows' Discount and Shipping boxes left every way with a
// text their check refuses: the document row keeps what it held.
#include <functional>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "forms/transactionform.h"
#include "platform/leave_paths.h"
#include "platform/data.h"

namespace qm::test {

// Every way to leave a document's amount box. The window's own New button
// sits on the list page, which a refused box never lets show.
inline QList<Leave> documentLeaves()
{
    return {Leave::Tab,          Leave::ShiftTab,         Leave::ClickIntoBox, Leave::TabStrip,
            Leave::OtherWindowClient, Leave::OtherWindowFrame, Leave::Close,        Leave::Exit};
}

// Opens the window as the program does, makes a new document and leaves its
// Discount, then its Shipping box every way.
template <class W>
void documentAmountsNeverStoreARefusedText(ScriptedDialogs& dialogs, data::Connection& db, const QString& table)
{
    for (const char* column : {"Discount", "Shipping"}) {
        SCOPED_TRACE(column);
        showActive(qm::app::MDIMain::instance());
        W& w = qm::ui::instance<W>();
        w.showForm();
        fitMainWindow(w);
        w.CreateNewRecord();
        const QString number = w.LabelstrNumber->caption();
        ASSERT_FALSE(number.isEmpty());
        const bool discount = QLatin1String(column) == QLatin1String("Discount");
        LeaveTarget t;
        t.form = &w;
        t.box = discount ? w.TextDiscount : w.TextShipping;
        t.sameWindowBox = discount ? w.TextShipping : w.TextDiscount;
        t.tabs = w.TabStrip1;
        t.otherTab = 0;
        t.other = OtherWindow::open(false);
        placeBeside(t.other, &w);
        const auto stored = [&] {
            const data::QueryResult r = db.query(
                QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(QLatin1String(column), table), {number});
            return r.rows.isEmpty() ? QStringLiteral("<none>") : r.text(0, QLatin1String(column));
        };
        const int documents = db.query(QStringLiteral("SELECT strNumber FROM %1").arg(table)).rows.size();
        refusedTextIsNeverStored(t, dialogs, QStringLiteral("Please enter a valid currency amount."),
                                 QStringLiteral("Currency"), stored, QStringLiteral("abc"), documentLeaves());
        EXPECT_EQ(db.query(QStringLiteral("SELECT strNumber FROM %1").arg(table)).rows.size(), documents);
        EXPECT_EQ(w.LabelstrNumber->caption(), number);

        // Mended, it is stored on the way to the list.
        typeOver(t.box, QStringLiteral("7"));
        clickAt(w.TabStrip1, w.TabStrip1->tabRect(0).center());
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
        EXPECT_EQ(stored(), QStringLiteral("7.00"));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        w.unload();
        flushDeletes();
    }
}

} // namespace qm::test
