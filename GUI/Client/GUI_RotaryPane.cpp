/*
 * Draws a knob as shadow, LED ring and turning cap, and turns drags, resets and menu picks into
 * requests through its control interface. The ring follows the position the interface reports,
 * while the cap follows mCachedPosition, which a drag moves ahead of the console. A drag or a
 * noted value change gives the knob an active look that a timer ends. A click in user assignment
 * mode or a menu pick puts the control on a Channel Control encoder. BuildAssignmentMenu gives
 * each item an answer text that OnPopupText decodes, so the two must agree.
 */
#include "GUI/Client/GUI_RotaryPane.h"

#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr int32_t cKnobFrames = 7;
// The cap image holds three groups of seven frames side by side: normal, hovered and active.
constexpr int32_t cKnobColumnGroups = 3;
// The knob cap turns through its frames by the value's step among 36.
constexpr int32_t cKnobSteps = 36;
// Vertical mouse travel that covers the whole range, so a fine drag needs eight times the coarse
// distance.
constexpr int32_t cKnobDragTravel = 60;
constexpr int32_t cKnobFineDragTravel = 480;
// The distance from -2147483647 to 2147483647. One unit of coarse travel moves the position by
// about 71.6 million, one of fine travel by about 8.9 million.
constexpr double cKnobFullTravel = 4294967294.0;
constexpr int32_t cValueFooterPriority = 3;
// The Channel Control section exists on systems with this hardware feature.
constexpr int32_t cChannelControlFeature = 22;

// Strip-control numbers that the menu names.
constexpr int32_t cFirstAuxSend = 46;
constexpr int32_t cAuxSends = 16;
constexpr int32_t cFirstAuxPan = 70;
constexpr int32_t cAuxPans = 8;
constexpr int32_t cFirstCompressor = 30;
constexpr int32_t cFirstGate = 38;

// Serves two runs of twelve numbers, 4 to 15 and 16 to 27, so the order here must match both.
constexpr const char* cEQNames[] = {
    "EQ High Gain", "EQ High Mid Gain", "EQ Low Mid Gain", "EQ Low Gain",
    "EQ High Freq", "EQ High Mid Freq", "EQ Low Mid Freq", "EQ Low Freq",
    "EQ High Q",    "EQ High Mid Q",    "EQ Low Mid Q",    "EQ Low Q",
};
// Indexed from number 30: eight compressor names for 30 to 37, then eight gate names for 38 to 45.
constexpr const char* cDynamicsNames[] = {
    "Comp/Lim Threshold", "Comp/Lim Attack", "Comp/Lim Release", "Comp/Lim Ratio",
    "Comp/Lim Knee",      "Comp/Lim Gain",   "Comp/Lim Key LF",  "Comp/Lim Key HF",
    "Exp/Gate Threshold", "Exp/Gate Attack", "Exp/Gate Release", "Exp/Gate Ratio",
    "Exp/Gate Hold",      "Exp/Gate Range",  "Exp/Gate Key LF",  "Exp/Gate Key HF",
};

DM_SharedConsole* KnobConsole()
{
    return DM_SharedConsole::GetConsole();
}

// Pair N is made of buses 2N and 2N + 1, and its even bus answers for both.
bool IsAuxPairStereo(DM_SharedConsole& inConsole, int32_t inPair)
{
    return inConsole.IsStereo(DM_StripType(eStripType_Output_Aux, 2 * inPair));
}

Cmn_String AuxBusName(DM_SharedConsole& inConsole, int32_t inBus)
{
    return inConsole.GetDisplayName(DM_StripType(eStripType_Output_Aux, inBus));
}

// Whether an encoder holding inAssigned stands for control inNumber: the same number, or the two
// numbers of a stereo aux pair's pan (the pair's second send and its pan control).
bool StandsFor(int32_t inAssigned, int32_t inNumber)
{
    if (inAssigned == inNumber)
        return true;
    // Number 49 is send 3, the second of pair 1, and so matches pan number 71. Even sends have no
    // such twin.
    const int32_t send = inAssigned - cFirstAuxSend;
    if (send >= 0 && send < cAuxSends && send % 2 == 1 && inNumber == cFirstAuxPan + send / 2)
        return true;
    // The same match the other way round: 71 is pan 1 and matches 46 + 2 + 1 = 49. GetControlName
    // gives both numbers the same name, whether the pair is stereo or not.
    const int32_t pan = inAssigned - cFirstAuxPan;
    return pan >= 0 && pan < cAuxPans && inNumber == cFirstAuxSend + 2 * pan + 1;
}
} // namespace

// The ring has twice as many states as positions: the normal row comes first, then the alternate
// row.
GUI_RotaryPane::GUI_RotaryPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               int32_t inBitmapID, uint16_t inRingPositions,
                               GUI_RotaryControlInterface* inInterface, bool inAlternateKnob)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {}, inBitmapID, 2 * inRingPositions, true),
      mInterface(inInterface), mAlternateKnob(inAlternateKnob)
{
    // The cache loads the images shared by every knob with the first one.
    gBitmapMap.GetBitmap(cKnobBitmap);
    gBitmapMap.GetBitmap(cAlternateKnobBitmap);
    gBitmapMap.GetBitmap(cShadowBitmap);
}

// With 31 ring positions, for example, ring position 4 is state 4 in the normal row and state 35
// in the alternate one.
int32_t GUI_RotaryPane::GetState()
{
    const int32_t ring = DM_GetEncoderRingPosition(false, GetPosition(), GetRingMode(), false);
    return ring + (IsAlternate() ? GetRingPositions() : 0);
}

void GUI_RotaryPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const bool changed = SetState(GetState());
    const bool active = mDragging || mActiveLookTimer != 0;
    // Keeps the timer going through a drag: each expiry clears mActiveLookTimer and invalidates
    // the pane, and the draw that follows starts the next one here. After the release the last
    // timer runs out and the active look ends.
    if (mDragging && mActiveLookTimer == 0)
        mActiveLookTimer = mOwner->SetPaneTimer(this, cActiveLookTime);

    GUI_Bitmap* knob = gBitmapMap.GetBitmap(mAlternateKnob ? cAlternateKnobBitmap : cKnobBitmap);
    GUI_Bitmap* shadow = gBitmapMap.GetBitmap(cShadowBitmap);
    if (!Cmn_VERIFY(knob) || !Cmn_VERIFY(shadow))
        return;
    const int32_t frameWidth = knob->GetWidth() / (cKnobFrames * cKnobColumnGroups);
    const int32_t groupWidth = knob->GetWidth() / cKnobColumnGroups;
    // The cap repeats its seven frames over the range: step 9 shows frame 2, as 9 % 7 is 2.
    const int32_t frameX =
        DM_ValueToStepIndex(mCachedPosition, cKnobSteps) % cKnobFrames * frameWidth;
    int32_t knobX = frameX;
    // Active goes before hovered, and a disabled knob gets no hover look.
    if (active)
        knobX += 2 * groupWidth;
    else if (mHovered && IsEnabled())
        knobX += groupWidth;

    // The shadow has no groups for the looks, so it takes the plain frame offset and not knobX. It
    // must be drawn first, with the ring and then the cap over it.
    shadow->Draw(dc, 0, 0, frameWidth, shadow->GetHeight(), frameX, 0);
    DrawState(GetCurrentState());
    knob->Draw(dc, 0, 0, frameWidth, knob->GetHeight(), knobX, 0);

    // A partial repaint must not leave the ring or the cap half old.
    if (changed || active || knobX != mLastKnobSourceX)
    {
        if (!GUI_Utilities::IsRectInsideClip(GetClipRect(), *dc))
            Invalidate(false, false);
        // Remembered so that the next draw can tell a turned cap or another look from an unchanged
        // one.
        mLastKnobSourceX = knobX;
    }
}

void GUI_RotaryPane::Update(bool inNow)
{
    if (SetState(GetState()) || NoteValueChange())
        Invalidate(inNow, false);
}

// Returns whether the knob needs a redraw: during a drag or an active look, or when the position
// differs from the cached one. A change within a console transaction or on a hidden knob starts no
// active look, so a bulk change does not light every knob at once.
bool GUI_RotaryPane::NoteValueChange()
{
    bool redraw = mDragging || mActiveLookTimer != 0;
    const int32_t position = GetPosition();
    DM_SharedConsole* console = KnobConsole();
    const bool bulk = console != nullptr && console->GetImageValue(console->mTransactionFlag);
    if (position != mCachedPosition && !bulk && IsVisible(true))
    {
        StartActiveLook();
        redraw = true;
    }
    // Stored even when the change was passed over, so that it does not light the knob later.
    mCachedPosition = position;
    return redraw;
}

GUI_RotaryPane::~GUI_RotaryPane()
{
    // A timer left running would fire for a pane that is gone. The owner page must still exist
    // here.
    if (mActiveLookTimer != 0)
        mOwner->KillPaneTimer(this, mActiveLookTimer);
}

// Each change gives the look its full time again. The old timer has to go first, or its expiry
// would cut the new look short.
void GUI_RotaryPane::StartActiveLook()
{
    if (mActiveLookTimer != 0)
        mOwner->KillPaneTimer(this, mActiveLookTimer);
    mActiveLookTimer = mOwner->SetPaneTimer(this, cActiveLookTime);
}

// Makes the timer fire once. Zero means that none is running, which OnDraw relies on to start
// another during a drag.
void GUI_RotaryPane::OnTimer(uint32_t inTimerID)
{
    mOwner->KillPaneTimer(this, inTimerID);
    mActiveLookTimer = 0;
    Invalidate(false, false);
}

// The order decides what a press means: assignment mode comes first, then reset, and a drag starts
// when neither is active.
bool GUI_RotaryPane::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!IsEnabled())
        return false;
    DM_SharedConsole* console = KnobConsole();
    if (console != nullptr && console->GetImageValue(console->mChannelControlUserMode))
    {
        const int32_t encoder = console->GetImageValue(console->mChannelControlTarget);
        // The target moves on after a successful assignment and wraps from the last encoder to the
        // first. A knob without a control number leaves it where it is.
        if (AssignToChannelControl(encoder))
            console->mChannelControlTarget.RequestValue((encoder + 1) %
                                                        cNumberOfCoreControlRotaries);
        return true;
    }
    if (console != nullptr && console->IsResetToDefaultActive())
    {
        ResetToDefault();
        // Keeps the mouse moves that follow this press from turning the knob away from its
        // default.
        mDragging = false;
        return true;
    }
    // Moves are measured from this position and point and not from the previous move, so rounding
    // does not add up over a drag.
    mCachedPosition = mDragReferencePosition = GetPosition();
    mDragReference = mLastDragPoint = {inX, inY};
    mFineAtLastStep = console != nullptr && console->IsFineAdjustActive();
    mDragging = true;
    Invalidate(false, false);
    return true;
}

void GUI_RotaryPane::OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured)
{
    // Asked again at each move because the knob can become disabled during the drag.
    if (!inCaptured || !mDragging || !IsEnabled())
        return;
    DM_SharedConsole* console = KnobConsole();
    const bool fine = console != nullptr && console->IsFineAdjustActive();
    // Switching between coarse and fine carries on from where the knob is.
    if (fine != mFineAtLastStep)
    {
        // Without a new reference the knob would jump: 30 of coarse travel is half the range, but
        // the same 30 read as fine travel is a sixteenth.
        mDragReference = mLastDragPoint;
        mDragReferencePosition = mCachedPosition;
    }
    const int32_t travel = fine ? cKnobFineDragTravel : cKnobDragTravel;
    // Moving towards smaller y raises the value. The clamp limits the change to one full range
    // either way.
    const int32_t distance = std::clamp(mDragReference.y - inY, -travel, travel);
    // Needs 64 bits: 45 of coarse travel is already 3221225470, more than an int32_t holds. The
    // sum must saturate for the same reason, or the knob would wrap from one end to the other.
    const auto delta = static_cast<int64_t>(cKnobFullTravel / travel * distance);
    mCachedPosition = DM_SaturatingAdd(mDragReferencePosition, delta);
    // The cap follows the hand at once because the cached position is set before the console
    // answers. When the same value comes back, NoteValueChange sees no difference.
    SetPosition(mCachedPosition);
    mLastDragPoint = {inX, inY};
    mFineAtLastStep = fine;
}

void GUI_RotaryPane::OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // A release ends a drag even when the knob was disabled during it: the active look and its
    // timer would otherwise stay.
    mDragging = false;
    Invalidate(false, false);
}

void GUI_RotaryPane::OnMouseEnter()
{
    mHovered = true;
    Invalidate(false, false);
}

void GUI_RotaryPane::OnMouseLeave()
{
    mHovered = false;
    Invalidate(false, false);
}

// Takes over what changed while the page was hidden, so that it does not count as a new change.
void GUI_RotaryPane::OnPageShown()
{
    CacheValue();
}

void GUI_RotaryPane::CacheValue()
{
    mCachedPosition = GetPosition();
}

bool GUI_RotaryPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return ShowAssignmentMenu(inFlags, inX, inY);
}

// An enabled knob uses up the click even when there is no menu to show.
bool GUI_RotaryPane::ShowAssignmentMenu(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!IsEnabled())
        return false;
    if (GUI_PopupMenu* menu = BuildAssignmentMenu())
        menu->Show(this, {inX, inY}, 0, 0, 0);
    return true;
}

// Returns null when there is no default text, as for a knob without a bound control. A control
// without a number, or a console without the hardware feature, gets the reset item alone.
GUI_PopupMenu* GUI_RotaryPane::BuildAssignmentMenu()
{
    const Cmn_String defaultText = GetDefaultText();
    if (defaultText.IsEmpty())
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const Cmn_String reset = GetResetTitle() + defaultText;
    // The item's answer is its own text, which is no code that OnPopupText knows and therefore
    // ends in its final reset.
    menu->InsertItem(root, reset, reset, true, 0);

    DM_SharedConsole* console = KnobConsole();
    int32_t number = 0;
    if (mInterface == nullptr || !mInterface->GetControlNumber(number) || console == nullptr ||
        !console->GetImageValue(console->mCurrentHWEnvironment)
             .FeatureIsSupported(cChannelControlFeature))
        return menu;
    menu->InsertSeparator(root);
    const GUI_PopupMenuHandle sub = menu->InsertNewSubMenu(root, "Channel Control", true, 0);
    const Cmn_String name = GetControlName(number);
    // A disabled heading, so it needs no answer.
    menu->InsertItem(sub, Cmn_String("Assign ") + name + " to...", Cmn_String(), false, 0);
    menu->InsertSeparator(sub);
    bool anyTicked = false;
    bool anyAssigned = false;
    for (int32_t encoder = 1; encoder <= cNumberOfCoreControlRotaries; ++encoder)
    {
        const int32_t assigned = console->GetImageValue(console->mExtIntControlTypes[encoder - 1]);
        const bool ticked = StandsFor(assigned, number);
        anyTicked = anyTicked || ticked;
        anyAssigned = anyAssigned || assigned != eExtIntControlType_None;
        Cmn_String item;
        item.Printf("%d: %s", encoder, GetControlName(assigned).c_str());
        Cmn_String answer;
        // Encoders are numbered from 1 here and from 0 in the array. The answer must stay one
        // character long: OnPopupText knows an encoder by that length and would take "10" for a
        // reset.
        answer.Printf("%d", encoder);
        menu->InsertItem(sub, item, answer, true,
                         ticked ? uint32_t{GUI_PopupMenuItem::eStyle_Checked} : 0u);
    }
    menu->InsertSeparator(sub);
    // Offered while the mode is off; the clicks on knobs that follow then do the assigning.
    menu->InsertItem(sub, "Enter User Assignment Mode", "Assign",
                     !console->GetImageValue(console->mChannelControlUserMode), 0);
    menu->InsertSeparator(sub);
    menu->InsertItem(sub, Cmn_String("Clear ") + name, "Cl", anyTicked, 0);
    menu->InsertItem(sub, "Clear All Assignments", "ACl", anyAssigned, 0);
    return menu;
}

void GUI_RotaryPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    DM_SharedConsole* console = KnobConsole();
    if (inText.GetLength() == 1)
    {
        // Back from the menu's number to the array index: "3" is encoder 2.
        const int32_t encoder = inText.AsInt32() - 1;
        if (encoder >= 0 && encoder < cNumberOfCoreControlRotaries)
            AssignToChannelControl(encoder);
        else
            Cmn_Assert::FailedVerify("i >=0 && i < cNumberOfCoreControlRotaries", __FILE__,
                                     __LINE__);
        return;
    }
    if (inText == "ACl" || inText == "Cl" || inText == "Assign")
    {
        if (!Cmn_VERIFY(console))
            return;
        int32_t number = 0;
        if (inText == "Assign")
            console->mChannelControlUserMode.RequestValue(true);
        else if (inText == "ACl")
            // The data model asks the user to confirm before it clears them.
            DM_ClearAllChannelControlCommand(*console).RequestValue(1);
        else if (mInterface != nullptr && mInterface->GetControlNumber(number))
            // Clears each encoder that holds the control; encoders holding only the pan-pair
            // equivalent keep it.
            for (DM_Property<EExtIntControlType>& encoder : console->mExtIntControlTypes)
                if (console->GetImageValue(encoder) == number)
                    encoder.RequestValue(eExtIntControlType_None);
        return;
    }
    // What is neither an encoder nor a command is the reset item, whose text varies with the
    // control and its default.
    ResetToDefault();
}

// True means that the request was sent, not that the console has taken it. OnLButtonDown moves to
// the next encoder on that result.
bool GUI_RotaryPane::AssignToChannelControl(int32_t inEncoder)
{
    // The encoder may come from a shared property: one out of range assigns nothing.
    if (!Cmn_VERIFY(inEncoder >= 0 && inEncoder < cNumberOfCoreControlRotaries))
        return false;
    int32_t number = 0;
    DM_SharedConsole* console = KnobConsole();
    if (mInterface == nullptr || !mInterface->GetControlNumber(number) || console == nullptr)
        return false;
    console->mExtIntControlTypes[inEncoder].RequestValue(static_cast<EExtIntControlType>(number));
    return true;
}

Cmn_String GUI_RotaryPane::GetControlName(int32_t inNumber)
{
    switch (inNumber)
    {
    case -1:
        return "Right Offset";
    case 0:
        return "Gain";
    case 1:
    {
        DM_SharedConsole* console = KnobConsole();
        const DM_StripType selected =
            console != nullptr ? console->GetTargetedStrip() : DM_StripType();
        // The name of control 1 depends on the strip targeted now, not on the strip this knob
        // shows.
        const bool balance = selected.GetType() >= eStripType_Input_MicLine &&
                             selected.GetType() <= eStripType_Output_LCR &&
                             console->IsStereo(selected);
        return balance ? "Balance" : "Pan";
    }
    case 2:
        return "Width";
    case 28:
        return "Delay";
    case 29:
        return "HPF";
    case 119:
        return "Direct Out";
    default:
        break;
    }
    if (inNumber >= 4 && inNumber <= 27)
        return cEQNames[(inNumber - 4) % 12];
    // Number 41 gives index 11, "Exp/Gate Ratio".
    if (inNumber >= cFirstCompressor && inNumber < cFirstGate + 8)
        return cDynamicsNames[inNumber - cFirstCompressor];
    DM_SharedConsole* console = KnobConsole();
    const int32_t send = inNumber - cFirstAuxSend;
    if (send >= 0 && send < cAuxSends && console != nullptr)
    {
        // In a stereo pair the second send acts as the pan: number 49 is send 3 and is named "Pan
        // " and the name of bus 2.
        if (IsAuxPairStereo(*console, send / 2) && send % 2 == 1)
            return Cmn_String("Pan ") + AuxBusName(*console, send - 1);
        return AuxBusName(*console, send);
    }
    const int32_t pair = inNumber - cFirstAuxPan;
    if (pair >= 0 && pair < cAuxPans && console != nullptr)
    {
        // Pan number 71 is pair 1: "Pan " and the name of bus 2 when stereo, else the name of bus
        // 3.
        if (IsAuxPairStereo(*console, pair))
            return Cmn_String("Pan ") + AuxBusName(*console, 2 * pair);
        return AuxBusName(*console, 2 * pair + 1);
    }
    // Reached by numbers without a name, and by aux numbers while there is no console to name the
    // bus.
    return " ";
}

int32_t GUI_RotaryPane::GetRingMode()
{
    return mInterface != nullptr ? mInterface->GetRingMode() : 0;
}

int32_t GUI_RotaryPane::GetPosition()
{
    return mInterface != nullptr ? mInterface->GetPosition() : 0;
}

void GUI_RotaryPane::SetPosition(int32_t inPosition)
{
    if (mInterface != nullptr)
        mInterface->SetPosition(inPosition);
}

void GUI_RotaryPane::ResetToDefault()
{
    if (mInterface != nullptr)
        mInterface->ResetToDefault();
}

Cmn_String GUI_RotaryPane::GetDefaultText()
{
    return mInterface != nullptr ? mInterface->GetDefaultText() : Cmn_String();
}

bool GUI_RotaryPane::IsAlternate()
{
    return mInterface != nullptr && mInterface->IsAlternate();
}

// A pane without an interface counts as enabled, so it still takes presses and drags, but its
// moves and resets go nowhere.
bool GUI_RotaryPane::IsEnabled()
{
    return mInterface == nullptr || mInterface->IsEnabled();
}

Cmn_String GUI_RotaryPane::GetResetTitle()
{
    return mInterface != nullptr ? mInterface->GetResetTitle() : Cmn_String("Reset to ");
}

// Without an interface the footer keeps what it shows.
void GUI_RotaryPane::ShowValueInFooter()
{
    if (mInterface != nullptr)
        GUI_Shell::Get().SetFooterMessage(cValueFooterPriority, mInterface->GetValueText(), -1);
}

GUI_RotaryPropertyPane::GUI_RotaryPropertyPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, int32_t inBitmapID,
                                               uint16_t inRingPositions,
                                               GUI_RotaryControlInterface* inInterface,
                                               GUI_Pane* inPartner, bool inAlternateKnob)
    : GUI_RotaryPane(inOwner, inParent, inPosition, inBitmapID, inRingPositions, inInterface,
                     inAlternateKnob),
      mPartner(inPartner)
{
}

// The partner's hover goes through the GUI_Pane version by name, past its own override. Two knobs
// that are each other's partner would otherwise call one another without end.
void GUI_RotaryPropertyPane::OnMouseEnter()
{
    if (mPartner != nullptr)
        mPartner->GUI_Pane::OnMouseEnter();
    GUI_RotaryPane::OnMouseEnter();
}

// Must mirror OnMouseEnter, so that the partner's hover ends together with this knob's.
void GUI_RotaryPropertyPane::OnMouseLeave()
{
    if (mPartner != nullptr)
        mPartner->GUI_Pane::OnMouseLeave();
    GUI_RotaryPane::OnMouseLeave();
}
