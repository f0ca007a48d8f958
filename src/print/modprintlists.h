#pragma once
// The master-list printouts opened in a new document window, from the main
// window's Print Lists menu (and the chart window's Print button). Each reads
// its table through a connection of its own and returns the window it
// opened, or nullptr when the table could not be read (the user has been
// told why).
namespace qm::print {

class frmRTF;

frmRTF* PrintChartofAccounts();
frmRTF* PrintCustomers();
frmRTF* PrintEmployees();
frmRTF* PrintItems();
frmRTF* PrintPayees();
frmRTF* PrintVendors();
frmRTF* PrintVendorItems();

} // namespace qm::print
