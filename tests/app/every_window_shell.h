#pragma once
// The shell with every subsystem's windows registered, as the program runs.
#include <optional>

#include "every_window.h"
#include "shell_fixture.h"

namespace qm::app::test {

class EveryWindowShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!HasFatalFailure())
            registered_.emplace();
    }

    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        registered_.reset();
        ShellTest::TearDown();
    }

private:
    std::optional<qm::test::EveryWindowRegistered> registered_;
};

} // namespace qm::app::test
