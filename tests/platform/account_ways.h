#pragma once
// The ways a user gives an account to an account box or to the pick list
// over an account cell, for the tables of cases of every such window.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"

namespace qm::test {

enum class AccountWay {
    Mouse,              // the list opened and the entry clicked
    AltDown,            // Alt+Down, the arrows to the entry, Enter
    F4,                 // F4, the arrows to the entry, Enter
    Number,             // its number typed, then Tab
    Name,               // its name alone typed, then Tab
    WholeName,          // its whole text typed, then Tab
    WrongThenCorrected, // a number the chart lacks and Tab (refused), then its number and Tab
    Blank,              // none given, though the row has an amount
};

inline const AccountWay kAccountWays[] = {AccountWay::Mouse,     AccountWay::AltDown,
                                          AccountWay::F4,        AccountWay::Number,
                                          AccountWay::Name,      AccountWay::WholeName,
                                          AccountWay::WrongThenCorrected, AccountWay::Blank};

// The ways an account is typed rather than picked: every account box takes
// each of them.
inline const AccountWay kTypedAccountWays[] = {AccountWay::Number, AccountWay::Name, AccountWay::WholeName};

inline const char* accountWayName(AccountWay way)
{
    switch (way) {
    case AccountWay::Mouse: return "Mouse";
    case AccountWay::AltDown: return "AltDown";
    case AccountWay::F4: return "F4";
    case AccountWay::Number: return "Number";
    case AccountWay::Name: return "Name";
    case AccountWay::WholeName: return "WholeName";
    case AccountWay::WrongThenCorrected: return "WrongThenCorrected";
    case AccountWay::Blank: return "Blank";
    }
    return "";
}

inline const QString kRefusedAccount = QStringLiteral("Please select a valid Account Description");

inline bool focusIn(QComboBox* box)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

// Gives `account` ("number name") the `way` a user does to `box`: an
// account box, or (`overCell`) the pick list over a cell the user has just
// clicked, the grid holding the focus, so that keys go to the cell. A
// refusal is expected with `title` and answered; the focus must stay in
// the box. Blank gives nothing.
inline void giveAccount(AccountWay way, QComboBox* box, bool overCell, const QString& account, const QString& number,
                        ScriptedDialogs& dialogs, const QString& title)
{
    const auto typeThenTab = [&](const QString& text) {
        if (overCell && !focusIn(box)) {
            for (const QChar ch : text) // onto the cell, a key at a time
                typeKeys(box, QString(ch));
        } else {
            typeOver(box, text);
        }
        pressKey(Qt::Key_Tab);
    };
    const auto opened = [&](QKeyCombination opener) {
        if (!overCell)
            return pickByKeys(box, account, opener);
        keyThroughWindow(opener.key(), opener.keyboardModifiers());
        return pickInOpenList(box, account);
    };
    switch (way) {
    case AccountWay::Mouse: EXPECT_TRUE(pickFromList(box, account)); break;
    case AccountWay::AltDown: EXPECT_TRUE(opened(Qt::ALT | Qt::Key_Down)); break;
    case AccountWay::F4: EXPECT_TRUE(opened(QKeyCombination(Qt::Key_F4))); break;
    case AccountWay::Number: typeThenTab(number); break;
    case AccountWay::Name: typeThenTab(account.mid(number.size() + 1)); break;
    case AccountWay::WholeName: typeThenTab(account); break;
    case AccountWay::WrongThenCorrected:
        dialogs.expect(kRefusedAccount, title, ui::vbOK);
        typeThenTab(QStringLiteral("999"));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_TRUE(focusIn(box)) << "the refused account left its box";
        typeThenTab(number);
        break;
    case AccountWay::Blank: break;
    }
    QApplication::processEvents();
}

} // namespace qm::test
