#pragma once
// Window tests that open their windows through the opener registry without
// logging in hold the administrator's rights for their length, as the user
// who reaches those windows does.
#include "app/rights.h"

namespace qm::test {

class AdministratorRights {
public:
    AdministratorRights() : before_(app::sessionRights())
    {
        app::setSessionRights({.administration = true, .accounting = true});
    }
    ~AdministratorRights() { app::setSessionRights(before_); }
    AdministratorRights(const AdministratorRights&) = delete;
    AdministratorRights& operator=(const AdministratorRights&) = delete;

private:
    app::SessionRights before_;
};

} // namespace qm::test
