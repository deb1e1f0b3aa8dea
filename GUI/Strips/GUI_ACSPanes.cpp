/*
 * Shows and changes whatever strip a target selector stands for at the moment. Panes and actions
 * keep the selector, not a strip pointer, and call GUI_ACSTarget on each draw, state query or
 * press, so they follow a change of target without being told, and each must cope with null. The
 * routing button has two halves that must agree: BuildLabel decides what to name, and OnRelease
 * makes the same choice between patch and rack slot to decide where to jump. Inserts are switched
 * through the rack slot patched into them, so GetRackSlot comes before both their state and their
 * press.
 */
#include "GUI/Strips/GUI_ACSPanes.h"

#include "GUI/Strips/GUI_InsertsPopup.h"
#include "GUI/Strips/GUI_RackSlots.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr Plt_Colour cRoutingTextColour = Plt_RGB(76, 76, 76);
constexpr int32_t cRoutingFontHeight = 17;
constexpr int32_t cTargetDomain = 8;
constexpr int32_t cRevealDomain = 0;
constexpr int32_t cRevealInput = 0;
constexpr int32_t cRevealOutput = 1;
constexpr uint32_t cShiftFlag = 4;
constexpr uint32_t cRoutingFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix;

// Shared by the routing buttons and created by the first one constructed.
GUI_Font sRoutingFont;
GUI_Font sRoutingItalicFont;

DM_SharedConsole* ACSConsole()
{
    return DM_SharedConsole::GetConsole();
}

// A record the GUI carries out itself: the reveal of a strip on the Routing page.
void SendReveal(DM_SharedConsole& inConsole, int32_t inCommand, int32_t inArgument)
{
    DM_GUICommander(inConsole).RequestValue(
        DM_Command{cRevealDomain, inCommand, {inArgument, 0, 0}});
}

// The first rack slot whose plug-in takes the strip's output as its input; 0 for none. Counts the
// slots that do in outCount.
int32_t FirstSlotFedBy(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t& outCount)
{
    // Slots are numbered from 1 and the array from 0. The loop runs on after the first match
    // because the count covers them all: with slots 3 and 7 fed by the strip it returns 3 and sets
    // outCount to 2.
    int32_t first = 0;
    outCount = 0;
    for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
    {
        const DM_EffectPatch patch = inConsole.mRackSlots[slot - 1].mEffectPatch.GetValue();
        const EEffectsPatchInput kind = patch.GetInputType();
        if (!patch.IsInputDefined() || patch.GetInputStripType() != inStrip ||
            (kind != eEffectsPatchInput_MasterFeed && kind != eEffectsPatchInput_StripFeed))
            continue;
        ++outCount;
        if (first == 0)
            first = slot;
    }
    return first;
}

// The plug-in's name in a slot, or "None".
Cmn_String EffectName(DM_SharedConsole& inConsole, int32_t inSlot)
{
    // Held while the type is in use. The returned name is built before the lock is released at the
    // end of the function.
    DM_EffectTypesLock lock;
    const DM_SharedEffectType* type = GUI_RackSlotType(inConsole, inSlot);
    return type != nullptr ? GUI_PlugInTypeName(*type) : Cmn_String("None");
}

} // namespace

// The font must already be selected in the DC, since the text is measured again after each
// character taken off. The loop ends at empty text, so a width of zero or less cannot keep it
// running.
Cmn_String GUI_CutToWidth(const Plt_DC& inDC, Cmn_String inText, int32_t inWidth)
{
    while (!inText.IsEmpty() && inDC.GetTextExtent(inText.c_str()).cx > inWidth)
        inText.SetLength(inText.GetLength() - 1, ' ');
    return inText;
}

// Null also when there is no console. The answer holds for the present target only, so ask again
// instead of keeping it.
DM_Strip* GUI_ACSTarget(int32_t inTargetSelector)
{
    DM_SharedConsole* console = ACSConsole();
    return console != nullptr ? GUI_FindStrip(*console, console->GetLastTarget(inTargetSelector))
                              : nullptr;
}

// The base gets an empty text because GetText supplies the name on demand. The centred format is
// only a start; OnDraw sets the alignment anew each time.
GUI_ACSNamePane::GUI_ACSNamePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize, Plt_Colour inColour, int32_t inFontHeight,
                                 int32_t inTargetSelector)
    : GUI_TextEditPane(inOwner, inParent, inPosition, inSize, "", inColour, inFontHeight, "Arial",
                       cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine, false, 16, false),
      mTargetSelector(inTargetSelector)
{
}

Cmn_String GUI_ACSNamePane::GetText() const
{
    DM_Strip* strip = GUI_ACSTarget(mTargetSelector);
    return strip != nullptr ? strip->GetDisplayName() : Cmn_String();
}

void GUI_ACSNamePane::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = ACSConsole();
    DM_Strip* strip = GUI_ACSTarget(mTargetSelector);
    if (console == nullptr || strip == nullptr)
        return;
    // An empty name is not stored; it stands for the wish to have the default name back.
    if (inText.IsEmpty())
        console->ResetStripName(*strip);
    else
        strip->mName.RequestValue(DM_Name<16>(inText.c_str()));
}

// A name wider than the pane is aligned left so that its beginning stays readable; a shorter one
// is centred. The font has to be selected before measuring, and the format set before the base
// class draws with it.
void GUI_ACSNamePane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc != nullptr)
    {
        dc->SelectFont(GetFont().Get());
        const bool fits = dc->GetTextExtent(GetText().c_str()).cx <= GetWidth();
        SetFormat(cPlt_DT_VCenter | cPlt_DT_SingleLine | (fits ? cPlt_DT_Center : cPlt_DT_Left),
                  false);
    }
    GUI_TextEditPane::OnDraw();
}

void GUI_ACSNamePane::Refresh(bool inNow)
{
    DM_SharedConsole* console = ACSConsole();
    mLastStrip = console != nullptr ? console->GetLastTarget(mTargetSelector) : DM_StripType();
    RefreshEdit();
    Invalidate(inNow, true);
}

GUI_ACSRoutingButton::GUI_ACSRoutingButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, int32_t inBitmapID,
                                           int32_t inTargetSelector)
    : GUI_Button(inOwner, inParent, inPosition, {0, 0}, inBitmapID, 1,
                 cFlag_DisabledRow | cFlag_HoverRow),
      mTextFormat(cRoutingFormat | cPlt_DT_Center), mTargetSelector(inTargetSelector)
{
    // Both fonts are created together, so testing one is enough.
    if (!sRoutingFont.IsSet())
    {
        sRoutingFont.Create(cRoutingFontHeight, "Arial", false, 0);
        sRoutingItalicFont.Create(cRoutingFontHeight, "Arial Italic", true, 0);
    }
}

// Makes the strip's default name, a colon, the first output of each patched side, and a star when
// the signal goes to more than one place. With no output patched, the first rack slot fed by the
// strip is named instead. With neither, only the name and colon remain.
Cmn_String GUI_ACSRoutingButton::OutputLabel(DM_SharedConsole& inConsole, DM_AudioStrip& inStrip)
{
    if (!Cmn_VERIFY(inStrip.GetStripType().IsAnAudioMaster()))
        return "";
    Cmn_String label = inStrip.GetDefaultName() + ": ";
    const DM_OutputAssignments assignments = inConsole.GetOutputAssignments();
    const bool stereo = inStrip.mIsStereo.GetValue();
    int32_t reached = 0;
    bool named = false;
    for (ESide side : {eSide_Left, eSide_Right})
    {
        // A mono strip has only its left side.
        if (side == eSide_Right && !stereo)
            break;
        DM_OutputUser user;
        if (!user.InitAsStripOutput(inStrip.GetStripType(), side, false))
        {
            Cmn_Assert::FailedVerify(
                side == eSide_Left
                    ? "currentAssign.InitAsStripOutput(strip.GetStripType(), eSide_Left, false)"
                    : "currentAssign.InitAsStripOutput(strip.GetStripType(), eSide_Right, false)",
                __FILE__, __LINE__);
            continue;
        }
        DM_PatchBayIO first;
        const int32_t count = assignments.CountOutputs(user, first);
        // The larger count is kept, not the sum, so a left and right pair with one output each is
        // a single destination. Two outputs on the left and one on the right give 2, and a star.
        reached = std::max(reached, count);
        if (count == 0)
            continue;
        if (named)
            label += ", ";
        label += DM_PatchBayIO::FormatRangeLabel(first, first, false, false, false);
        named = true;
        // One output without its hardware is enough to put the whole label in italics.
        if (!first.IsHardwarePresent())
            mSourceUnavailable = true;
    }
    int32_t destinations = reached;
    // From two outputs on the star is certain, so the slots need not be searched. Below that they
    // count too: one output and one slot make 2, as do no outputs and two slots.
    if (reached < 2)
    {
        int32_t slots = 0;
        const int32_t slot = FirstSlotFedBy(inConsole, inStrip.GetStripType(), slots);
        if (slot != 0 && !named)
        {
            label += GUI_RackSlotLabel(slot) + " " + EffectName(inConsole, slot);
            if (!GUI_IsRackSlotAvailable(inConsole, slot))
                mSourceUnavailable = true;
        }
        destinations += slots;
    }
    if (destinations > 1)
        label += "*";
    return label;
}

// An FX return fed by a rack slot is named by slot and plug-in. Other input strips, and an FX
// return with slot 0, list the patch of each side.
Cmn_String GUI_ACSRoutingButton::InputLabel(DM_SharedConsole& inConsole, DM_Strip& inStrip)
{
    auto* input = dynamic_cast<DM_InputStrip*>(&inStrip);
    if (input == nullptr)
        return "";
    const int32_t slot = input->mFXInputSourceRackPos.GetValue();
    if (inStrip.GetStripType().GetType() == eStripType_Input_FXReturn && slot > 0)
    {
        if (!GUI_IsRackSlotAvailable(inConsole, slot))
            mSourceUnavailable = true;
        return GUI_RackSlotLabel(slot) + ": " + EffectName(inConsole, slot);
    }
    Cmn_String label;
    for (int32_t side = 0; side < (input->mIsStereo.GetValue() ? 2 : 1); ++side)
    {
        const DM_PatchBayIO patch = input->mInput[side].GetValue();
        // The comma needs no test for an earlier name, because the left side adds its label even
        // when its patch is none.
        if (side == 1)
            label += ", ";
        label += DM_PatchBayIO::FormatRangeLabel(patch, patch, false, false, false);
        // An unpatched side does not count as unavailable; only a patch whose hardware is absent
        // does.
        if (!patch.IsNone() && !patch.IsHardwarePresent())
            mSourceUnavailable = true;
    }
    return label;
}

// The label helpers only ever set the unavailable flag, so it is cleared here before each run.
// IsSourceUnavailable therefore speaks of the last label built.
Cmn_String GUI_ACSRoutingButton::BuildLabel()
{
    mSourceUnavailable = false;
    DM_SharedConsole* console = ACSConsole();
    DM_Strip* strip = GUI_ACSTarget(mTargetSelector);
    if (console == nullptr || strip == nullptr)
        return "";
    const DM_StripType type = strip->GetStripType();
    // A VCA has no patch to show, so its default name is the whole label.
    if (type.GetType() == eStripType_VCA)
        return strip->GetDefaultName();
    if (type.IsAnAudioMaster())
        return OutputLabel(*console, *static_cast<DM_AudioStrip*>(strip));
    return InputLabel(*console, *strip);
}

void GUI_ACSRoutingButton::OnDraw()
{
    GUI_Button::OnDraw();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    // Must come before the font is chosen, since building the label settles the flag that selects
    // italics.
    Cmn_String text = BuildLabel();
    dc->SelectFont(mSourceUnavailable ? sRoutingItalicFont.Get() : sRoutingFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cRoutingTextColour);
    // Leaves 4 units free on the left and 17 on the right: a button 120 wide has 99 for its text.
    Plt_Rect box{4, 0, GetWidth() - 17, GetHeight()};
    text = GUI_CutToWidth(*dc, text, box.Width());
    const bool fits = dc->GetTextExtent(text.c_str()).cx <= GetWidth();
    mTextFormat = cRoutingFormat | (fits ? cPlt_DT_Center : cPlt_DT_Left);
    dc->DrawText(text.c_str(), box, mTextFormat);
}

// Goes where the label points. Strips that are not audio, such as a VCA, are ignored.
void GUI_ACSRoutingButton::OnRelease()
{
    DM_SharedConsole* console = ACSConsole();
    DM_Strip* strip = GUI_ACSTarget(mTargetSelector);
    if (console == nullptr || strip == nullptr || !strip->GetStripType().IsAnAudio())
        return;
    const DM_StripType type = strip->GetStripType();
    int32_t slots = 0;
    if (type.IsAnAudioMaster())
    {
        const DM_OutputAssignments assignments = console->GetOutputAssignments();
        bool patched = false;
        for (ESide side : {eSide_Left, eSide_Right})
        {
            DM_OutputUser user;
            DM_PatchBayIO first;
            // The order matters: the right side is tried only for a stereo strip, and user must be
            // initialised before its outputs are counted.
            if ((side == eSide_Left || strip->mIsStereo.GetValue()) &&
                user.InitAsStripOutput(type, side, false) &&
                assignments.CountOutputs(user, first) > 0)
                patched = true;
        }
        const int32_t slot = FirstSlotFedBy(*console, type, slots);
        // A patched output takes precedence over a rack slot, as in the label. With neither, the
        // Routing page is still shown, so that a patch can be made there.
        if (!patched && slot != 0)
            GUI_OpenRackSlot(*console, slot, false);
        else
            SendReveal(*console, cRevealOutput, 1);
        return;
    }
    auto* input = dynamic_cast<DM_InputStrip*>(strip);
    // Slot 0 means that no rack slot feeds the strip; the press then leads to its input patch.
    const int32_t slot = input != nullptr ? input->mFXInputSourceRackPos.GetValue() : 0;
    if (type.GetType() == eStripType_Input_FXReturn && slot > 0)
        GUI_OpenRackSlot(*console, slot, false);
    else
        SendReveal(*console, cRevealInput, 0);
}

// The side is bit 0 and the direction bit 1: 0 is the next input strip, 1 the next output strip, 2
// the previous input strip and 3 the previous output strip.
GUI_ACSStepTargetAction::GUI_ACSStepTargetAction(bool inBack, bool inOutputSide)
    : mCommand((inOutputSide ? 1 : 0) + (inBack ? 2 : 0))
{
}

void GUI_ACSStepTargetAction::OnPress(uint32_t inFlags)
{
    if (!Cmn_VERIFY(DM_SharedConsole::GetConsole()))
        return;
    // Only the Shift bit of the press flags is passed on, as 4 or 0.
    GUI_Shell::Get().SendCommand(cTargetDomain, mCommand,
                                 static_cast<int32_t>(inFlags & cShiftFlag));
}

GUI_ACSInsertAction::GUI_ACSInsertAction(int32_t inTargetSelector, int32_t inInsert)
    : mTargetSelector(inTargetSelector), mInsert(inInsert)
{
    // The insert counts from 0 here, up to cNumberSWInserts - 1.
    if (!(inInsert >= 0))
        Cmn_Assert::FailedVerify("index >= 0", __FILE__, __LINE__);
    if (!(inInsert < cNumberSWInserts))
        Cmn_Assert::FailedVerify("index < cNumberSWInserts", __FILE__, __LINE__);
}

// Gives 0 alike for a missing target, a strip that is not a DM_AudioStrip and an insert the lookup
// does not find, so callers need only test the slot's range.
int32_t GUI_ACSInsertAction::GetRackSlot() const
{
    DM_SharedConsole* console = ACSConsole();
    auto* strip = dynamic_cast<DM_AudioStrip*>(GUI_ACSTarget(mTargetSelector));
    if (console == nullptr || strip == nullptr)
        return 0;
    // GUI_SWInsertOf counts inserts from 1, hence the added 1.
    const DM_Property<int32_t>* insert = GUI_SWInsertOf(*console, *strip, mInsert + 1);
    return insert != nullptr ? insert->GetValue() : 0;
}

void GUI_ACSInsertAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ACSConsole();
    const int32_t slot = GetRackSlot();
    // The switch belongs to the rack slot, not to the strip. The range test guards the array
    // index: slot 5 is mRackSlots[4], and an empty insert's slot 0 would fall before the array.
    // The value requested is the opposite of the state shown.
    if (console != nullptr && slot >= 1 && slot <= cMaxNumberRackEffects)
        console->mRackSlots[slot - 1].mInCircuit.RequestValue(GetState() == 0);
}

// An empty insert shows 0, the same as a plug-in switched out of circuit.
int32_t GUI_ACSInsertAction::GetState()
{
    DM_SharedConsole* console = ACSConsole();
    const int32_t slot = GetRackSlot();
    if (console == nullptr || slot < 1 || slot > cMaxNumberRackEffects)
        return 0;
    return console->mRackSlots[slot - 1].mInCircuit.GetValue() ? 1 : 0;
}

int32_t GUI_ACSBusAssignAction::GetControl() const
{
    DM_SharedConsole* console = ACSConsole();
    // While stereo groups pan, the buttons switch the stereo assignments.
    const bool stereo = console != nullptr && console->mRuntimeSwitches[0].GetValue() &&
                        !console->mConsoleSwitches[1].GetValue();
    // Bus 2 gives control 95, or 103 for the stereo assignments. Without a console the group's own
    // control is returned.
    return (stereo ? eBoolControlType_FirstGroupBusStereo : eBoolControlType_FirstGroupBus) + mBus;
}

// Toggles the value of the assignment property itself. GetState would not do for this, as it tells
// three states apart and not just on and off.
void GUI_ACSBusAssignAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ACSConsole();
    DM_Strip* strip = GUI_ACSTarget(0);
    if (console == nullptr || strip == nullptr)
        return;
    const int32_t control = GetControl();
    // A strip that lacks this control yields null, and the press does nothing.
    if (DM_Property<bool>* assign = DM_GetStripBoolControl(*strip, control))
        console->RequestStripBoolControl(strip, assign, control, !assign->GetValue());
}

// The state comes from the console, which knows about stereo and linked pairs, and not from the
// single property that a press switches.
int32_t GUI_ACSBusAssignAction::GetState()
{
    DM_SharedConsole* console = ACSConsole();
    DM_Strip* strip = GUI_ACSTarget(0);
    if (console == nullptr || strip == nullptr)
        return 0;
    return console->GetGroupBusAssignState(strip->GetStripType(), mBus, true, true);
}

// Does nothing in other bus configurations, where the flag keeps its value.
void GUI_ACSVarGroupsAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ACSConsole();
    if (console != nullptr &&
        console->GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups)
        console->mVariableGroupsEnabled.RequestToggle();
}

// Reads the flag without regard to the bus configuration, unlike the press.
int32_t GUI_ACSVarGroupsAction::GetState()
{
    DM_SharedConsole* console = ACSConsole();
    return console != nullptr && console->mVariableGroupsEnabled.GetValue() ? 1 : 0;
}
