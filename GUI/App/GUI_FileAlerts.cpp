/*
 * Builds one alert for a failed auto-save and one for each row of a table of show and preset
 * failures. Each is tied to its own console property, through which it is opened and closed, so
 * after installation nothing here has to act again.
 */
#include "GUI/App/GUI_FileAlerts.h"

#include "GUI/Client/GUI_DMAlert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr int32_t cFileAlertType = 1;
constexpr int32_t cFileAlertCloseResponse = 0;

// One row per alert: mPresets and mAlert together select the console property, so no pair may
// occur twice. Three of the four kinds share the title "Load Failed" and differ in their text
// alone.
struct FileAlertText
{
    bool mPresets;
    EDM_FileAlert mAlert;
    const char* mTitle;
    const char* mText;
};
constexpr FileAlertText cFileAlertTexts[] = {
    {false, eDM_FileAlert_SaveFailed, "Save Failed",
     "The system experienced a problem while trying to save the show."},
    {false, eDM_FileAlert_LoadFailed, "Load Failed",
     "The system experienced a problem while trying to load the show."},
    {false, eDM_FileAlert_Unreadable, "Load Failed",
     "The show couldn't be loaded because the file could not be read properly."},
    {false, eDM_FileAlert_Version, "Load Failed",
     "The show couldn't be loaded because its version is not supported."},
    {true, eDM_FileAlert_SaveFailed, "Save Failed",
     "The system experienced a problem while trying to save the preset."},
    {true, eDM_FileAlert_LoadFailed, "Load Failed",
     "The system experienced a problem while trying to load the preset."},
    {true, eDM_FileAlert_Unreadable, "Load Failed",
     "The preset couldn't be loaded because the file could not be read properly."},
    {true, eDM_FileAlert_Version, "Load Failed",
     "The preset couldn't be loaded because its version is not supported."},
};

// Lives as long as the program; "OK" closes it through its property.
void MakeOKAlert(DM_AlertControlProperty& inProperty, const char* inTitle, const char* inText)
{
    auto* alert = new GUI_DMAlert(inProperty, cFileAlertType, inTitle, inText, "", "OK");
    // Only the right button's response is changed, to 0; the left and far-left ones are passed
    // back as they were because SetResponses takes all three.
    alert->SetResponses(alert->GetLeftResponse(), cFileAlertCloseResponse,
                        alert->GetFarLeftResponse());
}
} // namespace

void GUI_InstallFileAlerts(DM_SharedConsole& inConsole)
{
    MakeOKAlert(DM_AutoSaveFailedAlert(inConsole), "Auto-Save Failed",
                "The system experienced a problem while trying to auto-save the console's "
                "settings.");
    for (const FileAlertText& text : cFileAlertTexts)
        MakeOKAlert(DM_FileAlert(inConsole, text.mPresets, text.mAlert), text.mTitle, text.mText);
}
