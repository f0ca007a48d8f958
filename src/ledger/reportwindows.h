#pragma once
// The seven ledger report windows, each a report form with its caption,
// dates, presets and computation; a new window for every use.
#include "ledger/frmbalancesheet.h"
#include "ledger/frmgeneraljournalreport.h"
#include "ledger/frmgeneralledger.h"
#include "ledger/frmincomestatement.h"
#include "ledger/frmstatementofcashflows.h"
#include "ledger/frmstatementownersequity.h"
#include "ledger/frmtrialbalance.h"
