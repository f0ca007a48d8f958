#pragma once
// Registers the company, tax table, lookup-list and daily-message windows
// under the names the shell's menus open.
namespace qm::setup {

void registerSetupWindows();

} // namespace qm::setup
