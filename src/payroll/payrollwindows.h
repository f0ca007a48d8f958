#pragma once

namespace qm::payroll {

// The payroll window under the name the main window's menu asks for.
void registerPayrollWindows();

} // namespace qm::payroll
