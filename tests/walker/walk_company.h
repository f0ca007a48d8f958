#pragma once
// The company every walk starts from: a customer and a vendor with their
// items, an employee who logs in and is paid, a stored document of every
// kind (an invoice paid in part by a receipt, a vendor invoice by a return),
// a payment and a deposit in the register, a journal entry. Made once, then
// copied for each walk.
#include <QString>

namespace qm::walk {

// The company file, made on first use in a folder that lives as long as the
// program; empty with the reason in `error` when it could not be made.
QString templateCompany(QString* error = nullptr);

// The files a program folder holds beside the company: its definition, the
// tax table, the register's account. False with the reason in `error`.
bool fillProgramFolder(const QString& folder, QString* error);

// The clock every walk runs at.
void setWalkClock();

} // namespace qm::walk
