/*
 * Stores what sets off a console event as one 32-bit word, with the trigger type in the top five
 * bits and a layout below it that depends on the type. The InitAs methods build a word from its
 * fields, while SetChecked takes a ready word and can fall back to the default if IsValid refuses
 * it. The getters decode the fields, and the text and availability methods are built on them. What
 * the surface offers comes from DM_EventWordConsole, with CountsOf supplying the numbers for
 * switches, inputs and footswitches.
 */
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Events/DM_EventWordConsole.h"

namespace
{
// The condition takes bits 23-26. The fader strip (15-26) and the snapshot number (17-26) run over
// those bits, so such words have no condition of their own. The mute strip (11-22), the index
// (19-22) and the device (16-18) end below it and can go with a condition.
constexpr int kTriggerTypeShift = 27;
constexpr int kConditionShift = 23;
constexpr int kFaderStripShift = 15;
constexpr int kFaderLevelShift = 3;
constexpr int kMuteStripShift = 11;
constexpr int kTriggerIndexShift = 19;
constexpr int kTriggerDeviceShift = 16;
constexpr int kSnapshotShift = 17;
constexpr uint32_t kTriggerStripMask = 0xFFF;
// Levels are tenths of a dB and can be negative, so they are stored with this added: -144.0 dB
// becomes 0, 0.0 dB becomes 1440 and +12.5 dB becomes 1565.
constexpr int32_t kLevelOffset = 1440;

// Trigger indices start at 1, so these are inclusive bounds, unlike the bound for function
// switches in the action word.
constexpr int32_t kMaxFunctionButtons = 8;
constexpr int32_t kMaxFootswitches = 2;

uint32_t TriggerTypeBits(EEventTriggerType inType)
{
    return static_cast<uint32_t>(inType) << kTriggerTypeShift;
}

// Nothing is masked here, so the condition must be 0-15 to stay below the type at bit 27.
uint32_t ConditionBits(int32_t inCondition)
{
    return static_cast<uint32_t>(inCondition) << kConditionShift;
}

// 1 is the first state (on, pressed, closed) and 2 the second (off, released, open), as
// GetConditionText words them.
bool IsOnOrOff(int32_t inCondition)
{
    return inCondition == 1 || inCondition == 2;
}

// The strip that a 12-bit field names; None after a report when it names none.
DM_StripType TriggerStripFrom12Bits(uint32_t inData)
{
    DM_StripType stripType;
    // Callers only shift the field down to bit 0; the bits above it, such as the trigger type, are
    // removed here.
    const uint16_t data = static_cast<uint16_t>(inData & kTriggerStripMask);
    if (!stripType.SetFrom12Bits(data))
        Cmn_Assert::FailedVerify("stripType.SetFrom12Bits( data )", __FILE__, __LINE__);
    return stripType;
}

// Used by IsValid, where a strip that cannot be decoded is an answer and not a failure, so nothing
// is reported. A strip that decodes to none is refused as well.
bool IsUsableTriggerStrip(uint32_t inBits)
{
    DM_StripType strip;
    return strip.SetFrom12Bits(static_cast<uint16_t>(inBits & kTriggerStripMask)) &&
           !strip.IsNone();
}

// The surface's count and the largest count of a counted kind.
bool CountsOf(EEventTriggerType inType, const DM_EventWordConsole::Surface& inSurface,
              int32_t& outCount, int32_t& outMaximum)
{
    // For other types the outputs are left untouched, so callers set them to 0 first and read them
    // only after true.
    switch (inType)
    {
    case eEventTriggerType_FunctionBtn:
        outCount = inSurface.mSurface.GetFunctionButtonCount();
        outMaximum = kMaxFunctionButtons;
        return true;
    case eEventTriggerType_GPI:
        outCount = inSurface.mSurface.GetGPICount();
        // This maximum depends on the surface type, while the other two are fixed.
        outMaximum = DM_FOHCS::MaxGPICount(inSurface.mSurface.mCSType);
        return true;
    case eEventTriggerType_Footswitch:
        outCount = inSurface.mSurface.GetFootSwitchCount();
        outMaximum = kMaxFootswitches;
        return true;
    default:
        return false;
    }
}

// "+12.5", "-0.5", "0.0"; "-inf" at the bottom of the range.
Cmn_String LevelText(int32_t inLevel)
{
    // Tested before the number is formatted, or the bottom of the range would be shown as an
    // ordinary level.
    if (inLevel == cEventFaderLevelMinusInfinity)
        return Cmn_String("-inf");
    Cmn_String text;
    // The sign is written on its own because -5 / 10 is 0 in integer division and would lose the
    // minus: level -5 has magnitude 5 and becomes "-", 0 and 5, thus "-0.5".
    const int32_t magnitude = inLevel < 0 ? -inLevel : inLevel;
    text.Printf("%s%d.%d", inLevel > 0 ? "+" : (inLevel < 0 ? "-" : ""), magnitude / 10,
                magnitude % 10);
    return text;
}
} // namespace

void DM_EventTriggerInfo::InitAsStartUpOrPluginsReady(EEventTriggerType inType)
{
    Cmn_VERIFY(inType == eEventTriggerType_StartUp || inType == eEventTriggerType_PluginsReady);
    // The condition stays 0; IsValid refuses these two types with any other.
    mWord = TriggerTypeBits(inType);
}

void DM_EventTriggerInfo::InitAsType(EEventTriggerType inType, int32_t inCondition)
{
    // For triggers that have a condition and no further field. The type is not checked here.
    mWord = TriggerTypeBits(inType) | ConditionBits(inCondition);
}

void DM_EventTriggerInfo::InitAsMuteChannel(EEventTriggerType inType, DM_StripType inStrip,
                                            int32_t inCondition)
{
    Cmn_VERIFY(inType == eEventTriggerType_MuteChannel);
    // The strip ends at bit 22, right below the condition. The mask keeps higher bits of the strip
    // value from changing it.
    mWord = TriggerTypeBits(inType) | ConditionBits(inCondition) |
            (static_cast<uint32_t>(inStrip.mValue) & kTriggerStripMask) << kMuteStripShift;
}

void DM_EventTriggerInfo::InitAsFader(EEventTriggerType inType, DM_StripType inStrip,
                                      int32_t inLevel)
{
    Cmn_VERIFY(inType == eEventTriggerType_FaderAbove || inType == eEventTriggerType_FaderBelow);
    // No condition is stored, as the strip fills those bits. The offset is added before the mask,
    // so -10.0 dB (-100) becomes 1340 and adds 0x29E0. Levels from -1440 to 2655 come back
    // unchanged from GetFaderLevel.
    mWord = TriggerTypeBits(inType) |
            (static_cast<uint32_t>(inStrip.mValue) & kTriggerStripMask) << kFaderStripShift |
            (static_cast<uint32_t>(inLevel + kLevelOffset) & kTriggerStripMask) << kFaderLevelShift;
}

void DM_EventTriggerInfo::InitAsSwitch(EEventTriggerType inType, int32_t inIndex,
                                       int32_t inCondition)
{
    Cmn_VERIFY(inType == eEventTriggerType_FunctionBtn || inType == eEventTriggerType_Footswitch);
    // The index is the switch number itself, from 1. Function switch 3 pressed adds 0x800000 for
    // condition 1 and 0x180000 for index 3, and reads "Function Switch 3, Pressed".
    mWord = TriggerTypeBits(inType) | ConditionBits(inCondition) |
            (static_cast<uint32_t>(inIndex) & 0xF) << kTriggerIndexShift;
}

void DM_EventTriggerInfo::InitAsGPI(EEventTriggerType inType, int32_t inIndex, int32_t inDeviceID,
                                    int32_t inCondition)
{
    Cmn_VERIFY(inType == eEventTriggerType_GPI);
    // Input 5 on device 2, open (condition 2), adds 0x1000000, 0x280000 and 0x20000.
    mWord = TriggerTypeBits(inType) | ConditionBits(inCondition) |
            (static_cast<uint32_t>(inIndex) & 0xF) << kTriggerIndexShift |
            (static_cast<uint32_t>(inDeviceID) & 0x7) << kTriggerDeviceShift;
}

void DM_EventTriggerInfo::InitAsSoloAFL(EEventTriggerType inType, int32_t inSoloType,
                                        int32_t inCondition)
{
    Cmn_VERIFY(inType == eEventTriggerType_SoloAFL);
    // The solo type uses the bits that hold the index in other triggers, so GetSoloType reads it
    // and GetIndex refuses it.
    mWord = TriggerTypeBits(inType) | ConditionBits(inCondition) |
            (static_cast<uint32_t>(inSoloType) & 0xF) << kTriggerIndexShift;
}

void DM_EventTriggerInfo::InitAsRecallSnapshot(EEventTriggerType inType, int32_t inSnapshotNumber)
{
    Cmn_VERIFY(inType == eEventTriggerType_RecallSnapshot);
    // Stores the snapshot number itself, not the number less one as the action word does. From 64
    // on it reaches the condition bits: 64 << 17 is 0x800000, the same as condition 1.
    mWord = TriggerTypeBits(inType) | (static_cast<uint32_t>(inSnapshotNumber) & 0x3FF)
                                          << kSnapshotShift;
}

bool DM_EventTriggerInfo::IsFaderType() const
{
    const EEventTriggerType type = GetTriggerType();
    return type == eEventTriggerType_FaderAbove || type == eEventTriggerType_FaderBelow;
}

bool DM_EventTriggerInfo::IsChannelType() const
{
    return IsFaderType() || GetTriggerType() == eEventTriggerType_MuteChannel;
}

int32_t DM_EventTriggerInfo::GetCondition() const
{
    // In a fader word these bits are part of the strip, so the answer is 0. In a recall word they
    // are the upper four bits of the snapshot number, so callers must not take them for a
    // condition.
    return IsFaderType() ? 0 : static_cast<int32_t>(mWord >> kConditionShift) & 0xF;
}

DM_StripType DM_EventTriggerInfo::GetStripType() const
{
    Cmn_VERIFY(IsChannelType());
    // The strip sits at bit 15 in fader words and at bit 11 in mute words, so the type has to
    // choose the shift. A word of another type is reported and then read with the mute layout.
    return TriggerStripFrom12Bits(mWord >> (IsFaderType() ? kFaderStripShift : kMuteStripShift));
}

void DM_EventTriggerInfo::SetStripType(DM_StripType inStrip)
{
    if (!Cmn_VERIFY(IsChannelType()))
        return;
    const int shift = IsFaderType() ? kFaderStripShift : kMuteStripShift;
    // The old strip is cleared first, as an OR alone would mix both values. A fader's level or a
    // mute's condition is kept.
    mWord = (mWord & ~(kTriggerStripMask << shift)) |
            (static_cast<uint32_t>(inStrip.mValue) & kTriggerStripMask) << shift;
}

int32_t DM_EventTriggerInfo::GetFaderLevel() const
{
    Cmn_VERIFY(IsFaderType());
    // Undoes the offset after masking: a field of 0 gives -1440 and 1565 gives 125, which is +12.5
    // dB.
    return static_cast<int32_t>((mWord >> kFaderLevelShift) & kTriggerStripMask) - kLevelOffset;
}

int32_t DM_EventTriggerInfo::GetIndex() const
{
    const EEventTriggerType type = GetTriggerType();
    // The 0 returned after a report is not a valid index here, since the numbers start at 1.
    if (!Cmn_VERIFY(type == eEventTriggerType_FunctionBtn || type == eEventTriggerType_GPI ||
                    type == eEventTriggerType_Footswitch))
        return 0;
    return static_cast<int32_t>(mWord >> kTriggerIndexShift) & 0xF;
}

int32_t DM_EventTriggerInfo::GetDeviceID() const
{
    if (!Cmn_VERIFY(GetTriggerType() == eEventTriggerType_GPI))
        return 0;
    return static_cast<int32_t>(mWord >> kTriggerDeviceShift) & 0x7;
}

int32_t DM_EventTriggerInfo::GetSoloType() const
{
    if (!Cmn_VERIFY(GetTriggerType() == eEventTriggerType_SoloAFL))
        return 0;
    return static_cast<int32_t>(mWord >> kTriggerIndexShift) & 0xF;
}

int32_t DM_EventTriggerInfo::GetSnapshotNumber() const
{
    if (!Cmn_VERIFY(GetTriggerType() == eEventTriggerType_RecallSnapshot))
        return 0;
    return static_cast<int32_t>(mWord >> kSnapshotShift) & 0x3FF;
}

bool DM_EventTriggerInfo::IsValid() const
{
    const EEventTriggerType type = GetTriggerType();
    if (type < eEventTriggerType_First || type > eEventTriggerType_Last)
        return false;
    const int32_t condition = GetCondition();
    // The getters are not used for the fields: a word of another kind is no failure here.
    const auto field = [this](int inShift, uint32_t inMask)
    {
        return static_cast<int32_t>((mWord >> inShift) & inMask);
    };
    switch (type)
    {
    case eEventTriggerType_None:
    case eEventTriggerType_StartUp:
    case eEventTriggerType_PluginsReady:
        return condition == 0;
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
        // Only the strip is checked: every value of the 12-bit level field decodes to some level,
        // and there is no condition.
        return IsUsableTriggerStrip(mWord >> kFaderStripShift);
    case eEventTriggerType_MuteChannel:
        return IsOnOrOff(condition) && IsUsableTriggerStrip(mWord >> kMuteStripShift);
    case eEventTriggerType_SoloAFL:
    {
        const int32_t soloType = field(kTriggerIndexShift, 0xF);
        // The field can hold 0-15, but only 1-4 have a name in GetTypeName.
        return IsOnOrOff(condition) && soloType >= 1 && soloType <= 4;
    }
    case eEventTriggerType_FunctionBtn:
    {
        const int32_t index = field(kTriggerIndexShift, 0xF);
        return IsOnOrOff(condition) && index >= 1 && index <= kMaxFunctionButtons;
    }
    case eEventTriggerType_GPI:
    {
        // The device field has three bits: every device 0-7 fits.
        const int32_t index = field(kTriggerIndexShift, 0xF);
        // Index 0 is refused, since inputs are numbered from 1. The limit is fixed here and does
        // not depend on the surface; GetAvailability compares with the surface's count.
        return IsOnOrOff(condition) && index >= 1 && index <= 8;
    }
    case eEventTriggerType_Footswitch:
    {
        const int32_t index = field(kTriggerIndexShift, 0xF);
        return IsOnOrOff(condition) && index >= 1 && index <= kMaxFootswitches;
    }
    case eEventTriggerType_RecallSnapshot:
    {
        const int32_t number = field(kSnapshotShift, 0x3FF);
        // Ten bits reach 1023, so the upper limit is needed. The condition is not tested, because
        // its bits belong to the number.
        return number >= 1 && number <= 999;
    }
    default:
        // The remaining types are plain two-state triggers, which need condition 1 or 2.
        return IsOnOrOff(condition);
    }
}

void DM_EventTriggerInfo::SetChecked(uint32_t inWord, bool inCheck)
{
    // The word goes in first because IsValid looks at the member.
    mWord = inWord;
    if (inCheck && !Cmn_VERIFY(IsValid()))
        mWord = cDefaultWord;
}

Cmn_String DM_EventTriggerInfo::GetTypeName() const
{
    const EEventTriggerType type = GetTriggerType();
    Cmn_String text;
    switch (type)
    {
    case eEventTriggerType_None:
        return Cmn_String("None");
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
    case eEventTriggerType_MuteChannel:
        // The strip name comes first, then the kind of trigger; GetText adds the level or the
        // condition after it.
        text = DM_EventWordConsole::StripName(GetStripType(), false);
        text += ", ";
        text += type == eEventTriggerType_FaderAbove   ? "Fader Above"
                : type == eEventTriggerType_FaderBelow ? "Fader Below"
                                                       : "Mute Channel";
        return text;
    case eEventTriggerType_SoloAFL:
    {
        static const char* const kSoloNames[] = {"Any Solo", "Input Solo", "Output Solo",
                                                 "VCA Solo"};
        const int32_t soloType = GetSoloType();
        // The solo type starts at 1 and the table at 0, so type 2 gives entry 1, "Input Solo". The
        // range test keeps 0 and 5-15 from reading outside the table.
        return soloType >= 1 && soloType <= 4 ? Cmn_String(kSoloNames[soloType - 1]) : Cmn_String();
    }
    case eEventTriggerType_FunctionBtn:
        return text.Printf("Function Switch %d", GetIndex());
    case eEventTriggerType_GPI:
        // The name lookup is 0-based, while the stored index and the number shown start at 1.
        text = DM_EventWordConsole::GPIInputName(GetIndex() - 1);
        return text.AppendPrintf(" (GPI Input %d)", GetIndex());
    case eEventTriggerType_Footswitch:
        text = DM_EventWordConsole::FootswitchName(GetIndex() - 1);
        return text.AppendPrintf(" (Footswitch %d)", GetIndex());
    case eEventTriggerType_PreviewMode:
        return Cmn_String("Preview Mode");
    case eEventTriggerType_EditMode:
        return Cmn_String("Edit Mode");
    case eEventTriggerType_PropagateMode:
        return Cmn_String("Propagate Mode");
    case eEventTriggerType_Talkback:
        return Cmn_String("Talkback");
    case eEventTriggerType_FlipToFaders:
        return Cmn_String("Flip to Faders");
    case eEventTriggerType_ConfigMode:
        // The condition is already part of this name, so GetConditionText answers nothing for this
        // type.
        return Cmn_String(GetCondition() == 1 ? "Config Mode Active" : "Show Mode Active");
    case eEventTriggerType_StartUp:
        return Cmn_String("System Start");
    case eEventTriggerType_SoloInPlace:
        return Cmn_String("Solo In Place");
    case eEventTriggerType_RecallSnapshot:
        return DM_EventWordConsole::RecallSnapshotText(GetSnapshotNumber());
    case eEventTriggerType_PluginsReady:
        return Cmn_String("Plug-In Racks Ready");
    case eEventTriggerType_VariableGroupsMode:
        return Cmn_String("Variable Groups Mode");
    case eEventTriggerType_UserButton:
        return Cmn_String("User Switch");
    default:
        Cmn_VERIFY(false);
        return text;
    }
}

Cmn_String DM_EventTriggerInfo::GetConditionText() const
{
    const EEventTriggerType type = GetTriggerType();
    const int32_t condition = GetCondition();
    // The range test relies on the order of the enum: types before Mute Channel have no condition
    // text. Faders drop out anyway, as their condition is 0.
    if (!IsOnOrOff(condition) || type < eEventTriggerType_MuteChannel ||
        type > eEventTriggerType_Last)
        return Cmn_String();
    const bool first = condition == 1;
    switch (type)
    {
    // Recall Snapshot must stay in this group: numbers 64-127 read as condition 1 and 128-191 as
    // condition 2, and would otherwise gain ", On" or ", Off".
    case eEventTriggerType_ConfigMode:
    case eEventTriggerType_StartUp:
    case eEventTriggerType_RecallSnapshot:
    case eEventTriggerType_PluginsReady:
        return Cmn_String();
    case eEventTriggerType_FunctionBtn:
    case eEventTriggerType_UserButton:
        return Cmn_String(first ? "Pressed" : "Released");
    case eEventTriggerType_GPI:
    case eEventTriggerType_Footswitch:
        return Cmn_String(first ? "Closed" : "Open");
    default:
        return Cmn_String(first ? "On" : "Off");
    }
}

Cmn_String DM_EventTriggerInfo::GetText() const
{
    Cmn_String text = GetTypeName();
    // A fader shows its level in place of a condition, for example ", +12.5 dB" for level 125.
    if (IsFaderType())
    {
        text += ", ";
        text += LevelText(GetFaderLevel());
        text += " dB";
        return text;
    }
    const Cmn_String condition = GetConditionText();
    if (!condition.IsEmpty())
    {
        text += ", ";
        text += condition;
    }
    return text;
}

EEventAvailability DM_EventTriggerInfo::GetAvailability() const
{
    const EEventTriggerType type = GetTriggerType();
    const DM_EventWordConsole::Surface surface = DM_EventWordConsole::GetSurface();
    int32_t count = 0;
    int32_t maximum = 0;
    // The stored index is already 1-based and is passed as it is, while the action word has to add
    // 1. GetIndex is asked only for the three types that CountsOf accepts, so it does not report
    // here.
    if (CountsOf(type, surface, count, maximum))
        return DM_EventWordConsole::CountedAvailability(GetIndex(), count, maximum);
    switch (type)
    {
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
    case eEventTriggerType_MuteChannel:
        return DM_EventWordConsole::IsStripAvailable(GetStripType())
                   ? eEventAvailability_Available
                   : eEventAvailability_Unavailable;
    default:
        return GetTypeAvailability(type);
    }
}

EEventAvailability DM_EventTriggerInfo::GetTypeAvailability(EEventTriggerType inType)
{
    const DM_EventWordConsole::Surface surface = DM_EventWordConsole::GetSurface();
    int32_t count = 0;
    int32_t maximum = 0;
    // No index is known here, so one switch or input is enough. With none, a maximum above 0 means
    // "not on this surface". The maxima of function switches and footswitches are fixed at 8 and
    // 2, so only GPI can come out as unavailable.
    if (CountsOf(inType, surface, count, maximum))
        return count > 0     ? eEventAvailability_Available
               : maximum > 0 ? eEventAvailability_NotOnThisSurface
                             : eEventAvailability_Unavailable;
    switch (inType)
    {
    case eEventTriggerType_VariableGroupsMode:
        return DM_EventWordConsole::VariableGroupsAvailability(surface);
    case eEventTriggerType_UserButton:
        return DM_EventWordConsole::UserSwitchAvailability(surface);
    default:
        // Fader and mute triggers end here as available, since their strip is judged only in
        // GetAvailability.
        return eEventAvailability_Available;
    }
}
