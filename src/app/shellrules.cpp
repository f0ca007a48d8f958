/*
 * Works out the main window's captions, messages, file checks and visible items without touching a
 * window. The caption functions share one separator: loggedInCaption joins with it, and the other
 * two cut at its first occurrence. The text readBackupTime returns is in the form backupTimeDue
 * takes. itemsShownBy depends on the order of toolbarButtons, because it splits that list by
 * position.
 */
#include "app/shellrules.h"
#include "platform/storedtext.h"

#include "app/credentials.h"
#include "app/scramble.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

namespace qm::app {

QString loggedInCaption(const QString& companyName, const QString& displayName)
{
    return companyName + kCaptionSeparator + displayName;
}

QString companyPartOfCaption(const QString& caption)
{
    const qsizetype at = caption.indexOf(kCaptionSeparator);
    // "Acme  -  Ann" gives "Acme"; a caption without the separator comes back whole, so a second
    // call changes nothing.
    return data::trimBlanks(at < 0 ? caption : caption.left(at));
}

QString captionWithCompany(const QString& caption, const QString& companyName)
{
    const qsizetype at = caption.indexOf(kCaptionSeparator);
    // mid(at) starts at the separator and so keeps it: "Old  -  Ann" with " New " becomes "New  -
    // Ann".
    return data::trimBlanks(companyName) + (at < 0 ? QString() : caption.mid(at));
}

QString logOutMessage(const QString& timeIn, const QString& timeOut)
{
    return QStringLiteral("User Log Off\r\nTime In: ") + timeIn + QStringLiteral("\r\nTime Out: ")
           + timeOut;
}

QString exitQuestion()
{
    return QStringLiteral("Log out and close %1?").arg(kProductCaption);
}

QString backupTimeFilePath()
{
    return files::inProgramFolder(QStringLiteral("R84PQCQU.dat"));
}

QString readBackupTime(const QString& path)
{
    if (!files::exists(path))
        return QString();
    const std::optional<QStringList> lines = files::readLines(path);
    if (!lines || lines->isEmpty())
        return QString();
    // A blank first line comes back as " ", not "", because unscrambling turns an empty result
    // into one blank.
    return unscrambled(lines->first());
}

bool backupTimeDue(const QString& backupTime, const QTime& now)
{
    const std::optional<QTime> at = us::parseTime(backupTime);
    if (!at)
        return false;
    // True for the whole minute: with "14:30" every call from 14:30:00 to 14:30:59 says yes, so a
    // caller that asks more often must remember it has acted. The date plays no part.
    return at->hour() == now.hour() && at->minute() == now.minute();
}

QString taxTablePath()
{
    return files::inProgramFolder(QStringLiteral("TaxTable.txt"));
}

bool taxTableNeedsUpdate(const QString& path, const QDate& today)
{
    if (!files::exists(path))
        return true;
    QString first;
    if (files::size(path) > 0) {
        const std::optional<QStringList> lines = files::readLines(path);
        if (lines && !lines->isEmpty())
            first = lines->first();
    }
    // A file fetched as it is published may end its lines in LF alone.
    first.remove(u'\r');
    const std::optional<QDate> date = us::parseDate(first);
    // Only the year counts: a table dated 1 January serves until 31 December, and a date in a
    // later year asks for an update just as an earlier one does.
    return !date || date->year() != today.year();
}

std::optional<TextRange> deleteRange(const QString& text, int selStart, int selLength)
{
    // Covers the empty text too, and keeps text.at below within range; selStart must not be
    // negative.
    if (selStart >= text.size())
        return std::nullopt;
    // In "a\r\nb" an empty selection at 0 gives {0, 1}, and at 1 it gives {1, 2}.
    TextRange r{selStart, selLength};
    if (r.length == 0)
        r.length = 1;
    // A line break goes as one; a longer selection goes exactly as chosen.
    if (r.length == 1 && text.at(r.start) == u'\r')
        r.length = 2;
    // Keeps the range inside the text: in "ab\r" with the caret at 2 the length widens to 2 and is
    // cut back to 1.
    r.length = std::min<int>(r.length, static_cast<int>(text.size()) - r.start);
    return r;
}

QString newDocumentQuestion(const QString& noun)
{
    return QStringLiteral("New ") + noun + QStringLiteral(" will be Created.\r\nDo you want to Create a New ")
           + noun + QStringLiteral("?");
}

QString newDocumentTitle(const QString& noun)
{
    return QStringLiteral("New ") + noun;
}

const QStringList& rightsMenus()
{
    static const QStringList names{
        QStringLiteral("mnuAdministration"), QStringLiteral("mnuCustomers"),
        QStringLiteral("mnuVendors"),        QStringLiteral("mnuMessages"),
        QStringLiteral("mnuAccounting"),     QStringLiteral("mnuBanking"),
        QStringLiteral("mnuPayrollIndex"),
    };
    return names;
}

const QStringList& toolbarButtons()
{
    // The order is a rule: itemsShownBy gives the first eleven to every user and the rest to
    // accounting. A button added among the first eleven pushes CommandCalculator into the
    // accounting group unless the 11 there changes too.
    static const QStringList names{
        QStringLiteral("CommandInvoices"),      QStringLiteral("CommandReceipts"),
        QStringLiteral("CommandNewInvoice"),    QStringLiteral("CommandNewReceipt"),
        QStringLiteral("CommandCustomers"),     QStringLiteral("CommandVendors"),
        QStringLiteral("CommandInventoryItems"), QStringLiteral("CommandVendorItems"),
        QStringLiteral("CommandDailyMessages"), QStringLiteral("CommandTextEditor"),
        QStringLiteral("CommandCalculator"),    QStringLiteral("CommandWriteChecks"),
        QStringLiteral("CommandRegister"),
    };
    return names;
}

QStringList itemsShownBy(const LogInResult& result)
{
    QStringList items;
    if (!result.success)
        return items;
    if (result.administration)
        items << QStringLiteral("mnuAdministration");
    items << QStringLiteral("mnuCustomers") << QStringLiteral("mnuVendors")
          << QStringLiteral("mnuMessages");
    if (result.accounting)
        items << QStringLiteral("mnuAccounting") << QStringLiteral("mnuBanking")
              << QStringLiteral("mnuPayrollIndex");
    // Every user gets the first eleven buttons; the two bank buttons go with
    // the accounting rights.
    items += toolbarButtons().mid(0, 11);
    if (result.accounting)
        items += toolbarButtons().mid(11);
    return items;
}

const QStringList& databaseSetupItems()
{
    static const QStringList names{QStringLiteral("mnuDatabaseDBSetup"), QStringLiteral("mnuBar7"),
                                   QStringLiteral("mnuCreateDSNFile")};
    return names;
}

} // namespace qm::app
