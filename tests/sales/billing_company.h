#pragma once
// A company database in a temporary folder that is also the program folder,
// rows inserted as the windows would store them (" " in unnamed columns),
// and the main window pointing at it.
#include "app/mdimain.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "support/company_fixture.h"

namespace qm::sales::billingtest {

using Values = qm::test::Values;

struct BillingCompany : qm::test::CompanyFixture {
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // These tests have always run on the real clock.
        us::clearNow();
    }
};

} // namespace qm::sales::billingtest
