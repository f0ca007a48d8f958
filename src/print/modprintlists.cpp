/*
 * Turns one choice of master list into an open document window. Every Print function hands its
 * list to printList, which reads the table, builds the whole text and closes the connection, and
 * only then opens the window. A read that fails with a DataError ends in a message and nullptr, so
 * callers must test the pointer before using it.
 */
#include "print/modprintlists.h"

#include "app/mdimain.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "print/frmrtf.h"
#include "print/printlists.h"

namespace qm::print {

namespace {

frmRTF* printList(MasterList list)
{
    const MasterListLayout& layout = masterListLayout(list);
    QString text;
    try {
        // With no main window the connect string stays empty, since asking for the instance could
        // create one.
        const QString connectString =
            app::MDIMain::hasInstance() ? app::MDIMain::instance().ConnectString : QString();
        data::Connection connection = data::Connection::open(connectString);
        text = readListing(list, connection, listingCompanyName(mainWindowCaption()), us::today());
        connection.close();
    } catch (const data::DataError& e) {
        // Nothing is opened for a listing that could not be read whole.
        ui::showFailure(e, ui::vbOKOnly + ui::vbExclamation, layout.caption);
        return nullptr;
    }
    return &frmRTF::showPlainText(layout.caption, text, QStringLiteral("Courier New"), 10);
}

} // namespace

frmRTF* PrintChartofAccounts() { return printList(MasterList::ChartofAccounts); }
frmRTF* PrintCustomers() { return printList(MasterList::Customers); }
frmRTF* PrintEmployees() { return printList(MasterList::Employees); }
frmRTF* PrintItems() { return printList(MasterList::Items); }
frmRTF* PrintPayees() { return printList(MasterList::Payees); }
frmRTF* PrintVendors() { return printList(MasterList::Vendors); }
frmRTF* PrintVendorItems() { return printList(MasterList::VendorItems); }

} // namespace qm::print
