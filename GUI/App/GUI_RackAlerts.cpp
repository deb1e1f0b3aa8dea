/*
 * Connects the rack and show-file alerts to the console's properties and turns their buttons into
 * requests to the data model. Most alerts here follow a data-model alert and answer it with a
 * numbered response; where the right button has extra work, its override does that work around
 * SendResponse. The conversion notice and the reset confirmation are ordinary alerts instead, each
 * held by a static pointer that is filled on first use and cleared by the destructor. The two
 * install functions build the data-model alerts and hook the notice to the conversion flags.
 */
#include "GUI/App/GUI_RackAlerts.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr int32_t cRackLeftResponse = 5;
constexpr int32_t cRackRightResponse = 6;
constexpr int32_t cRackCloseResponse = 0;
constexpr int32_t cPlugInsPage = 5;
constexpr int32_t cSlotsPerRackColumn = 25;
constexpr const char* cPlugInHostMarker = "Kestro Process Palisk";
// Bounds the wait in GUI_RacksResetConfirmation::Reset; once it has passed, the racks are switched
// on again even if the host still runs.
constexpr uint32_t cPlugInHostGoneMs = 5000;

// The lines of the settings a conversion asks to check, in bit order.
struct ConversionLine
{
    uint32_t bit;
    const char* line;
};
// The table's order is the order of the lines in the notice. Its lowest bit is 8, which is why
// TextFor starts the list only for flags above 7.
constexpr ConversionLine cConversionLines[] = {
    {0x08, "\n - Snapshot output delay settings"},
    {0x10, "\n - Snapshot VCA membership settings"},
    {0x20, "\n - Patchbay assignments"},
    {0x40, "\n - Snapshot patchbay assignments"},
    {0x80, "\n - Plug-ins routing"},
    {0x100, "\n - Snapshot plug-ins routing"},
};
constexpr uint32_t cDataMayBeLost = 0x02 | 0x04;

// "Keep" closes the question; "Clear" asks the data model to clear what could not be converted.
class ConversionQuestion : public GUI_DMAlert
{
public:
    explicit ConversionQuestion(DM_SharedConsole& inConsole)
        : GUI_DMAlert(DM_ShowFileConversionAlert(inConsole), 2, "Show File Conversion", "", "Keep",
                      "Clear"),
          mConsole(inConsole)
    {
        // Only the left response changes: it becomes 0, so that "Keep" closes the alert. The other
        // two are passed back as they were.
        SetResponses(cRackCloseResponse, GetRightResponse(), GetFarLeftResponse());
    }
    // The answer goes out as a shell command, with no SendResponse as in the rack alerts'
    // overrides.
    void OnRightButton() override { GUI_Shell::Get().SendCommand(1, 10, 1); }

private:
    DM_SharedConsole& mConsole;
};
} // namespace

// ---- Racks to reset and racks ready again

namespace
{
constexpr const char* cRacksNeedResetTitle = "Plug-In Racks Need Reset";
constexpr const char* cRacksNeedResetText =
    "Plug-Ins continue to process audio but will need to be reset before you can adjust "
    "parameters again.\n\nDuring the reset, AUDIO MAY BE INTERRUPTED AND/OR AUDIO LEVELS MAY "
    "CHANGE.\n\nAs a result, it is recommended you wait for a suitably long break in the "
    "performance prior to hitting the \"Reset\" button below.";
} // namespace

// Each call builds another set of three alerts, so it belongs in start-up once. The number selects
// the question: 2 and 3 both ask for a reset, and 1 offers the racks for use again.
void GUI_InstallRackRecoveryAlerts(DM_SharedConsole& inConsole)
{
    new GUI_DMAlert(DM_PlugInHostRecoveryAlert(inConsole, 2), 1, cRacksNeedResetTitle,
                    cRacksNeedResetText, "", "Reset");
    // The first part is made a Cmn_String because two plain character pointers cannot be joined
    // with +.
    new GUI_DMAlert(DM_PlugInHostRecoveryAlert(inConsole, 3), 1, cRacksNeedResetTitle,
                    Cmn_String("The plug-in racks have encountered a problem. ") +
                        cRacksNeedResetText,
                    "", "Reset");
    new GUI_DMAlert(DM_PlugInHostRecoveryAlert(inConsole, 1), 2, "Plug-In Racks Ready",
                    "The plug-in racks have been successfully reset and are ready to be used "
                    "again.\n\nPlacing the racks back in-use may result in AUDIO BEING "
                    "INTERRUPTED AND/OR AUDIO LEVEL CHANGES.\n\nAs a result, it is recommended "
                    "you wait for a break in the performance prior to hitting the \"Use Racks\" "
                    "button below.",
                    "", "Use Racks");
}

// ---- Racks that cannot start

GUI_RacksCantInitialiseAlert::GUI_RacksCantInitialiseAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_RacksCantInitialiseAlert(inConsole), 2, "Can't Initialize Plug-In Racks",
                  "The plug-in racks can't be initialized. A plug-in may be causing the problem.\n"
                  "Disabling recently installed plug-ins may help isolate the cause of the "
                  "problem.\nThe plug-in racks have been disabled in the meantime.",
                  "Try Again", "Enable/Disable Plug-Ins")
{
}

// The response goes out before the pane is shown; nothing has to be changed first, unlike in
// GUI_PlugInProblemAlert::OnRightButton.
void GUI_RacksCantInitialiseAlert::OnRightButton()
{
    SendResponse(cRackRightResponse);
    GUI_Shell::Get().ShowOptionsPane(cPlugInsPane, true);
}

// ---- A plug-in that may cause it

GUI_PlugInProblemAlert::GUI_PlugInProblemAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_PlugInProblemAlert(inConsole), 2, "Possible Plug-In Problem", "", "Try Again",
                  "Deactivate Plug-In & Try Again"),
      mConsole(inConsole)
{
}

// Reads the suspected effect afresh at each update and keeps it for OnRightButton. An out-of-range
// number is kept too, but returns before the text or the base's update is touched, which is why
// OnRightButton checks the range again.
void GUI_PlugInProblemAlert::UpdateWindow()
{
    mEffect = static_cast<int32_t>(mConsole.GetImageValue(DM_PlugInProblemEffect(mConsole)));
    if (mEffect < 1 || mEffect > cMaxNumberRackEffects)
        return;
    Cmn_String text = "There appears to be a problem with the plug-in currently in ";
    // Effects count from 1 through the columns, so 1 is taken off before dividing and added back
    // after. Effect 25 gives 24 / 25 + 1 = column 1, slot 25; effect 26 gives column 2, slot 1.
    text += mConsole.GetRackColumnName((mEffect - 1) / cSlotsPerRackColumn + 1);
    text += " slot ";
    text += (mEffect - 1) % cSlotsPerRackColumn + 1;
    text += ".";
    SetText(text);
    GUI_DMAlert::UpdateWindow();
}

// The order matters: config mode goes on, the slot is selected and deactivated, the mode is put
// back, and only then is the response sent.
void GUI_PlugInProblemAlert::OnRightButton()
{
    mConsole.mGUIActivePage.RequestValue(cPlugInsPage);
    DM_Property<bool>& configMode = DM_ConfigModeSwitch(mConsole);
    // Remembered before any request, so that a console already in config mode stays in it.
    const bool wasInConfigMode = mConsole.GetImageValue(configMode);
    if (!wasInConfigMode)
        configMode.RequestValue(true);
    if (mEffect >= 1 && mEffect <= cMaxNumberRackEffects)
    {
        // The console's own SelectRackSlot sets the value in this copy only: the request goes to
        // the data model.
        mConsole.mSelectedRackSlot.RequestValue(mEffect);
        // The slots are stored from 0: effect 26 is mRackSlots[25].
        mConsole.mRackSlots[mEffect - 1].mUserActive.RequestValue(false);
    }
    if (!wasInConfigMode)
        configMode.RequestValue(false);
    // Sent last, so that the deactivation is requested before the racks are told to try again. It
    // is sent even when the effect is out of range and nothing was deactivated.
    SendResponse(cRackRightResponse);
}

// ---- Converted show files

GUI_ConversionNotice* GUI_ConversionNotice::sNotice = nullptr;

GUI_ConversionNotice::GUI_ConversionNotice() : GUI_Alert(2, "Show File Conversion", "", "", "OK") {}

GUI_ConversionNotice::~GUI_ConversionNotice()
{
    // The constructor is public, so an instance other than the kept one may be destroyed; that
    // must not clear the pointer.
    if (sNotice == this)
        sNotice = nullptr;
}

// Flags 0x24, for example, give the opening sentence, the warning about lost data (0x04) and a
// list with "Patchbay assignments" (0x20). Flag 0x01 alone gives just the opening sentence.
Cmn_String GUI_ConversionNotice::TextFor(uint32_t inFlags)
{
    Cmn_String text = "Console settings were converted to be compatible with this version of "
                      "Tolva software. ";
    if ((inFlags & cDataMayBeLost) != 0)
        text += "It is possible that not all data & behaviors could be preserved.";
    if (inFlags > 7)
    {
        text += "\n\nVerify:";
        for (const ConversionLine& line : cConversionLines)
        {
            if ((inFlags & line.bit) != 0)
                text += line.line;
        }
    }
    return text;
}

bool GUI_ConversionNotice::IsShowing()
{
    return sNotice != nullptr && sNotice->IsOpen();
}

// Runs as the value-changed callback of the conversion flags. A zero never creates the notice, and
// a later conversion replaces the text of the existing one.
void GUI_ConversionNotice::OnConversion(int32_t inFlags)
{
    if (inFlags == 0)
    {
        if (sNotice != nullptr)
            sNotice->Close();
        return;
    }
    if (sNotice == nullptr)
        sNotice = new GUI_ConversionNotice;
    sNotice->SetText(TextFor(static_cast<uint32_t>(inFlags)));
    sNotice->Open();
}

// ---- Racks reset

GUI_RacksResetConfirmation* GUI_RacksResetConfirmation::sConfirmation = nullptr;

GUI_RacksResetConfirmation::GUI_RacksResetConfirmation(DM_SharedConsole& inConsole)
    : GUI_Alert(2, "Confirm Plug-In Racks Reset",
                "You have requested to reset the plug-in racks.\n\nDuring the reset, AUDIO MAY BE "
                "INTERRUPTED AND/OR AUDIO LEVELS MAY CHANGE.\n\nAs a result, it is recommended "
                "you wait for a suitably long break in the performance prior to hitting the "
                "\"Reset\" button below.",
                "Cancel", "Reset"),
      mConsole(inConsole)
{
}

GUI_RacksResetConfirmation::~GUI_RacksResetConfirmation()
{
    if (sConfirmation == this)
        sConfirmation = nullptr;
}

// The first request's console is the one kept; later calls reuse the instance. It is made even for
// an immediate reset, because Reset works on the instance's console.
void GUI_RacksResetConfirmation::Request(DM_SharedConsole& inConsole, int32_t inParameter)
{
    if (sConfirmation == nullptr)
        sConfirmation = new GUI_RacksResetConfirmation(inConsole);
    if (inParameter == 0)
        sConfirmation->Open();
    else
        sConfirmation->Reset();
}

// Blocks the calling thread while the host ends. The confirmation is closed first, since an
// immediate reset may arrive while it is open.
void GUI_RacksResetConfirmation::Reset()
{
    Close();
    IPC_RemoteProcess host;
    // The host is looked up while the racks are still on, so that there is a process to wait for
    // once they go off. If none is found, the racks go off and on again without a wait.
    const bool found = host.FindSingleInstance(cPlugInHostMarker);
    DM_Property<bool>& racksOn = DM_PlugInRacksOn(mConsole);
    racksOn.RequestValue(false);
    // A timeout is only logged: the racks must not be left switched off.
    if (found && !host.WaitGone(cPlugInHostGoneMs))
        Cmn_Warning("The plug-in host did not end within %u ms: the racks are switched on again.",
                    cPlugInHostGoneMs);
    racksOn.RequestValue(true);
}

// ---- Installation

void GUI_InstallRackAlerts(DM_SharedConsole& inConsole)
{
    new GUI_RacksCantInitialiseAlert(inConsole);
    new GUI_PlugInProblemAlert(inConsole);
    new ConversionQuestion(inConsole);
    // The notice needs no object yet; OnConversion makes it at the first flags other than 0.
    GUI_OnValueChanged(DM_ShowFileConversionFlags(inConsole), &GUI_ConversionNotice::OnConversion);
}
