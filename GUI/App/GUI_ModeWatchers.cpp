/*
 * Connects the console's mode properties to dialogs and turns button presses into requests back to
 * the data model. The GUI_DMAlert subclasses each hand one alert property to their base, put their
 * wording in through UpdateWindow or OnUpdateCommand, and answer a press with RequestValue,
 * SendResponse or a shell command. Snapshot and event confirmations take another path: a behaviour
 * on the operation request passes each value to a single GUI_OperationConfirmation, which builds
 * the question, sends the stored request back when confirmed and an empty one when closed.
 * GUI_InstallModeWatchers sets all of this up on one console, which has to outlive it.
 */
#include "GUI/App/GUI_ModeWatchers.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <cstring>
#include <utility>

namespace
{
// Answer codes for the data model, either tied to a button through SetResponses or sent directly
// with SendResponse.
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
// From here the numbers are no longer commands: 5 and 7 are values of mSelectButtonMode, and their
// texts are in rows 4 and 6 of cSelectButtonModes.
constexpr int32_t cMultiAssignToMuteGroup = 5;
constexpr int32_t cRouteToSelected = 7;
// Has to agree with the size of mSaved, which the header gives as a literal 8; the save and
// restore loops index it by this count.
constexpr int32_t cChannelControlEncoders = 8;

// A null entry leaves the alert's present text alone, while an empty string is passed on and
// replaces it. Callers pass null for a text they build at run time.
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
    // The order is left, right, far left. Passing the getters' values back leaves those two codes
    // as they were, so only the right button's answer changes.
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
}

// The function is called without a test, so each GUI_ModeAlert must be built with a callable one;
// an empty std::function would throw here.
void GUI_ModeAlert::OnLeftButton()
{
    mLeft();
}

void GUI_ModeAlert::UpdateWindow()
{
    // Runs before the base class call, so that the base works with the fixed texts. Flip to Faders
    // has a null title and text in mShown, so only its two button labels are put back and a title
    // sent by the data model stays.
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
// The row is the blocker's number, so the order must agree with the switch in OnLeftButton and
// with the numbering of DM_ConfigModeBlockerAlert.
constexpr BlockerTexts cBlockers[] = {
    {"Exit Preview Mode?", "Config mode is not available while in Preview mode.", "Exit Preview"},
    {"Cancel Edit Mode?", "Config mode is not available while in Edit mode.", "Cancel Edit"},
    {"Cancel Propagate Mode?", "Config mode is not available while in Propagate mode.",
     "Cancel Propagate"},
};
} // namespace

// inWhich indexes cBlockers without a range check and must be 0, 1 or 2, as the loop in
// GUI_InstallModeWatchers supplies.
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
        mConsole.mPreviewMode.RequestValue(ePreviewMode_Off);
        break;
    case 1:
        mConsole.mSnapshotEditModeActive.RequestValue(false);
        break;
    // Stands for 2, propagate, the one number left after the two cases above.
    default:
        mConsole.mPropagateModeActive.RequestValue(false);
        break;
    }
    // Comes after the request that ends the blocking mode, because config mode is not available
    // while that mode is on.
    DM_ConfigModeSwitch(mConsole).RequestValue(true);
    SendResponse(cModeCloseResponse);
}

void GUI_ConfigModeBlocker::OnStateChanged()
{
    // Without this test a blocker that closes would also ask the other two to close, including one
    // that has just opened.
    if (!IsOpen())
        return;
    for (int32_t other = 0; other < 3; ++other)
    {
        if (other != mWhich)
            DM_ConfigModeBlockerAlert(mConsole, other).RequestValue(eAlertControl_Close);
    }
}

// ---- Solo In Place

GUI_SoloInPlaceAlert::GUI_SoloInPlaceAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_SoloInPlaceAlert(inConsole), 2, "Solo In Place Active",
                  "Solo In Place is currently active.", "Switch to PFL", "Switch to AFL"),
      mConsole(inConsole)
{
}

// Neither button handler of this alert sends a response, and the constructor leaves the base
// class's codes in place; a press only requests the new operation type.
void GUI_SoloInPlaceAlert::OnLeftButton()
{
    mConsole.mSoloOperationType.RequestValue(eSoloOperationType_PFL);
}

void GUI_SoloInPlaceAlert::OnRightButton()
{
    mConsole.mSoloOperationType.RequestValue(eSoloOperationType_AFL);
}

// ---- Multi-select

GUI_MultiSelectAlert::GUI_MultiSelectAlert(DM_SharedConsole& inConsole, bool inInputs)
    : GUI_DMAlert(DM_MultiSelectionAlert(inConsole, inInputs), 3, "?", "?", "", ""),
      mConsole(inConsole), mInputs(inInputs)
{
    // "OK" answers 4 rather than 0, so the reminder is minimised, not closed. No code in this
    // class changes the selection on that button.
    SetResponses(GetLeftResponse(), cModeMinimiseResponse, GetFarLeftResponse());
}

void GUI_MultiSelectAlert::OnLeftButton()
{
    // One class serves both kinds of strip: mInputs picks command 1 for inputs or 2 for outputs,
    // both in domain 15.
    GUI_Shell::Get().SendCommand(cModeCommandDomain,
                                 mInputs ? cEndInputMultiSelect : cEndOutputMultiSelect);
}

void GUI_MultiSelectAlert::UpdateWindow()
{
    static constexpr GUI_ModeAlert::Texts cInputs = {
        "Multiple Input Strips Selected",
        "There are multiple Input strips currently selected. Control changes made to a selected "
        "Input strip will affect ALL selected Input strips.",
        "Exit Multi-Select", "OK"};
    static constexpr GUI_ModeAlert::Texts cOutputs = {
        "Multiple Output Strips Selected",
        "There are multiple Output strips currently selected. Control changes made to a selected "
        "Output strip will affect ALL selected Output strips.",
        "Exit Multi-Select", "OK"};
    // All four fields are non-null in both tables, so each showing replaces whatever title, text
    // or labels the alert had before.
    SetModeTexts(*this, mInputs ? cInputs : cOutputs);
    GUI_DMAlert::UpdateWindow();
}

// ---- Select-button modes

namespace
{
// There is no left label here because OnUpdateCommand decides between "Cancel" and an empty one
// itself.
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

// Any number other than 0 and 1 reads as the oscillator, so a further source would need its own
// branch.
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

// Reads the mode, the mute group and the route source as they stand when the activation arrives,
// so a later change to them shows only after another activation.
void GUI_SelectButtonModeAlert::OnUpdateCommand()
{
    int32_t mode = mConsole.GetImageValue(mConsole.mSelectButtonMode);
    // Cmn_VERIFY reports a failure and passes the result on, so a mode out of range carries on as
    // 0. That keeps the index below within the eight rows.
    if (!Cmn_VERIFY(mode >= 0 && mode <= 8))
        mode = 0;
    Cmn_String title, text, right;
    // Mode 0 has no row: the three strings stay empty and the title is built round an empty name.
    if (mode != 0)
    {
        // Rows start at 0 and modes at 1, so mode 6 reads row 5, "Make Stereo".
        const SelectButtonModeTexts& texts = cSelectButtonModes[mode - 1];
        title = texts.title;
        text = texts.text;
        right = texts.right;
        if (mode == cMultiAssignToMuteGroup)
        {
            // The property counts from 0 and the user from 1: index 2 gives the title "Assign to
            // Mute Group 3" and a text ending in "Mute Group 3.".
            const int32_t group = mConsole.GetImageValue(mConsole.mMuteGroupIndexToAssignTo) + 1;
            title += group;
            text += group;
            text += ".";
        }
        else if (mode == cRouteToSelected)
        {
            // The table holds only the beginnings of both sentences. Source 0 completes them to
            // "Route Talkback to Selected" and "... into which the Talkback will be immediately
            // injected."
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
    // Mode 7 gets an empty left label; every other mode, 0 included, gets "Cancel".
    SetLeftButton(mode == cRouteToSelected ? "" : "Cancel");
    SetRightButton(right);
}

void GUI_SelectButtonModeAlert::OnLeftButton()
{
    GUI_Shell::Get().SendCommand(cModeCommandDomain, cEndSelectButtonMode);
}

void GUI_SelectButtonModeAlert::OnRightButton()
{
    // The answer goes out before the mode is reset. In the other order the mode could already be
    // gone when the data model receives the 6.
    SendResponse(cModeRightResponse);
    mConsole.mSelectButtonMode.RequestValue(ESelectButtonMode(0));
}

// ---- Flex channel

GUI_FlexChannelAlert::GUI_FlexChannelAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_FlexChannelAlert(inConsole), 3, "?", "?", "", ""), mConsole(inConsole)
{
    // Here the left button is the one that closes, so "Cancel" needs no handler. The right keeps
    // its code, and OnRightButton sends the close itself after latching.
    SetResponses(cModeCloseResponse, GetRightResponse(), GetFarLeftResponse());
}

void GUI_FlexChannelAlert::OnRightButton()
{
    // The target is read at the moment of the press; no copy is kept from the showing.
    DM_FlexChannelStrip(mConsole).RequestValue(mConsole.GetTargetedStrip());
    SendResponse(cModeCloseResponse);
}

void GUI_FlexChannelAlert::UpdateWindow()
{
    Cmn_String strip = mConsole.GetDisplayName(mConsole.GetTargetedStrip());
    // The text is null because it carries the strip's name and is set separately below. Both steps
    // come before the base class call.
    SetModeTexts(*this, {"Confirm Flex Channel Assignment", nullptr, "Cancel", "Latch"});
    SetText(Cmn_String("Latch ") + strip.Quote('"') +
            " to the Flex Channel?\nPress the Latch Button again to confirm.");
    GUI_DMAlert::UpdateWindow();
}

// ---- Fader spill

GUI_SpillAlert::GUI_SpillAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_SpillAlert(inConsole), 3, "?", "?", "", ""), mConsole(inConsole)
{
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
}

void GUI_SpillAlert::OnLeftButton()
{
    // A default-constructed strip type as the target is what ends the spill; the alert is then
    // closed with code 0.
    DM_SpillTarget(mConsole).RequestValue(DM_StripType());
    SendResponse(cModeCloseResponse);
}

void GUI_SpillAlert::UpdateWindow()
{
    const DM_StripType target = mConsole.GetImageValue(DM_SpillTarget(mConsole));
    const EStripType type = target.GetType();
    // Only groups and VCAs have texts here. A target of none is an ordinary state and passes
    // quietly, while any other kind is reported. Both return before the base class call, so the
    // window is not updated.
    if (type != eStripType_Output_Group && type != eStripType_VCA)
    {
        if (!target.IsNone())
            Cmn_Assert::FailedVerify("target.IsNone()", __FILE__, __LINE__);
        return;
    }
    const DM_Strip* strip = mConsole.GetStrip(target);
    // A target whose strip cannot be found is reported, and the alert keeps its earlier texts.
    if (!Cmn_VERIFY(strip != nullptr))
        return;
    // The kind goes into the text twice and into the left label once. If the type name is "VCA",
    // the label becomes "Exit VCA Spill" and the text speaks of "the VCA's flashing Select
    // button".
    const Cmn_String kind = DM_StripType::GetTypeName(type, false);
    const Cmn_String name = strip->GetDisplayNameWithDefault(true);
    SetTitle(name + " Spilled");
    SetText(name + " is currently spilled.\nSelect another " + kind +
            " to spill its contents, or press the " + kind +
            "'s flashing Select button to resume normal fader control.");
    SetLeftButton(Cmn_String("Exit ") + kind + " Spill");
    SetRightButton("OK");
    GUI_DMAlert::UpdateWindow();
}

void GUI_SpillAlert::OnUpdateCommand()
{
    // An activation can arrive while the alert is already up, for instance when the spill moves to
    // another strip, and the texts then have to follow. A closed alert is skipped, since its next
    // showing builds them anyway.
    if (GetState() != eGUI_AlertState_Closed)
        UpdateWindow();
}

// ---- Channel Control assignments

GUI_ClearChannelControlAlert::GUI_ClearChannelControlAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_ClearChannelControlAlert(inConsole), 2, "?", "?", "", ""), mConsole(inConsole)
{
    SetResponses(cModeCloseResponse, GetRightResponse(), GetFarLeftResponse());
}

void GUI_ClearChannelControlAlert::OnRightButton()
{
    // Sent ahead of the encoder requests, so the comment is there before the changes it describes.
    DM_HistoryComment(mConsole).SendTextMessage("clearing all Channel Control assignments",
                                                kClientMask_DataModel);
    // The loop variable is a reference because the requests must go to the console's own
    // properties.
    for (DM_Property<EExtIntControlType>& encoder : mConsole.mExtIntControlTypes)
        encoder.RequestValue(eExtIntControlType_None);
    SendResponse(cModeCloseResponse);
    // The target returns to the first encoder, which the user-assignment text shows as 1.
    mConsole.mChannelControlTarget.RequestValue(0);
}

void GUI_ClearChannelControlAlert::UpdateWindow()
{
    SetModeTexts(*this, {"Confirm Clear All Assignments", "Clear all Channel Control assignments?",
                         "Cancel", "Clear"});
    GUI_DMAlert::UpdateWindow();
}

GUI_ChannelControlUserAssignAlert::GUI_ChannelControlUserAssignAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_ChannelControlUserAssignAlert(inConsole), 3, "?", "?", "", ""),
      mConsole(inConsole)
{
    // "Done" only has to close, because the assignments are already in the console's properties.
    // "Cancel" must restore first, so OnLeftButton sends the close itself. The callback registered
    // below captures this, so the alert must live as long as that registration.
    SetResponses(GetLeftResponse(), cModeCloseResponse, GetFarLeftResponse());
    // The target encoder's changes rebuild only the text.
    GUI_OnValueChanged(mConsole.mChannelControlTarget, [this](int32_t) { UpdateText(); });
}

void GUI_ChannelControlUserAssignAlert::UpdateText()
{
    Cmn_String text;
    // The target counts from 0, so a value of 0 is shown as encoder 1. The explicit int32_t makes
    // the argument match %d.
    text.Printf("Click an onscreen encoder to assign its parameter to Channel Control encoder "
                "%d.\n\nPress any Channel Control encoder to target it for assignment.\n\nPress "
                "the User button when done.",
                mConsole.GetImageValue<int32_t>(mConsole.mChannelControlTarget) + 1);
    SetText(text);
}

void GUI_ChannelControlUserAssignAlert::UpdateWindow()
{
    // Takes the copy that "Cancel" goes back to, so it holds the assignments as they were at the
    // latest showing. Calling UpdateWindow just to refresh the wording would overwrite that copy
    // with changes made since; UpdateText exists for that.
    for (int32_t i = 0; i < cChannelControlEncoders; ++i)
        mSaved[i] = mConsole.GetImageValue(mConsole.mExtIntControlTypes[i]);
    SetModeTexts(*this, {"In \"Channel Control User Assignment\" Mode", nullptr, "Cancel", "Done"});
    UpdateText();
    GUI_DMAlert::UpdateWindow();
}

// Requests all eight values, changed or not. mSaved holds real assignments only once UpdateWindow
// has run.
void GUI_ChannelControlUserAssignAlert::RestoreAssignments()
{
    for (int32_t i = 0; i < cChannelControlEncoders; ++i)
        mConsole.mExtIntControlTypes[i].RequestValue(mSaved[i]);
}

void GUI_ChannelControlUserAssignAlert::OnLeftButton()
{
    RestoreAssignments();
    SendResponse(cModeCloseResponse);
}

void GUI_ChannelControlUserAssignAlert::OnMessageCommand(const Cmn_String& inText)
{
    // Only this exact word has an effect. The assignments are restored as with the button, but no
    // response is sent from here.
    if (inText == "Cancel")
        RestoreAssignments();
}

// ---- Snapshot and event operations

namespace
{
// Values of the request's mID. They decide which of the two tables below its mCommand is looked up
// in.
constexpr int32_t cSnapshotOperationRequest = 5;
constexpr int32_t cEventOperationRequest = 27;
struct OperationTexts
{
    int32_t operation;
    const char* one; // before the quoted name
    // A complete sentence, used for any count other than 1.
    const char* several;
    const char* locked; // several, some of them locked
    // Becomes the right button's label and is also named in the closing line of the question.
    const char* label;
};
// Operation numbers have a meaning only within their own table: 4 overwrites a snapshot here but
// clears an event in cEventOperations.
constexpr OperationTexts cSnapshotOperations[] = {
    {2, "Are you sure you want to delete the snapshot ",
     "Are you sure you want to delete the selected snapshots?",
     "\n\nOnly unlocked snapshots will be deleted.", "Delete"},
    {4, "Are you sure you want to overwrite the snapshot ",
     "Are you sure you want to overwrite the selected snapshots?",
     "\n\nOnly unlocked snapshots will be overwritten.", "Store"},
    {6, "Are you sure you want to clear the contents of the snapshot ",
     "Are you sure you want to clear the contents of the selected snapshots?",
     "\n\nOnly unlocked snapshots will be cleared.", "Clear"},
};
// The locked texts are empty, and EventText passes false for the locked flag, so they are not
// used.
constexpr OperationTexts cEventOperations[] = {
    {2, "Are you sure you want to delete the event ",
     "Are you sure you want to delete the selected events?", "", "Delete"},
    {4, "Are you sure you want to clear the contents of the event ",
     "Are you sure you want to clear the contents of the selected events?", "", "Clear"},
};

// Taking the table as an array reference lets N be deduced, so a new row is searched without a
// count to maintain. An operation with no row is reported and gives null, which OperationText
// turns into an empty text and OnRequest into no question.
template <size_t N>
const OperationTexts* FindOperation(const OperationTexts (&inTable)[N], int32_t inOperation)
{
    for (const OperationTexts& texts : inTable)
    {
        if (texts.operation == inOperation)
            return &texts;
    }
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return nullptr;
}

Cmn_String OperationText(const OperationTexts* inTexts, int32_t inCount, const Cmn_String& inName,
                         bool inSomeLocked, Cmn_String& outLabel)
{
    if (inTexts == nullptr)
        return Cmn_String();
    outLabel = inTexts->label;
    // One item is named, several are not. Deleting one snapshot called Intro asks: Are you sure
    // you want to delete the snapshot "Intro"? With three to delete and one more locked, the
    // general question is followed by the note that only unlocked ones are deleted.
    if (inCount == 1)
    {
        Cmn_String name = inName;
        return Cmn_String(inTexts->one) + name.Quote('"') + "?";
    }
    Cmn_String text = inTexts->several;
    if (inSomeLocked)
        text += inTexts->locked;
    return text;
}

// Passes each non-null value of the operation request on to one dialog. That dialog is made at the
// first request and used again for later ones, so a new request replaces the question on screen
// instead of adding another.
class OperationRequestWatcher : public DM_ValueChangedBehavior<DM_ConfirmedCommand>
{
public:
    explicit OperationRequestWatcher(DM_SharedConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<DM_ConfirmedCommand>*,
                        const DM_ConfirmedCommand* inValue) override
    {
        if (inValue == nullptr)
            return;
        if (mConfirmation == nullptr)
            mConfirmation = new GUI_OperationConfirmation(mConsole);
        mConfirmation->OnRequest(*inValue);
    }

private:
    DM_SharedConsole& mConsole;
    GUI_OperationConfirmation* mConfirmation = nullptr;
};
} // namespace

GUI_OperationConfirmation::GUI_OperationConfirmation(DM_SharedConsole& inConsole)
    : GUI_Alert(2, "Confirm Snapshot Operation", "", "Cancel", "OK"), mConsole(inConsole)
{
}

Cmn_String GUI_OperationConfirmation::SnapshotText(const DM_ConfirmedCommand& inRequest,
                                                   Cmn_String& outLabel)
{
    // Selected snapshots the operation would change, meaning the unlocked ones.
    int32_t touched = 0;
    int32_t locked = 0;
    Cmn_String name;
    int32_t current = 0;
    {
        // The lock covers the use of the record pointer. The counts and the name are copied out,
        // so the closing, the trigger and the requests below run after it is released.
        DM_SnapshotsLock lock;
        current = mConsole.GetImageValue(mConsole.mCurrentSnapshot).mValue;
        const DM_Snapshot* snapshot = current != 0 ? mConsole.GetSnapshotRecord(current) : nullptr;
        // Without a current snapshot, or with a locked one, both counts stay 0 and the request is
        // turned down below.
        if (snapshot != nullptr && !snapshot->IsLocked())
        {
            touched = mConsole.CountSelectedSnapshotsFlagClear();
            locked = mConsole.CountSelectedSnapshotsFlagSet();
            // The name is fetched only for a count of 1, the one case in which OperationText uses
            // it.
            if (touched == 1)
                name = snapshot->GetName();
        }
    }
    if (touched == 0)
    {
        // Closing an open question sends its own clear; the data model still waits for the
        // clear that follows the locked notice, so a stale question costs one clear more.
        Close();
        // The locked notice needs a current snapshot to refer to; without one the request is
        // simply cleared.
        if (current > 0)
            mConsole.mSnapshotLockedTrigger.Fire();
        ClearRequest();
        return Cmn_String();
    }
    return OperationText(FindOperation(cSnapshotOperations, inRequest.mCommand), touched, name,
                         locked > 0, outLabel);
}

Cmn_String GUI_OperationConfirmation::EventText(const DM_ConfirmedCommand& inRequest,
                                                Cmn_String& outLabel)
{
    // Held to the end of the function, because the event's name is read through a pointer into the
    // data model.
    DM_SnapshotsLock lock;
    const int32_t selected = mConsole.GetNumberSelectedEvents();
    if (selected == 0)
    {
        Close();
        return Cmn_String();
    }
    Cmn_String name;
    int32_t position = 0;
    // The search starts at position 0 and is made only when exactly one event is selected, so the
    // first one found is the one to name.
    const DM_Event* event = selected == 1 ? mConsole.GetNextSelectedEvent(position) : nullptr;
    // The name's own operation belongs to the data model's event library: read as stored, at most
    // 31 characters.
    if (event != nullptr)
        name.Set(event->mName, static_cast<int32_t>(strnlen(event->mName, 31)));
    return OperationText(FindOperation(cEventOperations, inRequest.mCommand), selected, name, false,
                         outLabel);
}

void GUI_OperationConfirmation::OnRequest(const DM_ConfirmedCommand& inRequest)
{
    // Kept whole because OnRightButton sends this copy back when the user confirms.
    mRequest = inRequest;
    Cmn_String text, label;
    switch (inRequest.mID)
    {
    // An ID of 0 means no operation is waiting, so a question still on screen is withdrawn.
    case 0:
        Close();
        return;
    case cSnapshotOperationRequest:
        text = SnapshotText(inRequest, label);
        break;
    case cEventOperationRequest:
        text = EventText(inRequest, label);
        break;
    default:
        return;
    }
    // Empty when nothing suitable is selected or the operation has no row in its table. Closing
    // also removes a question left from an earlier request.
    if (text.IsEmpty())
    {
        Close();
        return;
    }
    text += Cmn_String("\n\nPress the ") + label + " button again to confirm.";
    SetTitle(inRequest.mID == cSnapshotOperationRequest ? "Confirm Snapshot Operation"
                                                        : "Confirm Event Operation");
    SetText(text);
    Open();
    SetRightButton(label);
}

void GUI_OperationConfirmation::OnRightButton()
{
    DM_OperationRequest(mConsole).RequestValue(mRequest);
}

void GUI_OperationConfirmation::OnStateChanged()
{
    // Tied to the state rather than to a button, so the request is cleared however the alert comes
    // to close.
    if (GetState() == eGUI_AlertState_Closed)
        ClearRequest();
}

void GUI_OperationConfirmation::ClearRequest()
{
    DM_OperationRequest(mConsole).RequestValue(DM_ConfirmedCommand());
}

// ---- Installation

void GUI_InstallModeWatchers(DM_SharedConsole& inConsole)
{
    // The pointers are not kept. Each alert holds a reference to the console or a property of it,
    // so the console must outlive them.
    for (int32_t which = 0; which < 3; ++which)
        new GUI_ConfigModeBlocker(inConsole, which);
    new GUI_SoloInPlaceAlert(inConsole);
    new GUI_MultiSelectAlert(inConsole, true);
    new GUI_MultiSelectAlert(inConsole, false);
    // The alerts keep the lambdas after this function returns, so they copy this pointer instead
    // of referring to anything local.
    DM_SharedConsole* console = &inConsole;
    // The first set of texts gives the base its title and text with empty labels; the second
    // supplies the labels at each showing.
    new GUI_ModeAlert(DM_FlipToFadersAlert(inConsole), 3,
                      {"Flip to Faders Active", "Flip to Faders is currently active."},
                      {nullptr, nullptr, "Exit Flip to Faders", "OK"},
                      [console]
                      { GUI_Shell::Get().SendCommand(cModeCommandDomain, cEndFlipToFaders); });
    new GUI_ModeAlert(DM_MuteGroupsDisabledAlert(inConsole), 3,
                      {"Mute Groups Disabled", "Mute groups are currently disabled."},
                      {nullptr, nullptr, "Enable Mute Groups", "OK"},
                      [console] { DM_MuteGroupsDisabled(*console).RequestValue(false); });
    new GUI_SelectButtonModeAlert(inConsole);
    new GUI_FlexChannelAlert(inConsole);
    new GUI_ClearChannelControlAlert(inConsole);
    new GUI_ChannelControlUserAssignAlert(inConsole);
    // All four texts are fixed for this alert, so each showing overrides what the data model sent.
    // The struct is copied into the alert, and its pointers refer to literals, so it may be a
    // local.
    const GUI_ModeAlert::Texts cueOnMains = {
        "Cue on Mains Fader is Active",
        "The Mains fader is currently controlling the Monitoring (cue) level.\n\nChoose Exit to "
        "resume normal Mains fader operation.\n\nChoose OK to clear this dialog and continue Cue "
        "fader operation.",
        "Exit", "OK"};
    new GUI_ModeAlert(DM_CueOnMainsAlert(inConsole), 3, {"?", "?"}, cueOnMains,
                      [console] { DM_CueOnMainsFader(*console).RequestValue(false); });
    new GUI_SpillAlert(inConsole);
    DM_OperationRequest(inConsole).AddValueChangedBehavior(new OperationRequestWatcher(inConsole));
    // While the console is locked its alerts are not shown; unlocked, they return as they were.
    GUI_OnValueChanged(
        inConsole.mSystemLocked, [](bool inLocked) { GUI_AlertPage::SetAlertsVisible(!inLocked); },
        true);
}
