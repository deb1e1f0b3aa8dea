// The plug-in tables of the system report: the installed plug-ins of the plug-in folder, the
// enabled ones first (those the loaded show uses before the others), then the disabled ones,
// each with its maker, its versions and the page of its update.
#pragma once

class DM_SharedConsole;

namespace GUI_SystemReport
{
// The rows of the enabled plug-ins and, when any plug-in is disabled, their own table.
void WriteInstalledPlugIns(DM_SharedConsole& inConsole);
} // namespace GUI_SystemReport
