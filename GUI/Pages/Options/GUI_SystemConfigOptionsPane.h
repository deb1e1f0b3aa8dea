// The Options page's system configuration pane: the system configuration's section and editor,
// and below them the system tasks, each confirmed in an alert before its one request: quit or
// shut down, export the system information, update the software, lock the console ("System");
// clear the console and run the hardware test ("Troubleshooting"); and the software's version in
// the lower right corner. The pane also installs the watcher that shows the locked screen.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_Alert;
class GUI_DSPConfigSection;
class GUI_OptionsSection;
class GUI_SystemTaskAction;
class GUI_TextPane;

class GUI_SystemConfigOptionsPane : public GUI_OptionsPane
{
public:
    enum ETask : int32_t
    {
        eTask_ShutDown,
        eTask_Export,
        eTask_Update,
        eTask_Lock,
        eTask_Clear,
        eTask_HardwareTest,
        eTask_Count,
    };

    GUI_SystemConfigOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                Plt_Size inSize, bool inStandAlone);

    // On: the tasks' help texts; off: the editor takes the console's configuration again and the
    // tasks say that they wait for configuration mode.
    void OnConfigModeChanged(bool inConfigMode) override;
    void OnRackStateChanged() override;
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment) override;
    // The version line is filled the first time the pane is on screen.
    void OnPageShown() override;
    void Activate(bool inActive) override;
    // Leaving the page closes the pending confirmations.
    void OnPageHidden() override;

    // The shut-down kind the modifier keys choose: 4 exit to the desktop, 3 restart the software,
    // 2 restart the system, 1 shut down (quit off the console's machine).
    static int32_t ShutDownKind(bool inEmbedded, bool inControl, bool inAlt, bool inShift);
    // Writes the report and offers it for saving; without the report nothing is offered.
    static void ExportSystemInformation();
    // Writes the system information, the patch list or both as one HTML file. An empty folder
    // becomes the temporary folder, an empty name the dated default; a name without ".html" or
    // ".htm" gets ".html". The caller reads the names used from the arguments. False (reported)
    // when no file could be made.
    static bool WriteSystemReport(Cmn_String& inOutFolderName, Cmn_String& inOutFileName,
                                  bool inSystemInformation, bool inPatchList);

    // Null for a task whose button this installation does not have.
    GUI_ActionButton* GetTaskButton(ETask inTask) const { return mButtons[inTask]; }
    // Null until the task's confirmation was first asked for.
    GUI_Alert* GetConfirmation(ETask inTask) const;
    GUI_TextPane* GetVersionLine() const { return mVersionLine; }
    GUI_DSPConfigSection* GetConfigSection() const { return mConfigSection; }

private:
    GUI_ActionButton* AddTask(GUI_OptionsSection* inSection, ETask inTask, int32_t inBitmap,
                              GUI_SystemTaskAction* inAction);
    void SetTaskHelp(bool inConfigMode);
    void FillVersionLine();

    GUI_DSPConfigSection* mConfigSection;
    bool mStandAlone;
    bool mEmbedded;
    int32_t mNextButtonX = 16;
    GUI_ActionButton* mButtons[eTask_Count] = {};
    GUI_SystemTaskAction* mActions[eTask_Count] = {};
    GUI_TextPane* mVersionLine = nullptr;
};
