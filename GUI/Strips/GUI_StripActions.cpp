/*
 * Gives the strip buttons and group labels their behaviour: an action's GetState answers what to
 * show, and its OnPress turns a click into data model requests or a command. Each call looks the
 * console up again and reads its present values, so without a console the states are 0 and presses
 * do nothing. The group labels gather their strips first, then send selection or scope requests
 * whose order matters, because the first request may replace the selection and the later ones add
 * to it. The button classes add drawing on top, and the help texts follow the same modes as the
 * presses.
 */
#include "GUI/Strips/GUI_StripActions.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
// Safe-button modes.
constexpr int32_t cSafeModeAutomation = 0;
// Solo and bank are the modes tested for below; any other mode value is handled as automation
// safe.
constexpr int32_t cSafeModeSolo = 1;
constexpr int32_t cSafeModeBank = 2;
// Command records: domain 1 is the console's own (0 follows a VCA's mute, 1 toggles a strip's
// bank safe), domain 2 on the GUI commander shows a bank, domain 5 command 39 scopes a run of
// strips in the current snapshot, domain 11 clears solos.
constexpr int32_t cConsoleDomain = 1;
constexpr int32_t cVCAMuted = 0;
constexpr int32_t cToggleBankSafe = 1;
constexpr int32_t cShowBankDomain = 2;
constexpr int32_t cSnapshotDomain = 5;
constexpr int32_t cScopeStrips = 39;
constexpr int32_t cClearSolosDomain = 11;
constexpr Plt_Colour cStoredMuteFrame = Plt_RGB(255, 255, 0);

// May return null, so each caller tests the result before using it.
DM_SharedConsole* Console()
{
    return DM_SharedConsole::GetConsole();
}

// The GUI's own commander carries records that the GUI carries out itself.
void ShowBank(DM_SharedConsole& inConsole, int32_t inDomain, int32_t inBank)
{
    // This record is requested on the GUI commander's property, while the other commands in these
    // actions go through the shell's SendCommand.
    DM_GUICommander(inConsole).RequestValue(DM_Command{inDomain, 0, {inBank, 0, 0}});
}

bool SecondBlink(const DM_SharedConsole& inConsole)
{
    return inConsole.mBlinkPhases[1].GetValue();
}

// False for an output strip whatever the mode, so outputs fall through to automation safe in both
// the press and the state.
bool IsInputSafeMode(DM_SharedConsole& inConsole, const DM_Strip& inStrip, int32_t inMode)
{
    return inStrip.GetStripType().IsAnInput() && DM_SafeButtonMode(inConsole).GetValue() == inMode;
}

// The mains strip's flag, or null for a mains index outside 0 to 2.
DM_Property<bool>* MasterFaderFlag(DM_SharedConsole& inConsole, int32_t inMains)
{
    if (!Cmn_VERIFY(inMains >= 0 && inMains < cMaxNumberLCROutputStrips))
        return nullptr;
    return &DM_MasterFaderControls(inConsole.mStrips.mLCRStrips[inMains]);
}

// A mute press: the data model toggles the strip (and its side's selection); a VCA's mute also
// makes the console work out its members' mutes again.
void PressMute(DM_Strip* inStrip)
{
    DM_SharedConsole* console = Console();
    if (inStrip == nullptr || console == nullptr)
        return;
    console->RequestStripBoolControl(inStrip, &inStrip->mIsMuted, eBoolControlType_Mute,
                                     !inStrip->mIsMuted.GetValue());
    if (inStrip->GetStripType().GetType() == eStripType_VCA)
        GUI_Shell::Get().SendCommand(cConsoleDomain, cVCAMuted, 0);
}

// The strip's own mute gives 1 at all times. An implicit mute gives 1 only while GUI_IsConsoleLit
// holds, which lets the two look different on the button.
int32_t MuteState(const DM_Strip* inStrip)
{
    const DM_SharedConsole* console = Console();
    if (inStrip == nullptr || console == nullptr)
        return 0;
    if (inStrip->mIsMuted.GetValue())
        return 1;
    return GUI_IsConsoleLit(*console) && inStrip->IsShownImplicitlyMuted() ? 1 : 0;
}
} // namespace

void GUI_RequestSelection(DM_Strip& inStrip, bool inSelect, bool inAdd)
{
    inStrip.mSelectionRequest.RequestValue(DM_MakeSelectionRequest(inSelect, inAdd));
}

DM_Strip* GUI_FindStrip(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    // An empty strip value gives null without asking the console, so layout slots and last targets
    // can be passed in as they are.
    return inStrip.IsNone() ? nullptr : inConsole.GetStrip(inStrip);
}

bool GUI_IsShiftHeld(const DM_SharedConsole& inConsole)
{
    return inConsole.IsStateSwitch2Or3On();
}

int32_t GUI_SelectButtonMode(const DM_SharedConsole& inConsole)
{
    return static_cast<int32_t>(inConsole.mSelectButtonMode.GetValue());
}

// There are two routes. In scope select mode each strip gets its own selection request; otherwise
// one snapshot command covers them all, and inAdd plays no part.
void GUI_ScopeStrips(DM_SharedConsole& inConsole, std::span<DM_Strip* const> inStrips, bool inOn,
                     bool inAdd)
{
    if (inStrips.empty())
        return;
    if (GUI_SelectButtonMode(inConsole) == cSelectModeScope)
    {
        for (DM_Strip* strip : inStrips)
            GUI_RequestSelection(*strip, inOn, inAdd);
        return;
    }
    // Only the two ends are named, and the command covers the run between them. The span must
    // therefore hold a run of strips in order, first to last. The test for an empty span above is
    // what makes front and back valid here.
    GUI_Shell::Get().SendCommand(cSnapshotDomain, cScopeStrips,
                                 inStrips.front()->GetStripType().mValue,
                                 inStrips.back()->GetStripType().mValue, inOn ? 1 : 0);
}

// ---- Safe ----

void GUI_StripSafeAction::SetStrip(DM_Strip* inStrip, int32_t inSlot)
{
    mStrip = inStrip;
    mSlot = inSlot;
}

void GUI_StripSafeAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    if (mStrip == nullptr || console == nullptr || !Cmn_VERIFY(!mStrip->GetStripType().IsNone()))
        return;
    // Bank safe is the one mode sent as a command. It names the strip but no wanted value, so the
    // console does the toggling; the other two modes request the opposite of the present value.
    if (IsInputSafeMode(*console, *mStrip, cSafeModeBank))
    {
        GUI_Shell::Get().SendCommand(cConsoleDomain, cToggleBankSafe,
                                     mStrip->GetStripType().mValue);
        return;
    }
    // Automation safe is the fallback. An output strip toggles mIsAutoIsolated even while the safe
    // buttons are in solo or bank mode.
    const bool solo = IsInputSafeMode(*console, *mStrip, cSafeModeSolo);
    DM_Property<bool>& control = solo ? mStrip->mIsSoloSafe : mStrip->mIsAutoIsolated;
    console->RequestStripBoolControl(mStrip, &control,
                                     solo ? eBoolControlType_SoloSafe : eBoolControlType_Safe,
                                     !control.GetValue());
}

int32_t GUI_StripSafeAction::GetState()
{
    DM_SharedConsole* console = Console();
    if (mStrip == nullptr || console == nullptr)
        return 0;
    // The mode tests mirror those in OnPress, so the button shows the flag that a press would
    // change. Solo safe shows only while GUI_IsConsoleLit holds, automation safe without that
    // condition.
    if (IsInputSafeMode(*console, *mStrip, cSafeModeSolo))
        return mStrip->mIsSoloSafe.GetValue() && GUI_IsConsoleLit(*console) ? 1 : 0;
    if (IsInputSafeMode(*console, *mStrip, cSafeModeBank))
    {
        // A strip that no physical fader shows now cannot be kept to a bank.
        int32_t layoutPosition = -1;
        const DM_StripType strip = mStrip->GetStripType();
        // All three must hold: a bank-safe index that is not negative, the strip being bank safe,
        // and the second blink phase being on. The light thus follows that phase instead of
        // staying steady. The layout position is filled in by the call but not used afterwards.
        return console->GetBankSafeIndex(strip, layoutPosition) >= 0 &&
                       console->IsStripBankSafe(strip) && SecondBlink(*console)
                   ? 1
                   : 0;
    }
    return mStrip->mIsAutoIsolated.GetValue() ? 1 : 0;
}

GUI_StripSafeButton::GUI_StripSafeButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, GUI_StripSafeAction* inAction)
    : GUI_ActionButton(inOwner, inParent, inPosition, cAutomationImage, inAction, 2, true)
{
}

// Output strips keep the automation image in every mode, in line with the action, which toggles
// automation safe for them.
int32_t GUI_StripSafeButton::GetImageForMode() const
{
    // The downcast relies on the constructor, which accepts only a GUI_StripSafeAction.
    auto* action = static_cast<GUI_StripSafeAction*>(GetAction());
    DM_SharedConsole* console = Console();
    if (action == nullptr || action->GetStrip() == nullptr || console == nullptr ||
        !action->GetStrip()->GetStripType().IsAnInput())
        return cAutomationImage;
    switch (DM_SafeButtonMode(*console).GetValue())
    {
    case cSafeModeSolo:
        return cSoloImage;
    case cSafeModeBank:
        return cBankImage;
    default:
        return cAutomationImage;
    }
}

// The image is chosen before the base class draws, so a mode change shows in this same draw.
// mShownImage remembers the last image set, which keeps SetBitmap from being called again while
// the mode stays the same.
void GUI_StripSafeButton::OnDraw()
{
    const int32_t image = GetImageForMode();
    if (image != mShownImage)
    {
        SetBitmap(image, false, false);
        mShownImage = image;
    }
    GUI_ActionButton::OnDraw();
}

// ---- Mute ----

void GUI_StripMuteAction::OnPress(uint32_t)
{
    PressMute(mStrip);
}

int32_t GUI_StripMuteAction::GetState()
{
    return MuteState(mStrip);
}

// Asks for the target strip on each press and each state query instead of holding one, so the
// button follows a change of target. PressMute and MuteState accept null when there is no target.
void GUI_TargetStripMuteAction::OnPress(uint32_t)
{
    PressMute(GetTargetStrip());
}

int32_t GUI_TargetStripMuteAction::GetState()
{
    return MuteState(GetTargetStrip());
}

GUI_SnapshotMuteButton::GUI_SnapshotMuteButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, GUI_StripMuteAction* inAction)
    : GUI_ActionButton(inOwner, inParent, inPosition, -456, inAction, 2, true)
{
}

// Tells whether the button shows something other than the mute stored in the current snapshot.
// Without a current snapshot, a record or a mute in its scope there is nothing to compare, and the
// answer is false.
bool GUI_SnapshotMuteButton::IsStoredMuteDifferent()
{
    DM_SharedConsole* console = Console();
    auto* action = static_cast<GUI_StripMuteAction*>(GetAction());
    if (console == nullptr || action == nullptr || action->GetStrip() == nullptr)
        return false;
    const int32_t number = console->mCurrentSnapshot.GetValue().mValue;
    // Number 0 is taken to mean that there is no current snapshot.
    if (number == 0)
        return false;
    const DM_StripType strip = action->GetStrip()->GetStripType();
    constexpr uint32_t cMuteDataType = 0x100;
    bool stored = false;
    bool found = false;
    {
        // The lock covers the whole use of the record. Only two bools leave the block, so nothing
        // points into the record once the lock is released.
        DM_SnapshotsLock lock;
        const DM_Snapshot* record = console->GetSnapshotRecord(number);
        // The strip and the mute data type must both be in the record's scope; otherwise its
        // stored mute is ignored.
        if (record != nullptr && record->GetStripScope()->IsStripInScope(strip) &&
            (record->GetDataTypeScope()->mWords[0] & cMuteDataType) != 0)
        {
            stored = record->GetStripData().mStripMuteData[strip.GetLinearIndex()] != 0;
            found = true;
        }
    }
    // The button's column stands for the shown mute. A stored mute of true with column 0 differs
    // and gets the frame; with column 1 it matches.
    return found && stored != (GetColumn() != 0);
}

void GUI_SnapshotMuteButton::OnDraw()
{
    // The base class draws first, because its image would otherwise cover the frame.
    GUI_ActionButton::OnDraw();
    Plt_DC* dc = GetDC();
    if (dc != nullptr && IsStoredMuteDifferent())
        dc->FrameRect({0, 0, GetWidth(), GetHeight()}, Plt_Brush::Solid(cStoredMuteFrame));
}

// ---- Master fader ----

int32_t GUI_MasterFaderControlAction::GetState()
{
    DM_SharedConsole* console = Console();
    DM_Property<bool>* flag = console != nullptr ? MasterFaderFlag(*console, mMains) : nullptr;
    return flag != nullptr && flag->GetValue() ? 1 : 0;
}

// Keeps at least one of the mains on the Master Fader: a press that would release the last one
// sends no request.
void GUI_MasterFaderControlAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    DM_Property<bool>* flag = console != nullptr ? MasterFaderFlag(*console, mMains) : nullptr;
    if (flag == nullptr)
        return;
    const bool current = flag->GetValue();
    bool wanted = !current;
    // The two other mains outputs: for left, centre and right; for right, left and centre; for
    // centre, left and right.
    const int32_t others[3][2] = {{2, 1}, {0, 2}, {0, 1}};
    // With only left on (mains 0), wanted starts as false, entries 2 and 1 are both off, and
    // wanted turns back to true. It then equals current, so nothing is requested. With centre also
    // on, left is released. The index is in range because the flag lookup above has already
    // checked mMains.
    if (!wanted && !MasterFaderFlag(*console, others[mMains][0])->GetValue() &&
        !MasterFaderFlag(*console, others[mMains][1])->GetValue())
        wanted = true;
    if (wanted != current)
        flag->RequestValue(wanted);
}

// ---- Group labels ----

bool GUI_StripGroupAction::IsInputGroup() const
{
    // The answer decides which side's last target is asked for (0 for inputs, 1 for outputs) and
    // which strips a double click selects.
    return mType == eStripType_Input_MicLine || mType == eStripType_Input_FXReturn;
}

// For channels, mFirst and mLast are places in the input layout, so the group follows the layout;
// for other types they are strip numbers. Both count from 1. Places without a strip are left out,
// so the result may be shorter than the range, or empty.
std::vector<DM_Strip*> GUI_StripGroupAction::GetStrips() const
{
    std::vector<DM_Strip*> strips;
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return strips;
    if (mType == eStripType_Input_MicLine)
    {
        const DM_InputStripLayout layout = console->mInputStripLayout.GetValue();
        // mLast counts from 1, so it serves unchanged as the exclusive end of a loop from 0. With
        // places 25 to 48 and a layout of 40, the loop runs over slots 24 to 39. A layout that
        // ends before mFirst gives no strips.
        const int32_t last = std::min({mLast, layout.mCount, 96});
        for (int32_t slot = mFirst - 1; slot < last; ++slot)
            if (DM_Strip* strip = GUI_FindStrip(*console, layout.mStrips[slot]))
                strips.push_back(strip);
        return strips;
    }
    for (int32_t number = mFirst; number <= mLast; ++number)
        if (DM_Strip* strip = console->GetStrip(DM_StripType::Make(mType, number - 1)))
            strips.push_back(strip);
    return strips;
}

bool GUI_StripGroupAction::Contains(DM_SharedConsole& inConsole, DM_StripType inStrip) const
{
    if (inStrip.GetType() != mType)
        return false;
    // Uses the same numbering as GetStrips, but from 0: a group of 9 to 16 contains places 8 to
    // 15.
    const int32_t place = mType == eStripType_Input_MicLine
                              ? inConsole.FindInputStripLayoutIndex(inStrip)
                              : inStrip.GetIndex();
    return place >= mFirst - 1 && place <= mLast - 1;
}

int32_t GUI_StripGroupAction::GetState()
{
    DM_SharedConsole* console = Console();
    if (console == nullptr || !Cmn_VERIFY(mGroup >= 0 && mGroup < cDM_NumberGroupIndicators))
        return 0;
    // The light follows the console's own indicator for the group; it is not worked out here from
    // the strips' selection.
    return DM_GroupIndicator(*console, mGroup).GetValue() ? 1 : 0;
}

void GUI_StripGroupAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    // Scope mode of the label or of the select buttons is enough to scope the group. Shift matters
    // only when selecting.
    if (mScopeMode || GUI_SelectButtonMode(*console) == cSelectModeScope)
        ScopeGroup(*console);
    else
        SelectGroup(*console, GUI_IsShiftHeld(*console));
}

void GUI_StripGroupAction::SelectGroup(DM_SharedConsole& inConsole, bool inShift)
{
    const std::vector<DM_Strip*> strips = GetStrips();
    bool select = false;
    // One unselected strip is enough to make this true, so a partly selected group is completed
    // first. With 7 of 8 selected the press selects; with all 8 selected, or no strips, it stays
    // false.
    for (const DM_Strip* strip : strips)
        select = select || !strip->mIsSelected.GetValue();
    // Read before any request goes out, because the requests below may change which strip was
    // targeted last.
    const DM_StripType target = inConsole.GetLastTarget(IsInputGroup() ? 0 : 1);
    bool keepTarget = true;
    // With Shift, each strip is added or removed and strips outside the group are left alone.
    // Without it, the group replaces the selection; if the whole group is selected already, only
    // the target gets a request.
    if (inShift)
    {
        for (DM_Strip* strip : strips)
            GUI_RequestSelection(*strip, select, true);
    }
    else if (select)
    {
        // Only the first request goes without the add flag, so it starts a new selection and the
        // rest join it. If none of them added, each would replace the one before.
        for (size_t i = 0; i < strips.size(); ++i)
            GUI_RequestSelection(*strips[i], true, i != 0);
        // A target outside the group must not be requested again, as that would bring it back into
        // the selection the group has just replaced.
        keepTarget = target.IsNone() || Contains(inConsole, target);
    }
    // The target stays selected when the group's selection takes its place.
    DM_Strip* targetStrip = GUI_FindStrip(inConsole, target);
    if (!inShift && keepTarget && targetStrip != nullptr && targetStrip->mIsSelected.GetValue())
        GUI_RequestSelection(*targetStrip, true, true);
    // The label's bank is shown after a press in every case, even when no strip was requested.
    ShowBank(inConsole, cShowBankDomain, mBank);
}

void GUI_StripGroupAction::ScopeGroup(DM_SharedConsole& inConsole)
{
    const std::vector<DM_Strip*> strips = GetStrips();
    const DM_SnapshotStripScope scope = inConsole.mEditedStripScope.GetValue();
    // The same rule as for selecting, tested against the edited scope: if one strip is out of
    // scope, the press puts the whole group in; if all are in, it takes them out.
    bool select = false;
    for (const DM_Strip* strip : strips)
        select = select || !scope.IsStripInScope(strip->GetStripType());
    GUI_ScopeStrips(inConsole, strips, select, DM_ScopeSelection(inConsole).GetValue());
}

// Selects the whole side that the group belongs to, not just the group: all channels and FX
// returns, or all master strips. Each request adds, so nothing already selected is dropped.
bool GUI_StripGroupAction::OnDoubleClick()
{
    DM_SharedConsole* console = Console();
    // False tells the caller that the double click was not handled; in scope mode it has no
    // meaning of its own.
    if (console == nullptr || mScopeMode || GUI_SelectButtonMode(*console) == cSelectModeScope)
        return false;
    if (IsInputGroup())
    {
        for (EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
            for (int32_t i = 0; i < console->GetNumberStrips(type); ++i)
                if (DM_Strip* strip = console->GetStrip(DM_StripType(type, i)))
                    GUI_RequestSelection(*strip, true, true);
    }
    else
    {
        // Master strips are counted from 1, unlike the input strips above, which are fetched by an
        // index from 0.
        for (int32_t nth = 1; nth <= console->GetNumberMasterStrips(); ++nth)
            if (DM_Strip* strip = console->GetNthMasterStrip(nth))
                GUI_RequestSelection(*strip, true, true);
    }
    DM_Strip* target = GUI_FindStrip(*console, console->GetLastTarget(IsInputGroup() ? 0 : 1));
    if (target != nullptr && target->mIsSelected.GetValue())
        GUI_RequestSelection(*target, true, true);
    ShowBank(*console, cShowBankDomain, mBank);
    return true;
}

// ---- Clear solos and mute-group assign ----

int32_t GUI_ClearSolosAction::GetState()
{
    DM_SharedConsole* console = Console();
    if (console == nullptr || !GUI_IsConsoleLit(*console))
        return 0;
    bool soloed = console->mKeyListenIsSolod.GetValue();
    // Walks the counters from the inputs' to the outputs' inclusive, so a counter lying between
    // the two also counts as a solo.
    for (int32_t counter = cDM_SoloedInputsCounter; counter <= cDM_SoloedOutputsCounter; ++counter)
        soloed = soloed || console->mConsoleCounters[counter].GetValue() >= 1;
    return soloed ? 1 : 0;
}

// Clears one kind of solo per press, in a fixed order: key listen, then inputs, then the second
// solo counter together with the outputs. With key listen on and two inputs soloed, the first
// press sends 0; once key listen has gone, the next sends 1. With nothing soloed, which stays -1
// and no command is sent.
void GUI_ClearSolosAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    int32_t which = -1;
    if (console->mKeyListenIsSolod.GetValue())
        which = 0;
    else if (console->mConsoleCounters[cDM_SoloedInputsCounter].GetValue() != 0)
        which = 1;
    else if (console->mConsoleCounters[cDM_SecondSoloCounter].GetValue() != 0 ||
             console->mConsoleCounters[cDM_SoloedOutputsCounter].GetValue() != 0)
        which = 2;
    if (which >= 0)
        GUI_Shell::Get().SendCommand(cClearSolosDomain, which, 0);
}

// A missing console does not disable the button, but a press then does nothing.
bool GUI_MuteGroupAssignAction::IsDisabled()
{
    const DM_SharedConsole* console = Console();
    return console != nullptr && console->IsInPreviewMode();
}

void GUI_MuteGroupAssignAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    // Leaving the assign mode goes to normal, not to the mode that was active before: entering
    // from scope mode and pressing again ends in normal.
    const bool assigning = GUI_SelectButtonMode(*console) == cSelectModeAssignToMuteGroup;
    console->mSelectButtonMode.RequestValue(static_cast<ESelectButtonMode>(
        assigning ? cSelectModeNormal : cSelectModeAssignToMuteGroup));
}

int32_t GUI_MuteGroupAssignAction::GetState()
{
    const DM_SharedConsole* console = Console();
    return console != nullptr && GUI_SelectButtonMode(*console) == cSelectModeAssignToMuteGroup &&
                   GUI_IsConsoleLit(*console)
               ? 1
               : 0;
}

// ---- Help texts ----

GUI_StripHelpText::GUI_StripHelpText(EKind inKind, DM_Strip* inStrip, bool inScopeMode)
    : mKind(inKind), mStrip(inStrip), mScopeMode(inScopeMode)
{
    // Only the Master Fader text insists on a strip when it is made. GetText still answers with an
    // empty text for any kind that has none.
    if (inKind == eMasterFader)
        Cmn_VERIFY(mStrip);
}

Cmn_String GUI_StripHelpText::GetText() const
{
    DM_SharedConsole* console = Console();
    if (mStrip == nullptr || console == nullptr)
        return "";
    const Cmn_String name = mStrip->GetDisplayNameWithDefault(true);
    // Temporary propagate changes what a click on a column does, so it takes precedence in the
    // column's wording.
    const bool propagate = DM_TemporaryPropagate(*console).GetValue();
    Cmn_String text;
    switch (mKind)
    {
    case eColumn:
        if (mScopeMode)
            text = propagate ? "Click to toggle the temporary propagate scope of "
                             : "Click to toggle the scope of ";
        else
            text =
                propagate ? "Click to toggle the temporary propagate scope of " : "Click to make ";
        text += name;
        // The ending must match the opening chosen above. For a strip named Vox, "Click to make "
        // becomes "Click to make Vox the ACS target.", while the other openings need just the full
        // stop.
        text += !mScopeMode && !propagate ? " the ACS target." : ".";
        return text;
    case eMute:
        return Cmn_String("Click to toggle the mute state of ") + name + ".";
    case eSolo:
        return Cmn_String("Click to toggle the solo state of ") + name + ".";
    case eSafe:
    {
        // Outputs keep this word whatever the mode, matching what the safe button does for them;
        // inputs take it when the mode is neither solo nor bank.
        const char* kind = "automation";
        if (mStrip->GetStripType().IsAnInput())
        {
            const int32_t mode = DM_SafeButtonMode(*console).GetValue();
            kind = mode == cSafeModeSolo ? "solo" : mode == cSafeModeBank ? "bank" : kind;
        }
        return Cmn_String("Click to toggle the ") + kind + " safe state of " + name + ".";
    }
    case eMasterFader:
        return Cmn_String("Click to toggle control of ") + name + " by the Master Fader.";
    }
    return "";
}
