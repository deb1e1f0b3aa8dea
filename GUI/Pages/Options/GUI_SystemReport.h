// The system information of the system report: the console's hardware and option cards, the
// software and network, the control surface, the stage racks, the personal-monitor equipment, the
// plug-ins, the loaded show, the configuration and the DSP usage, as HTML in the report file. It
// reads the console in place and the GUI's time setting; it changes nothing.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>

class DM_SharedConsole;
struct DM_FXCardEntry;

namespace GUI_SystemReport
{
// The maker's page of plug-in downloads, unless the GUI preference "Plug-In Download Page" names
// another.
inline constexpr const char* cDefaultPlugInDownloadPage = "http://www.kestro.example/plugins";

// An option card of the feature row (Jessek or MADI, first or second) that the rack type offers
// and that is fitted.
bool IsCardAvailable(const CME_HWEnvironment& inEnvironment, int32_t inFeatureRow);
// Stage 1 (stage 2: also enabled in the configuration) counts as detected when its rack is there
// and, on the console, its module answers.
bool IsStageDetected(DM_SharedConsole& inConsole, bool inSecondStage);

// "Show:" with the show's name (the Shows folder left off) and, when known, "Last Modified:".
void WriteShowTable(DM_SharedConsole& inConsole);
void WriteSystemInformation(DM_SharedConsole& inConsole);

// The report's date and time pictures by the GUI's 24-hour setting.
const char* TimePicture();
// "Reserved", "Available", "No Information Available" or the load and the description.
Cmn_String DSPUsageText(const DM_FXCardEntry& inDSP);
// "Corvane Tolva " ("Patch List " for the patch list alone), the date and time, ".html".
Cmn_String DefaultFileName(bool inPatchListOnly);
// A name that ends in neither ".html" nor ".htm" gets ".html".
Cmn_String WithHTMLExtension(const Cmn_String& inFileName);
} // namespace GUI_SystemReport
