#include "GUI/App/GUI_ModeWatchers.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <utility>

namespace
{
constexpr int32_t cModeCloseResponse = 0;
constexpr int32_t cModeMinimiseResponse = 4;
constexpr int32_t cModeRightResponse = 6;
// The data model's domain of the GUI's mode commands: 0 ends the select-button mode, 1 and 2 the
// input and output multi-select, 3 flip to faders.
constexpr int32_t cModeCommandDomain = 15;
constexpr int32_t cEndSelectButtonMode = 0;
constexpr int32_t cEndInputMultiSelect = 1;
constexpr int32_t cEndOutputMultiSelect = 2;
constexpr int32_t cEndFlipToFaders = 3;
constexpr int32_t cMultiAssignToMuteGroup = 5;
constexpr int32_t cRouteToSelected = 7;
constexpr int32_t cUnassignedEncoder = -1000;
constexpr int32_t cChannelControlEncoders = 8;

void SendModeCommand(DM_SharedConsole& inConsole, int32_t inDomain, int32_t inCommand)
{
    inConsole.mCommanders[0].RequestValue(DM_Command{inDomain, inCommand, {0, 0, 0}});
}

// Requests go through the writer to the data model; nothing changes here until it answers.
template <class T> void AskDataModel(DM_Property<T>& inProperty, const T& inValue)
{
    inProperty.RequestValue(inValue);
}

void SetModeTexts(GUI_Alert& ioAlert, const GUI_ModeAlert::Texts& inTexts)
{
    if (inTexts.title != nullptr)
        ioAlert.SetTitle(inTexts.title);
    if (inTexts.text != nullptr)
        ioAlert.SetText(inTexts.text);
    if (inTexts.left != nullptr)
        ioAlert.SetLeftButton(inTexts.left);
    if (inTexts.right != nullptr)
        ioAlert.SetRightButton(inTexts.right);
}
} // namespace

// ---- Mode alerts with one action

GUI_ModeAlert::GUI_ModeAlert(DM_Property<EAlertControl>& inProperty, int32_t inType,
                             const Texts& inTexts, const Texts& inShown,
                             std::function<void()> inLeft)
    : GUI_DMAlert(inProperty, inType, inTexts.title, inTexts.text,
                  inTexts.left != nullptr ? inTexts.left : "",
                  inTexts.right != nullptr ? inTexts.right : ""),
      mShown(inShown), mLeft(std::move(inLeft))
{
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
}

void GUI_ModeAlert::OnLeftButton()
{
    mLeft();
}

void GUI_ModeAlert::UpdateWindow()
{
    SetModeTexts(*this, mShown);
    GUI_DMAlert::UpdateWindow();
}

// ---- Config mode blockers

namespace
{
struct BlockerTexts
{
    const char* title;
    const char* text;
    const char* left;
};
constexpr BlockerTexts cBlockers[] = {
    {"Exit Preview Mode?", "Config mode is not available while in Preview mode.", "Exit Preview"},
    {"Cancel Edit Mode?", "Config mode is not available while in Edit mode.", "Cancel Edit"},
    {"Cancel Propagate Mode?", "Config mode is not available while in Propagate mode.",
     "Cancel Propagate"},
};
} // namespace

GUI_ConfigModeBlocker::GUI_ConfigModeBlocker(DM_SharedConsole& inConsole, int32_t inWhich)
    : GUI_DMAlert(DM_ConfigModeBlockerAlert(inConsole, inWhich), 2, cBlockers[inWhich].title,
                  cBlockers[inWhich].text, cBlockers[inWhich].left, "OK"),
      mConsole(inConsole), mWhich(inWhich)
{
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
}

void GUI_ConfigModeBlocker::OnLeftButton()
{
    switch (mWhich)
    {
    case 0:
        AskDataModel(mConsole.mPreviewMode, ePreviewMode_Off);
        break;
    case 1:
        AskDataModel(mConsole.mSnapshotEditModeActive, false);
        break;
    default:
        AskDataModel(mConsole.mPropagateModeActive, false);
        break;
    }
    AskDataModel(DM_ConfigModeSwitch(mConsole), true);
    SendResponse(cModeCloseResponse);
}

void GUI_ConfigModeBlocker::OnStateChanged()
{
    if (!IsOpen())
        return;
    for (int32_t other = 0; other < 3; ++other)
    {
        if (other != mWhich)
            AskDataModel<EAlertControl>(DM_ConfigModeBlockerAlert(mConsole, other),
                                        eAlertControl_Close);
    }
}

// ---- Solo In Place

GUI_SoloInPlaceAlert::GUI_SoloInPlaceAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_SoloInPlaceAlert(inConsole), 2, "Solo In Place Active",
                  "Solo In Place is currently active.", "Switch to PFL", "Switch to AFL"),
      mConsole(inConsole)
{
}

void GUI_SoloInPlaceAlert::OnLeftButton()
{
    AskDataModel(mConsole.mSoloOperationType, eSoloOperationType_PFL);
}

void GUI_SoloInPlaceAlert::OnRightButton()
{
    AskDataModel(mConsole.mSoloOperationType, eSoloOperationType_AFL);
}

// ---- Multi-select

GUI_MultiSelectAlert::GUI_MultiSelectAlert(DM_SharedConsole& inConsole, bool inInputs)
    : GUI_DMAlert(DM_MultiSelectionAlert(inConsole, inInputs), 3, "?", "?", "", ""),
      mConsole(inConsole), mInputs(inInputs)
{
    SetResponses(GetLeftResponse(), cModeMinimiseResponse, GetFarLeftResponse());
}

void GUI_MultiSelectAlert::OnLeftButton()
{
    SendModeCommand(mConsole, cModeCommandDomain,
                    mInputs ? cEndInputMultiSelect : cEndOutputMultiSelect);
}

void GUI_MultiSelectAlert::UpdateWindow()
{
    const Cmn_String kind = mInputs ? "Input" : "Output";
    SetTitle(Cmn_String("Multiple ") + kind + " Strips Selected");
    SetText(Cmn_String("There are multiple ") + kind +
            " strips currently selected. Control changes made to a " + "selected " + kind +
            " strip will affect ALL selected " + kind + " strips.");
    SetLeftButton("Exit Multi-Select");
    SetRightButton("OK");
    GUI_DMAlert::UpdateWindow();
}

// ---- Select-button modes

namespace
{
struct SelectButtonModeTexts
{
    const char* title;
    const char* text;
    const char* right;
};
constexpr const char* cAssignLabel = "Assign";
// Modes 1 to 8; 5 and 7 take a number or a source, filled in below.
constexpr SelectButtonModeTexts cSelectButtonModes[] = {
    {"Bus Multi-Assign",
     "Select the Group and Main busses you wish to assign, and select the input strips you wish to "
     "assign to those busses.",
     cAssignLabel},
    {"Multi-Assign to Group", "Select the input strips you wish to assign to this Group output.",
     cAssignLabel},
    {"Multi-Assign to Aux", "Select the input strips you wish to assign to this Aux output.",
     cAssignLabel},
    {"Multi-Assign to VCA", "Select the strips you wish to assign to this VCA output.",
     cAssignLabel},
    {"Assign to Mute Group ", "Select the strips you wish to assign to Mute Group ", cAssignLabel},
    {"Make Stereo",
     "Select one or more pairs of mono strips to be combined into stereo strips. Alternatively, "
     "select one or more stereo strips to be split into mono strips.",
     "Make"},
    {"Route ", "Select the output strips into which the ", "Done"},
    {"Safe Selected", "Select the input strips you wish to be safe from snapshot recall.", "Safe"},
};

const char* RouteSourceName(int32_t inSource)
{
    return inSource == 0 ? "Talkback" : (inSource == 1 ? "2-Track" : "Oscillator");
}
} // namespace

GUI_SelectButtonModeAlert::GUI_SelectButtonModeAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_SelectButtonModeAlert(inConsole), 3, "?", "?", "Cancel", ""),
      mConsole(inConsole)
{
}

void GUI_SelectButtonModeAlert::OnUpdateCommand()
{
    int32_t mode = mConsole.GetImageValue(mConsole.mSelectButtonMode);
    if (!Cmn_VERIFY(mode >= 0 && mode <= 8))
        mode = 0;
    Cmn_String title, text, right;
    if (mode != 0)
    {
        const SelectButtonModeTexts& texts = cSelectButtonModes[mode - 1];
        title = texts.title;
        text = texts.text;
        right = texts.right;
        if (mode == cMultiAssignToMuteGroup)
        {
            const int32_t group = mConsole.GetImageValue(mConsole.mMuteGroupIndexToAssignTo) + 1;
            title += group;
            text += group;
            text += ".";
        }
        else if (mode == cRouteToSelected)
        {
            const char* source =
                RouteSourceName(mConsole.GetImageValue(DM_RouteToSelectedSource(mConsole)));
            title += source;
            title += " to Selected";
            text += source;
            text += " will be immediately injected.";
        }
    }
    SetTitle(Cmn_String("In ") + title.Quote('"') + " Mode");
    SetText(text);
    SetLeftButton(mode == cRouteToSelected ? "" : "Cancel");
    SetRightButton(right);
}

void GUI_SelectButtonModeAlert::OnLeftButton()
{
    SendModeCommand(mConsole, cModeCommandDomain, cEndSelectButtonMode);
}

void GUI_SelectButtonModeAlert::OnRightButton()
{
    SendResponse(cModeRightResponse);
    AskDataModel(mConsole.mSelectButtonMode, ESelectButtonMode(0));
}

// ---- Flex channel

GUI_FlexChannelAlert::GUI_FlexChannelAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_FlexChannelAlert(inConsole), 3, "?", "?", "", ""), mConsole(inConsole)
{
    SetResponses(cModeCloseResponse, GetRightResponse(), GetFarLeftResponse());
}

void GUI_FlexChannelAlert::OnRightButton()
{
    AskDataModel(DM_FlexChannelStrip(mConsole), mConsole.GetTargetedStrip());
    SendResponse(cModeCloseResponse);
}

void GUI_FlexChannelAlert::UpdateWindow()
{
    Cmn_String strip = mConsole.GetDisplayName(mConsole.GetTargetedStrip());
    SetTitle("Confirm Flex Channel Assignment");
    SetText(Cmn_String("Latch ") + strip.Quote('"') +
            " to the Flex Channel?\nPress the Latch Button again to confirm.");
    SetLeftButton("Cancel");
    SetRightButton("Latch");
    GUI_DMAlert::UpdateWindow();
}

// ---- Channel Control assignments

GUI_ClearChannelControlAlert::GUI_ClearChannelControlAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_ClearChannelControlAlert(inConsole), 2, "?", "?", "", ""), mConsole(inConsole)
{
    SetResponses(cModeCloseResponse, GetRightResponse(), GetFarLeftResponse());
}

void GUI_ClearChannelControlAlert::OnRightButton()
{
    DM_HistoryComment(mConsole).SendTextMessage("clearing all Channel Control assignments",
                                                kClientMask_DataModel);
    for (DM_Property<EExtIntControlType>& encoder : mConsole.mExtIntControlTypes)
        AskDataModel(encoder, EExtIntControlType(cUnassignedEncoder));
    SendResponse(cModeCloseResponse);
    AskDataModel<int32_t>(mConsole.mChannelControlTarget, 0);
}

void GUI_ClearChannelControlAlert::UpdateWindow()
{
    SetTitle("Confirm Clear All Assignments");
    SetText("Clear all Channel Control assignments?");
    SetLeftButton("Cancel");
    SetRightButton("Clear");
    GUI_DMAlert::UpdateWindow();
}

namespace
{
// Rebuilds the user-assignment text when the target encoder changes.
class ChannelControlTargetWatcher : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit ChannelControlTargetWatcher(GUI_ChannelControlUserAssignAlert& inAlert)
        : mAlert(inAlert)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override { mAlert.UpdateText(); }

private:
    GUI_ChannelControlUserAssignAlert& mAlert;
};
} // namespace

GUI_ChannelControlUserAssignAlert::GUI_ChannelControlUserAssignAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_ChannelControlUserAssignAlert(inConsole), 3, "?", "?", "", ""),
      mConsole(inConsole)
{
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
    mConsole.mChannelControlTarget.AddValueChangedBehavior(new ChannelControlTargetWatcher(*this));
}

void GUI_ChannelControlUserAssignAlert::UpdateText()
{
    Cmn_String text;
    text.Printf("Click an onscreen encoder to assign its parameter to Channel Control encoder "
                "%d.\n\nPress any Channel Control encoder to target it for assignment.\n\nPress "
                "the User button when done.",
                mConsole.GetImageValue<int32_t>(mConsole.mChannelControlTarget) + 1);
    SetText(text);
}

void GUI_ChannelControlUserAssignAlert::UpdateWindow()
{
    for (int32_t i = 0; i < cChannelControlEncoders; ++i)
        mSaved[i] = mConsole.GetImageValue(mConsole.mExtIntControlTypes[i]);
    SetTitle(Cmn_String("In ") + Cmn_String("Channel Control User Assignment").Quote('"') +
             " Mode");
    UpdateText();
    SetLeftButton("Cancel");
    SetRightButton("Done");
    GUI_DMAlert::UpdateWindow();
}

void GUI_ChannelControlUserAssignAlert::RestoreAssignments()
{
    for (int32_t i = 0; i < cChannelControlEncoders; ++i)
        AskDataModel(mConsole.mExtIntControlTypes[i], mSaved[i]);
}

void GUI_ChannelControlUserAssignAlert::OnLeftButton()
{
    RestoreAssignments();
    SendResponse(cModeCloseResponse);
}

void GUI_ChannelControlUserAssignAlert::OnMessageCommand(const Cmn_String& inText)
{
    if (inText == "Cancel")
        RestoreAssignments();
}

// ---- Lock screen

namespace
{
// While the console is locked its alerts are not shown; unlocked, they return as they were.
class LockHidesAlerts : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inLocked) override
    {
        if (inLocked != nullptr)
            GUI_AlertPage::SetAlertsVisible(!*inLocked);
    }
};
} // namespace

// ---- Installation

void GUI_InstallModeWatchers(DM_SharedConsole& inConsole)
{
    for (int32_t which = 0; which < 3; ++which)
        new GUI_ConfigModeBlocker(inConsole, which);
    new GUI_SoloInPlaceAlert(inConsole);
    new GUI_MultiSelectAlert(inConsole, true);
    new GUI_MultiSelectAlert(inConsole, false);
    DM_SharedConsole* console = &inConsole;
    new GUI_ModeAlert(DM_FlipToFadersAlert(inConsole), 3,
                      {"Flip to Faders Active", "Flip to Faders is currently active."},
                      {nullptr, nullptr, "Exit Flip to Faders", "OK"},
                      [console]
                      { SendModeCommand(*console, cModeCommandDomain, cEndFlipToFaders); });
    new GUI_ModeAlert(DM_MuteGroupsDisabledAlert(inConsole), 3,
                      {"Mute Groups Disabled", "Mute groups are currently disabled."},
                      {nullptr, nullptr, "Enable Mute Groups", "OK"},
                      [console] { AskDataModel(DM_MuteGroupsDisabled(*console), false); });
    new GUI_SelectButtonModeAlert(inConsole);
    new GUI_FlexChannelAlert(inConsole);
    new GUI_ClearChannelControlAlert(inConsole);
    new GUI_ChannelControlUserAssignAlert(inConsole);
    const GUI_ModeAlert::Texts cueOnMains = {
        "Cue on Mains Fader is Active",
        "The Mains fader is currently controlling the Monitoring (cue) level.\n\nChoose Exit to "
        "resume normal Mains fader operation.\n\nChoose OK to clear this dialog and continue Cue "
        "fader operation.",
        "Exit", "OK"};
    new GUI_ModeAlert(DM_CueOnMainsAlert(inConsole), 3, {"?", "?"}, cueOnMains,
                      [console] { AskDataModel(DM_CueOnMainsFader(*console), false); });
    inConsole.mSystemLocked.AddValueChangedBehavior(new LockHidesAlerts, true);
}
