#pragma once
// Creates the company database as DB.mdb in the program folder.
#include "database/dbsetupform.h"

namespace qm::database {

class frmDBSetupSingle : public DBSetupForm {
    Q_OBJECT
public:
    frmDBSetupSingle();
    // The program folder's DB.mdb.
    QString databasePath() const override;
    ChartVariant chartVariant() const override { return ChartVariant::SetupSingle; }
};

} // namespace qm::database
