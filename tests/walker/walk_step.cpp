/*
 * Turns one step of a walk into text and back, and holds the table of windows a walk can be aimed
 * at. Step::words() tells a step as instructions a person could follow by hand, while
 * Step::encoded() and Step::decoded() carry the same step as a single line of JSON. The fields
 * row, key and by mean different things from act to act, so both the telling and the doing of a
 * step must read them by its act. The act names link the two JSON directions, and findTarget()
 * looks a window up in the list that targets() keeps.
 */
#include "walk.h"

#include "platform/ui_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>

namespace qm::walk {

namespace {

// Indexed by the integer value of Act, so the order here must be the order of that enum: encoded()
// reads a name by its index and decoded() turns the index back into an Act. A name put in the
// wrong place would make a line replay as another act. Changing a spelling makes lines already
// written with the old one undecodable.
const char* const kActNames[] = {"TypeInto", "TypeKeys", "Key",    "ClickBox", "ClickCell", "TypeCell",  "Pick",
                                 "OpenList", "Button",   "ListEntry", "Tab",   "Menu",      "CloseBox",  "CloseAll",
                                 "LogOut",   "Exit",     "AltF4",  "OpenBeside", "Elsewhere", "CalendarDay"};

QString quoted(const QString& text) { return QStringLiteral("\"%1\"").arg(text); }

// Qt reports Shift+Tab as a key of its own, Key_Backtab, so it is named here by the keys a person
// presses, whatever the modifiers say. The rest go through QKeySequence, whose default text form
// is the portable one and doesn't change with the language of the system.
QString keyWords(int key, int modifiers)
{
    if (key == Qt::Key_Backtab)
        return QStringLiteral("Shift+Tab");
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))).toString();
}

QString answerWords(const Answer& a)
{
    const QString what = ui::msgBoxResultName(a.result).mid(2); // "vbNo" -> "No"
    if (!a.byKey)
        return QStringLiteral("click %1").arg(what);
    // Yes, No and Cancel have keys of their own; whatever else is answered by key is told as
    // Enter, with the result's name beside it.
    switch (a.result) {
    case ui::vbYes: return QStringLiteral("Y (%1)").arg(what);
    case ui::vbNo: return QStringLiteral("N (%1)").arg(what);
    case ui::vbCancel: return QStringLiteral("Escape (%1)").arg(what);
    default: return QStringLiteral("Enter (%1)").arg(what);
    }
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when PickBy grows; a number outside the cases gives an empty text.
QString pickWords(int by)
{
    switch (static_cast<test::PickBy>(by)) {
    case test::PickBy::Mouse: return QStringLiteral("with the mouse");
    case test::PickBy::AltDown: return QStringLiteral("by Alt+Down, the arrows and Enter");
    case test::PickBy::F4: return QStringLiteral("by F4, the arrows and Enter");
    }
    return {};
}

} // namespace

// Goes by the act alone: a Menu step doesn't count, whatever its entry leads to.
bool isWayOut(Act act)
{
    return act == Act::CloseBox || act == Act::CloseAll || act == Act::LogOut || act == Act::Exit
           || act == Act::AltF4;
}

QString Step::words() const
{
    // The narrower place wins: where is told when set, the form's key otherwise. A control is told
    // with its label only when the two differ, so label "Total" on control "txtTotal" reads "Total
    // (txtTotal)".
    const QString in = where.isEmpty() ? form : where;
    const QString what = label.isEmpty() || label == control ? control : QStringLiteral("%1 (%2)").arg(label, control);
    QString w;
    switch (act) {
    case Act::TypeInto:
        // An empty text means emptying the box: typing nothing would leave the selected text in
        // place, so Delete is told instead.
        w = QStringLiteral("%1: click %2; select all (End, Shift+Home); %3")
                .arg(in, what, text.isEmpty() ? QStringLiteral("press Delete") : QStringLiteral("type ") + quoted(text));
        break;
    case Act::TypeKeys:
        w = QStringLiteral("type %1 into whatever holds the keys").arg(quoted(text));
        break;
    case Act::Key:
        w = QStringLiteral("press %1").arg(keyWords(key, modifiers));
        break;
    case Act::ClickBox:
        w = QStringLiteral("%1: click %2").arg(in, what);
        break;
    case Act::ClickCell:
        // Rows count from 0 in the step and from 1 in the words, so row 0 reads "row 1". The last
        // arg() call fills %3, %4 and %5 together, which is why %5 can stand early in the
        // sentence. Here by is 1 for a double-click.
        w = QStringLiteral("%1: %5 row %2 %3 of %4")
                .arg(in)
                .arg(row + 1)
                .arg(field, what, by == 1 ? QStringLiteral("double-click") : QStringLiteral("click"));
        break;
    case Act::TypeCell:
        w = QStringLiteral("%1: click row %2 %3 of %4; type %5").arg(in).arg(row + 1).arg(field, what, quoted(text));
        break;
    case Act::Pick:
        w = QStringLiteral("%1: pick %2 in %3 %4").arg(in, quoted(text), what, pickWords(by));
        break;
    case Act::OpenList:
        // In this act row is no grid row but the number of times Down is pressed.
        w = QStringLiteral("%1: open the list of %2 by %3, press Down %4 time(s) and leave it open")
                .arg(in, what, by == int(test::PickBy::F4) ? QStringLiteral("F4") : QStringLiteral("Alt+Down"))
                .arg(row);
        break;
    case Act::Button:
        w = QStringLiteral("%1: click %2").arg(in, what);
        break;
    case Act::ListEntry:
        w = QStringLiteral("%1: %4 %2 in the list %3")
                .arg(in, quoted(text), control, by == 1 ? QStringLiteral("double-click") : QStringLiteral("click"));
        break;
    case Act::Tab:
        w = QStringLiteral("%1: click the tab %2").arg(in, quoted(text));
        break;
    case Act::Menu:
        w = QStringLiteral("menu %1").arg(label.isEmpty() ? control : label);
        break;
    case Act::CloseBox:
        w = QStringLiteral("%1: click the window's close box").arg(in);
        break;
    case Act::CloseAll:
        w = QStringLiteral("Window > Close All");
        break;
    case Act::LogOut:
        w = QStringLiteral("File > Log Out");
        break;
    case Act::Exit:
        w = QStringLiteral("File > Exit");
        break;
    case Act::AltF4:
        w = QStringLiteral("Alt+F4 on the main window");
        break;
    case Act::OpenBeside:
        w = QStringLiteral("open %1 beside (menu %2)").arg(label, control);
        break;
    case Act::CalendarDay:
        // Here row is the day of the month, told as it is with nothing added.
        w = QStringLiteral("%1: click the arrow of %2 and, in its calendar, day %3 of the month shown")
                .arg(in, what)
                .arg(row);
        break;
    case Act::Elsewhere:
        // For this act row holds the ElsewhereKind, and the meaning of the other fields follows
        // from it: Lock, for one, keeps its number of steps in key. A number outside the cases
        // adds no words.
        switch (static_cast<ElsewhereKind>(row)) {
        case ElsewhereKind::Change:
            w = QStringLiteral("at another workstation: change %1 of the record %2 shows to %3").arg(field, in, quoted(text));
            break;
        case ElsewhereKind::Delete:
            w = QStringLiteral("at another workstation: delete the record %1 shows").arg(in);
            break;
        case ElsewhereKind::Amount:
            w = QStringLiteral("at another workstation: change an amount of the record %1 shows (%2)").arg(in, field);
            break;
        case ElsewhereKind::Row:
            w = QStringLiteral("at another workstation: change %1 of a row of the record %2 shows to %3")
                    .arg(field, in, quoted(text));
            break;
        case ElsewhereKind::Settle:
            w = QStringLiteral("at another workstation: add 1.00 to what settles the record %1 shows (%2)").arg(in, field);
            break;
        case ElsewhereKind::Lock:
            w = QStringLiteral("at another workstation: hold the company file's lock through the next %1 step(s)")
                    .arg(key);
            break;
        }
        break;
    }
    QStringList said;
    for (const Answer& a : answers)
        said << answerWords(a);
    if (!said.isEmpty())
        w += QStringLiteral(" - answer the boxes: ") + said.join(QStringLiteral(", "));
    return w;
}

QString Step::encoded() const
{
    QJsonObject o;
    // The act is written by name, not number, so a written line keeps its meaning when Act is
    // reordered together with kActNames.
    o.insert(QStringLiteral("act"), QString::fromLatin1(kActNames[int(act)]));
    // Empty fields are left out to keep the line short; decoded() reads a missing one as empty, so
    // nothing but the difference between null and empty is lost.
    const auto put = [&o](const char* name, const QString& v) {
        if (!v.isEmpty())
            o.insert(QString::fromLatin1(name), v);
    };
    put("form", form);
    put("where", where);
    put("control", control);
    put("label", label);
    put("field", field);
    // Unlike the fields above, an empty text that isn't null is written, so that it comes back as
    // empty and not as null.
    if (!text.isNull())
        o.insert(QStringLiteral("text"), text);
    // Row 0 is a real row and must be written; -1 is the value left out, and decoded() puts it
    // back when the key is missing. For key, modifiers and by that value is 0.
    if (row != -1)
        o.insert(QStringLiteral("row"), row);
    if (key)
        o.insert(QStringLiteral("key"), key);
    if (modifiers)
        o.insert(QStringLiteral("mods"), modifiers);
    if (by)
        o.insert(QStringLiteral("by"), by);
    QJsonArray a;
    // Each answer is a pair, the result's number and then whether it is given by key; decoded()
    // reads them by these positions.
    for (const Answer& ans : answers)
        a.append(QJsonArray{int(ans.result), ans.byKey});
    if (!a.isEmpty())
        o.insert(QStringLiteral("answers"), a);
    // Compact JSON holds no line breaks, and one inside a text is escaped, so a step stays on one
    // line. A Tab step on frmInvoices with text "Items" and the rest unset gives
    // {"act":"Tab","form":"frmInvoices","text":"Items"}.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Gives nothing when the line is no JSON object or its act isn't in kActNames, matched by exact
// case. Other missing keys take their defaults, so a short line written by hand decodes too.
std::optional<Step> Step::decoded(const QString& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Step s;
    const QString act = o.value(QStringLiteral("act")).toString();
    bool found = false;
    for (int i = 0; i < int(std::size(kActNames)); ++i)
        if (act == QLatin1String(kActNames[i])) {
            s.act = Act(i);
            found = true;
        }
    if (!found)
        return std::nullopt;
    s.form = o.value(QStringLiteral("form")).toString();
    s.where = o.value(QStringLiteral("where")).toString();
    s.control = o.value(QStringLiteral("control")).toString();
    s.label = o.value(QStringLiteral("label")).toString();
    s.field = o.value(QStringLiteral("field")).toString();
    // Asks for the key first so that a missing text stays as the Step was made. The default given
    // to toString() isn't null, so a value that is no string still counts as an empty text.
    if (o.contains(QStringLiteral("text")))
        s.text = o.value(QStringLiteral("text")).toString(QStringLiteral(""));
    s.row = o.value(QStringLiteral("row")).toInt(-1);
    s.key = o.value(QStringLiteral("key")).toInt();
    s.modifiers = o.value(QStringLiteral("mods")).toInt();
    s.by = o.value(QStringLiteral("by")).toInt();
    for (const QJsonValue& v : o.value(QStringLiteral("answers")).toArray()) {
        const QJsonArray pair = v.toArray();
        s.answers << Answer{ui::MsgBoxResult(pair.at(0).toInt()), pair.at(1).toBool()};
    }
    return s;
}

// Built at the first call and kept until the program ends, so pointers to its entries, such as
// those findTarget() returns, stay good. The second name can't be worked out from the first:
// frmWelcomeMessage goes by LogInMessage.
const QList<Target>& targets()
{
    static const QList<Target> all = {
        {"frmInvoices", "Invoices"},
        {"frmCreditMemos", "CreditMemos"},
        {"frmReceipts", "Receipts"},
        {"frmVendorPurchaseOrders", "PurchaseOrders"},
        {"frmVendorInvoices", "VendorInvoices"},
        {"frmVendorReturns", "VendorReturns"},
        {"frmCustomers", "Customers"},
        {"frmInventoryItems", "Items"},
        {"frmVendors", "Vendors"},
        {"frmVendorItems", "VendorItems"},
        {"frmPayee", "Payees"},
        {"frmEmployees", "Employees"},
        {"frmBankRegister", "BankRegister"},
        {"frmBankDeposit", "BankDeposit"},
        {"frmBankPayment", "BankPayment"},
        {"frmPayroll", "Payroll"},
        {"frmGeneralJournal", "GeneralJournal"},
        {"frmChartofAccounts", "ChartOfAccounts"},
        {"frmWelcomeMessage", "LogInMessage"},
        {"frmDailyMessages", "DailyMessages"},
    };
    return all;
}

// Takes either name in any letter case, so "frminvoices" and "INVOICES" find the same entry;
// returns null when neither name matches.
const Target* findTarget(const QString& nameOrWords)
{
    for (const Target& t : targets())
        if (nameOrWords.compare(QLatin1String(t.window), Qt::CaseInsensitive) == 0
            || nameOrWords.compare(QLatin1String(t.words), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace qm::walk
