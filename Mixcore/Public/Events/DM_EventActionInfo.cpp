/*
 * Packs a console event's action into one 32-bit word and takes it apart again. The action type in
 * the top six bits decides how the lower bits are read, because fields of different types share
 * bits. The InitAs methods build the whole word anew, the Has methods tell which fields the type
 * owns, and the getters ask them before they decode. IsValid checks the modes and fields against
 * the type, and SetChecked can apply it to a ready word. The text and availability methods read
 * the same word, the latter together with the surface that DM_EventWordConsole reports.
 */
#include "Mixcore/Public/Events/DM_EventActionInfo.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Events/DM_EventWordConsole.h"

namespace
{
// Some fields overlap: the strip (bits 14-25) covers the index (16-25) and the link type (24-25),
// and the device (7-9) covers the LED bits (8-9). A word can hold just one of the fields that
// share bits, so a new field must keep clear of the others that its own type uses.
constexpr int kActionTypeShift = 26;
constexpr int kSwitchModeShift = 12;
constexpr int kResetModeShift = 10;
constexpr int kActionIndexShift = 16;
constexpr int kActionStripShift = 14;
constexpr int kLinkTypeShift = 24;
constexpr int kLEDShift = 8;
constexpr int kActionDeviceShift = 7;
constexpr uint32_t kActionStripMask = 0xFFF;
constexpr uint32_t kActionIndexMask = 0x3FF;

// IsValid compares the 0-based index with this as an exclusive bound (0-7), while GetAvailability
// passes it on as the largest 1-based number.
constexpr int32_t kMaxFunctionSwitches = 8;
constexpr uint32_t kCapabilitySidecarRows = 1u << 8;

// The modes are cut to two bits so that a value out of range cannot spill into the next field: a
// reset mode of 4 would otherwise set the lowest switch mode bit. For Talkback (8) with toggle (3)
// and latch (2) the parts are 0x20000000, 0x3000 and 0x800, together 0x20003800.
uint32_t ActionBits(EEventActionType inAction, int32_t inSwitchMode, int32_t inResetMode)
{
    return static_cast<uint32_t>(inAction) << kActionTypeShift |
           (static_cast<uint32_t>(inSwitchMode) & 3) << kSwitchModeShift |
           (static_cast<uint32_t>(inResetMode) & 3) << kResetModeShift;
}

// The switch types whose reset is latched or runs while the event is active.
bool IsLatchOrWhileActiveSwitch(EEventActionType inAction)
{
    // IsValid settles the types listed here before its own switch: they need a switch mode, and
    // neither pulse nor a missing reset is accepted.
    switch (inAction)
    {
    case eEventActionType_Talkback:
    case eEventActionType_MuteAllStageOutputs:
    case eEventActionType_TopRowFlipToFaders:
    case eEventActionType_BottomRowFlipToFaders:
    case eEventActionType_PreviewMode:
    case eEventActionType_VariableGroupsMode:
    case eEventActionType_CueOnMainsFader:
        return true;
    default:
        return false;
    }
}

// The edit and propagate modes: their only reset is the latch.
bool IsLatchOnlySwitch(EEventActionType inAction)
{
    // GetResetModeText asks this as well as IsValid, so a type added here also loses the word
    // "Latch" in its text.
    return inAction == eEventActionType_AbsoluteEditMode ||
           inAction == eEventActionType_RelativeEditMode ||
           inAction == eEventActionType_PropagateMode;
}

bool IsLatchOrWhileActive(int32_t inResetMode)
{
    return inResetMode == eEventResetMode_Latch || inResetMode == eEventResetMode_WhileActive;
}

// The type text of the action types without fields.
const char* PlainActionName(EEventActionType inAction)
{
    // GetTypeName takes nullptr as the sign to build the text from the fields. A new action
    // without fields needs a case here, or it would end in the default branch there and read as a
    // user switch.
    switch (inAction)
    {
    case eEventActionType_None:
        return "None";
    case eEventActionType_RecallNextSnapshot:
        return "Recall Next Snapshot";
    case eEventActionType_RecallPreviousSnapshot:
        return "Recall Previous Snapshot";
    case eEventActionType_TargetNextChannel:
        return "Target Next Channel";
    case eEventActionType_TargetPreviousChannel:
        return "Target Previous Channel";
    case eEventActionType_ClearSolos:
        return "Clear Solos";
    case eEventActionType_FlashConsoleLights:
        return "Flash Console Lights";
    case eEventActionType_Talkback:
        return "Talkback";
    case eEventActionType_MuteAllStageOutputs:
        return "Mute All Stage Outputs";
    case eEventActionType_TopRowFlipToFaders:
        return "Top Row Flip to Faders";
    case eEventActionType_BottomRowFlipToFaders:
        return "Bottom Row Flip to Faders";
    case eEventActionType_RecallSelectedSnapshot:
        return "Recall Selected Snapshot";
    case eEventActionType_CancelOperation:
        return "Cancel Operation";
    case eEventActionType_StoreToSelectedSnapshot:
        return "Store to Selected Snapshot";
    case eEventActionType_AbsoluteEditMode:
        return "Absolute Edit Mode";
    case eEventActionType_RelativeEditMode:
        return "Relative Edit Mode";
    case eEventActionType_PreviewMode:
        return "Preview Mode";
    case eEventActionType_CopySelectedChannel:
        return "Copy Selected Channel";
    case eEventActionType_PasteToSelectedChannels:
        return "Paste to Selected Channel(s)";
    case eEventActionType_VariableGroupsMode:
        return "Variable Groups Mode";
    case eEventActionType_PropagateMode:
        return "Propagate Mode";
    case eEventActionType_InputSafeSwitchMode:
        return "Input Safe Switch Mode";
    case eEventActionType_TapTempo:
        return "Tap Tempo";
    case eEventActionType_CueOnMainsFader:
        return "Cue on Mains Fader";
    default:
        return nullptr;
    }
}

// Type 1 has the sidecar rows. On another surface the capability bit decides between "not on this
// surface" and "unavailable", so the surface type has to be tested first.
EEventAvailability SidecarAvailability(const DM_EventWordConsole::Surface& inSurface)
{
    if (inSurface.mSurface.mCSType == 1)
        return eEventAvailability_Available;
    if ((inSurface.mCapabilities & kCapabilitySidecarRows) != 0)
        return eEventAvailability_NotOnThisSurface;
    return eEventAvailability_Unavailable;
}
} // namespace

// For actions without modes: both stay 0, as IsValid demands of them. None gives 1 << 26 =
// 0x04000000, which is the default word.
void DM_EventActionInfo::InitAsType(EEventActionType inAction)
{
    mWord = ActionBits(inAction, 0, 0);
}

// For actions that have modes but no further field. Neither the type nor the modes are checked
// here; whether they suit each other is for IsValid to say.
void DM_EventActionInfo::InitAsSwitchAction(EEventActionType inAction, int32_t inSwitchMode,
                                            int32_t inResetMode)
{
    mWord = ActionBits(inAction, inSwitchMode, inResetMode);
}

void DM_EventActionInfo::InitAsRecallSnapshot(EEventActionType inAction, int32_t inIndex)
{
    // The result of the check is not used to turn back: the word takes the type that was passed
    // in. The same holds for the other InitAs methods with this check.
    Cmn_VERIFY(inAction == eEventActionType_RecallSnapshot);
    // Snapshot 1 is index 0 and snapshot 999 is index 998 (0x3E6), which gives 0x43E60000. An
    // index of -1 is masked to 1023, which IsValid refuses.
    mWord = ActionBits(inAction, 0, 0) | (static_cast<uint32_t>(inIndex) & kActionIndexMask)
                                             << kActionIndexShift;
}

void DM_EventActionInfo::InitAsMuteGroup(EEventActionType inAction, int32_t inIndex,
                                         int32_t inSwitchMode, int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_MuteGroup);
    // Mute group 3, on and latched, has index 2: 0x28000000 | 0x20000 | 0x1000 | 0x800 =
    // 0x28021800, and GetText answers "Mute Group 3, On, Latch".
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inIndex) & kActionIndexMask) << kActionIndexShift;
}

void DM_EventActionInfo::InitAsMuteChannel(EEventActionType inAction, DM_StripType inStrip,
                                           int32_t inSwitchMode, int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_MuteChannel);
    // Only the low 12 bits of the strip value are kept, the form that GetStripType gives to
    // SetFrom12Bits. Higher bits would run into the action type at bit 26.
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inStrip.mValue) & kActionStripMask) << kActionStripShift;
}

void DM_EventActionInfo::InitAsLinkMainAndSidecars(EEventActionType inAction, int32_t inLinkType,
                                                   int32_t inSwitchMode, int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_LinkMainAndSidecars);
    // The two bits can also hold 3, which names no link: IsValid refuses it and GetTypeName leaves
    // the brackets empty.
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inLinkType) & 3) << kLinkTypeShift;
}

void DM_EventActionInfo::InitAsFunctionSwitch(EEventActionType inAction, int32_t inIndex,
                                              int32_t inLEDBehavior, int32_t inSwitchMode,
                                              int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_FunctionSwitch);
    // The LED bits lie right below the reset mode, so they are masked too. Function switch 4 with
    // a flashing LED adds 0x30000 for index 3 and 0x100 for the LED.
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inIndex) & kActionIndexMask) << kActionIndexShift |
            (static_cast<uint32_t>(inLEDBehavior) & 3) << kLEDShift;
}

void DM_EventActionInfo::InitAsUserButton(EEventActionType inAction, int32_t inLEDBehavior,
                                          int32_t inSwitchMode, int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_UserButton);
    // The index bits stay 0 and mean nothing for a user button, since HasIndex is false for it.
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inLEDBehavior) & 3) << kLEDShift;
}

void DM_EventActionInfo::InitAsGPO(EEventActionType inAction, int32_t inIndex, int32_t inDeviceID,
                                   int32_t inSwitchMode, int32_t inResetMode)
{
    Cmn_VERIFY(inAction == eEventActionType_GPO);
    // Output 8 on device 6 adds 0x70000 for index 7 and 0x300 for the device. The device runs over
    // the LED bits, so an output cannot carry an LED behaviour as well.
    mWord = ActionBits(inAction, inSwitchMode, inResetMode) |
            (static_cast<uint32_t>(inIndex) & kActionIndexMask) << kActionIndexShift |
            (static_cast<uint32_t>(inDeviceID) & 7) << kActionDeviceShift;
}

// GetIndex relies on this list: a type with an index that is left out here reads as index 0 after
// a report.
bool DM_EventActionInfo::HasIndex() const
{
    const EEventActionType type = GetActionType();
    return type == eEventActionType_MuteGroup || type == eEventActionType_GPO ||
           type == eEventActionType_RecallSnapshot || type == eEventActionType_FunctionSwitch;
}

bool DM_EventActionInfo::HasDeviceID() const
{
    return GetActionType() == eEventActionType_GPO;
}

bool DM_EventActionInfo::HasStripType() const
{
    return GetActionType() == eEventActionType_MuteChannel;
}

bool DM_EventActionInfo::HasLinkType() const
{
    return GetActionType() == eEventActionType_LinkMainAndSidecars;
}

bool DM_EventActionInfo::HasSwitchLEDBehavior() const
{
    const EEventActionType type = GetActionType();
    return type == eEventActionType_FunctionSwitch || type == eEventActionType_UserButton;
}

int32_t DM_EventActionInfo::GetIndex() const
{
    // In other actions these bits belong to a strip or a link type, hence the test before
    // decoding. The 0 after a failed test is also a real index, so it cannot serve callers as an
    // error mark.
    if (!Cmn_VERIFY(HasIndex()))
        return 0;
    return static_cast<int32_t>((mWord >> kActionIndexShift) & kActionIndexMask);
}

int32_t DM_EventActionInfo::GetDeviceID() const
{
    if (!Cmn_VERIFY(HasDeviceID()))
        return 0;
    return static_cast<int32_t>((mWord >> kActionDeviceShift) & 7);
}

DM_StripType DM_EventActionInfo::GetStripType() const
{
    // The check does not end the method, so the strip bits are decoded for other types too.
    // Whether the 12 bits name a strip is tested in IsValid, not here.
    Cmn_VERIFY(HasStripType());
    DM_StripType strip;
    strip.SetFrom12Bits(static_cast<uint16_t>((mWord >> kActionStripShift) & kActionStripMask));
    return strip;
}

void DM_EventActionInfo::SetStripType(DM_StripType inStrip)
{
    if (!Cmn_VERIFY(HasStripType()))
        return;
    // Clears bits 14-25 (mask 0x03FFC000) before the new strip goes in; a plain OR would mix the
    // old and new values. The type and both modes are kept.
    mWord = (mWord & ~(kActionStripMask << kActionStripShift)) |
            (static_cast<uint32_t>(inStrip.mValue) & kActionStripMask) << kActionStripShift;
}

int32_t DM_EventActionInfo::GetLinkType() const
{
    if (!Cmn_VERIFY(HasLinkType()))
        return 0;
    return static_cast<int32_t>((mWord >> kLinkTypeShift) & 3);
}

int32_t DM_EventActionInfo::GetSwitchLEDBehavior() const
{
    if (!Cmn_VERIFY(HasSwitchLEDBehavior()))
        return 0;
    return static_cast<int32_t>((mWord >> kLEDShift) & 3);
}

bool DM_EventActionInfo::IsValid() const
{
    const EEventActionType type = GetActionType();
    // Type 0 is a word below 0x04000000, which no InitAs method builds from a named type.
    if (type < eEventActionType_First)
        return false;
    const int32_t s = GetSwitchMode();
    const int32_t r = GetResetMode();
    // Reads raw bits without asking the type. Index and LED are fetched below before the type is
    // known to own them, and the getters would report that; the values count only in the cases
    // that use them.
    const auto field = [this](int inShift, uint32_t inMask)
    {
        return static_cast<int32_t>((mWord >> inShift) & inMask);
    };
    const int32_t index = field(kActionIndexShift, kActionIndexMask);
    const int32_t led = field(kLEDShift, 3);
    // Both groups are decided before the switch, so a case for one of their types further down
    // would not be reached.
    if (IsLatchOrWhileActiveSwitch(type))
        return s != 0 && IsLatchOrWhileActive(r);
    if (IsLatchOnlySwitch(type))
        return s != 0 && r == eEventResetMode_Latch;
    switch (type)
    {
    case eEventActionType_MuteGroup:
        return s != 0 && IsLatchOrWhileActive(r) && index < 8;
    case eEventActionType_GPO:
        // The only action here that accepts a pulse. Device 7 fits into the three bits but is
        // refused.
        return s != 0 && r != 0 && index <= 7 && field(kActionDeviceShift, 7) < 7;
    case eEventActionType_RecallSnapshot:
        // Index 998 is snapshot 999, the last one. A recall happens once and has nothing to reset,
        // so both modes must be 0.
        return s == 0 && r == 0 && index < 999;
    case eEventActionType_LinkMainAndSidecars:
        return s != 0 && IsLatchOrWhileActive(r) && field(kLinkTypeShift, 3) <= 2;
    case eEventActionType_MuteChannel:
    {
        DM_StripType strip;
        // The order matters: SetFrom12Bits fills the strip, and IsNone is asked only once that has
        // worked.
        return s != 0 && IsLatchOrWhileActive(r) &&
               strip.SetFrom12Bits(
                   static_cast<uint16_t>(field(kActionStripShift, kActionStripMask))) &&
               !strip.IsNone();
    }
    case eEventActionType_FunctionSwitch:
        // LED values 0 and 3 fit into the field but are neither flash (1) nor light (2).
        return s != 0 && IsLatchOrWhileActive(r) && (led == 1 || led == 2) &&
               index < kMaxFunctionSwitches;
    case eEventActionType_UserButton:
        return s != 0 && IsLatchOrWhileActive(r) && (led == 1 || led == 2);
    default:
        // Actions such as Clear Solos carry no modes: with switch mode on, the word is refused.
        return s == 0 && r == 0;
    }
}

void DM_EventActionInfo::SetChecked(uint32_t inWord, bool inCheck)
{
    // IsValid reads mWord, so the word has to be stored before it can be checked. Without inCheck
    // it stays even if it is invalid.
    mWord = inWord;
    if (inCheck && !Cmn_VERIFY(IsValid()))
        mWord = cDefaultWord;
}

Cmn_String DM_EventActionInfo::GetTypeName() const
{
    const EEventActionType type = GetActionType();
    // Six bits can hold 0-63 while the named types are 1-31; for the rest the text is empty.
    if (type < eEventActionType_First || type > eEventActionType_Last)
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    if (const char* plain = PlainActionName(type))
        return Cmn_String(plain);
    Cmn_String text;
    switch (type)
    {
    case eEventActionType_MuteGroup:
        return text.Printf("Mute Group %d", GetIndex() + 1);
    case eEventActionType_GPO:
        // The name lookup takes the 0-based index, while the number shown to the user starts at 1:
        // index 0 reads "(GPI Output 1)".
        text = DM_EventWordConsole::GPIOutputName(GetIndex());
        return text.AppendPrintf(" (GPI Output %d)", GetIndex() + 1);
    case eEventActionType_RecallSnapshot:
        // The stored index is one less than the snapshot number, so 41 is shown as snapshot 42.
        return DM_EventWordConsole::RecallSnapshotText(GetIndex() + 1);
    case eEventActionType_LinkMainAndSidecars:
    {
        static const char* const kLinkNames[] = {"Faders", "Encoders", "Both"};
        const int32_t link = GetLinkType();
        text = "Link Main and Sidecars(";
        text += link <= 2 ? kLinkNames[link] : "";
        text += ")";
        return text;
    }
    case eEventActionType_MuteChannel:
        text = "Mute ";
        text += DM_EventWordConsole::StripName(GetStripType(), true);
        return text;
    case eEventActionType_FunctionSwitch:
        return text.Printf("%s Function Switch %d", GetSwitchLEDBehavior() == 1 ? "Flash" : "Light",
                           GetIndex() + 1);
    default: // the user button
        return Cmn_String(GetSwitchLEDBehavior() == 1 ? "Flash User Switch" : "Light User Switch");
    }
}

Cmn_String DM_EventActionInfo::GetSwitchModeText() const
{
    // For a GPI output, on and off are worded as the state of a contact.
    const bool gpo = GetActionType() == eEventActionType_GPO;
    switch (GetSwitchMode())
    {
    case eEventSwitchMode_On:
        return Cmn_String(gpo ? "Closed" : "On");
    case eEventSwitchMode_Off:
        return Cmn_String(gpo ? "Open" : "Off");
    case eEventSwitchMode_Toggle:
        return Cmn_String("Toggle");
    default:
        return Cmn_String();
    }
}

Cmn_String DM_EventActionInfo::GetResetModeText() const
{
    switch (GetResetMode())
    {
    case eEventResetMode_Pulse:
        return Cmn_String("Pulse");
    case eEventResetMode_Latch:
        // The latch is the only reset of these: it goes without saying.
        return IsLatchOnlySwitch(GetActionType()) ? Cmn_String() : Cmn_String("Latch");
    case eEventResetMode_WhileActive:
        return Cmn_String("While Active");
    default:
        return Cmn_String();
    }
}

Cmn_String DM_EventActionInfo::GetText() const
{
    // 0x04000000 is the smallest word with type 1, so this catches type 0 before a name is looked
    // up.
    if (mWord < cDefaultWord)
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    Cmn_String text = GetTypeName();
    // Empty texts are skipped so that no stray comma appears: Propagate Mode with on and latch
    // reads "Propagate Mode, On". The list keeps both strings alive for the whole loop.
    for (const Cmn_String& mode : {GetSwitchModeText(), GetResetModeText()})
        if (!mode.IsEmpty())
        {
            text += ", ";
            text += mode;
        }
    return text;
}

// Judges this very action by its output, switch or strip; the other types are judged by type
// alone.
EEventAvailability DM_EventActionInfo::GetAvailability() const
{
    const EEventActionType type = GetActionType();
    const DM_EventWordConsole::Surface surface = DM_EventWordConsole::GetSurface();
    switch (type)
    {
    case eEventActionType_GPO:
        // 0-based: the counted rule's numbers are 1-based.
        return DM_EventWordConsole::CountedAvailability(
            GetIndex() + 1, surface.mSurface.GetGPOCount(),
            DM_FOHCS::MaxGPICount(surface.mSurface.mCSType));
    case eEventActionType_FunctionSwitch:
        return DM_EventWordConsole::CountedAvailability(
            GetIndex() + 1, surface.mSurface.GetFunctionButtonCount(), kMaxFunctionSwitches);
    case eEventActionType_MuteChannel:
        return DM_EventWordConsole::IsStripAvailable(GetStripType())
                   ? eEventAvailability_Available
                   : eEventAvailability_Unavailable;
    default:
        return GetTypeAvailability(type);
    }
}

// Answers for a type before an index or strip is chosen. One output or one function switch is
// enough, and Mute Channel counts as available because there is no strip to ask about yet.
EEventAvailability DM_EventActionInfo::GetTypeAvailability(EEventActionType inAction)
{
    const DM_EventWordConsole::Surface surface = DM_EventWordConsole::GetSurface();
    switch (inAction)
    {
    case eEventActionType_TopRowFlipToFaders:
    case eEventActionType_LinkMainAndSidecars:
        return SidecarAvailability(surface);
    case eEventActionType_GPO:
        return surface.mSurface.GetGPOCount() > 0 ? eEventAvailability_Available
                                                  : eEventAvailability_NotOnThisSurface;
    case eEventActionType_FunctionSwitch:
        return surface.mSurface.GetFunctionButtonCount() > 0 ? eEventAvailability_Available
                                                             : eEventAvailability_NotOnThisSurface;
    case eEventActionType_VariableGroupsMode:
        return DM_EventWordConsole::VariableGroupsAvailability(surface);
    case eEventActionType_UserButton:
        return DM_EventWordConsole::UserSwitchAvailability(surface);
    default:
        return eEventAvailability_Available;
    }
}
