// One physical input or output of the console: a stage rack channel, a front-of-house input or
// output, a front-of-house connector (talkback, monitor, 2-track) or an option-card channel. Strips
// take their inputs from these, output assignments are keyed by them, and show files store them in
// their 12-bit form beside a direction.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum EPatchBayType : int32_t
{
    ePatchBayType_None = 0,
    ePatchBayType_Stage1 = 1,
    ePatchBayType_Stage2 = 2,
    ePatchBayType_FOH = 3, // 16 analog, then 8 AES
    ePatchBayType_FOHMisc = 4,
    ePatchBayType_Assignables = 5, // option-card channels
};

enum EStageIOCard : int32_t
{
    eStageIOCard_None = 0,
    eStageIOCard_AnalogInput = 1,
    eStageIOCard_AnalogOutput = 2,
    eStageIOCard_DigitalInput = 3,
    eStageIOCard_DigitalOutput = 4,
    eStageIOCard_ANetOutput = 5,
    eStageIOCard_ANetOutput2 = 6,
    eStageIOCard_AnalogInput16 = 7,
    eStageIOCard_AnalogOutput16 = 8,
    eStageIOCard_AnalogDigitalOutput16 = 9,
    eStageIOCard_Unknown = 10,
    eStageIOCard_ANetOutput16 = 11,
    eStageIOCard_Count = 12,
};

// The card families: the eight-channel cards (types 1 to 6) a stage rack's slots take, and the
// input cards (analog, digital, the 16-channel analog); every other known card is an output.
constexpr bool DM_IsEightChannelCardType(int32_t inType)
{
    return inType >= eStageIOCard_AnalogInput && inType <= eStageIOCard_ANetOutput2;
}
constexpr bool DM_IsInputCardType(int32_t inType)
{
    return inType == eStageIOCard_AnalogInput || inType == eStageIOCard_DigitalInput ||
           inType == eStageIOCard_AnalogInput16;
}
constexpr bool DM_IsOutputCardType(int32_t inType)
{
    return (inType >= eStageIOCard_AnalogOutput && inType <= eStageIOCard_ANetOutput16 &&
            !DM_IsInputCardType(inType) && inType != eStageIOCard_Unknown);
}
// The sixteen-channel cards (types 7 to 11 but the unknown 10) an I/O hub's slots take.
constexpr bool DM_IsSixteenChannelCardType(int32_t inType)
{
    return inType >= eStageIOCard_AnalogInput16 && inType <= eStageIOCard_ANetOutput16 &&
           inType != eStageIOCard_Unknown;
}
constexpr bool DM_IsKnownStageCardType(int32_t inType)
{
    return DM_IsEightChannelCardType(inType) || DM_IsSixteenChannelCardType(inType);
}
constexpr bool DM_IsANetOutputCardType(int32_t inType)
{
    return inType == eStageIOCard_ANetOutput || inType == eStageIOCard_ANetOutput2 ||
           inType == eStageIOCard_ANetOutput16;
}
// The channels of a card of the type's family: 16 for a sixteen-channel card, else 8.
constexpr int32_t DM_CardFamilyChannelCount(int32_t inType)
{
    return DM_IsSixteenChannelCardType(inType) ? 16 : 8;
}
// Whether the card type may sit in slot inSlot of location inRack (1 stage rack 1, 2 stage rack 2,
// 3 a Brel48 hub): the racks take eight-channel inputs before the split and outputs after it, the
// hub sixteen-channel inputs in slots 0-2 and outputs in 3-4. No card fits anywhere.
bool DM_IsStageCardSupported(int32_t inCardType, int32_t inRack, int32_t inSlot);
// The option-card group's channels on the FireWire card, from its version word: 18 or 32 (32 in
// stand-alone mode).
int32_t DM_OptionCardChannelCount(bool inStandAlone, uint32_t inVersion);

constexpr int32_t cMaxNumberInputs = 161;
constexpr int32_t cMaxNumberOutputs = 160;
constexpr int32_t cMaxNumberStageInputs = 96;
constexpr int32_t cMaxNumberStageInputCards = 12;
constexpr int32_t cMaxNumberStageOutputCards = 12;
// Stage rack slots below this take input cards, the others output cards.
constexpr int32_t cStageRackIOCardsSplit = 6;

// Capability bits of a stage card channel.
constexpr uint32_t cStageChannel_Input = 0x001;
constexpr uint32_t cStageChannel_Output = 0x002;
constexpr uint32_t cStageChannel_MicPreamp = 0x004;
constexpr uint32_t cStageChannel_Analog = 0x200;

enum EAssignablesLabel : int32_t
{
    eAssignablesLabel_Trackmill = 0,
    eAssignablesLabel_MADI = 1,
    eAssignablesLabel_TrackmillAndMADI = 2,
};

// The stage card that carries one stage channel.
struct DM_StageCardOfChannel
{
    int32_t mCardType = 0; // EStageIOCard
    int32_t mRack = 0;     // 1 stage rack 1, 2 stage rack 2, 3 a Brel48 hub
    int32_t mSlot = 0;     // the card's slot position in its rack
};

// What the names, labels and hardware tests ask of the console's configuration and hardware. The
// console installs itself; without one every stage is a plain stage rack, no option card is
// present, no feature of the main rack is available and no stage card is fitted.
class DM_IF_PatchBayHardware
{
public:
    // The card that replaces stage inputs 1-48 (second half: 49-96): 0 none, 1 Jessek, 2 Lurren.
    virtual int32_t GetInputSource(bool inSecondHalf) const = 0;
    virtual bool IsBrel48Present(bool inSecondHub) const = 0;
    virtual bool IsJessekPresent(bool inSecondCard) const = 0;
    virtual bool IsLurrenPresent(bool inSecondCard) const = 0;
    virtual bool IsFeatureAvailable(int32_t inFeatureRow) const = 0;
    // The feature row's support code for the main rack type.
    virtual int32_t GetFeatureSupport(int32_t inFeatureRow) const = 0;
    // 0 "Trackmill", 1 "MADI", 2 "Trackmill & MADI".
    virtual int32_t GetAssignablesLabel() const = 0;
    virtual int32_t GetYarrikChannelCount() const = 0;
    virtual bool IsYarrikPresent() const = 0;
    // The Lurren card's channel-format setting.
    virtual int32_t GetLurrenChannelFormat(bool inSecondCard) const = 0;
    // The configuration enables stage 2, and a second option card.
    virtual bool IsStage2Enabled() const = 0;
    virtual bool IsSecondCardEnabled() const = 0;
    // The console's flags for a stage rack and for the FOH expansion being there now.
    virtual bool IsStageRackPresent(bool inSecondRack) const = 0;
    virtual bool IsFOHExpansionPresent() const = 0;
    // How stage 1 (stage 2) is connected: 1 stage rack 1, 2 stage rack 2, 3 a Brel48 hub.
    virtual int32_t GetStageSourceMode(bool inSecondStage) const = 0;
    // The card carrying the 0-based stage channel; false when none does.
    virtual bool GetStageCardOfChannel(bool inInput, int32_t inChannel,
                                       DM_StageCardOfChannel& outCard) const = 0;
    // The slot position held in the card property of a card index 0-11.
    virtual int32_t GetStageCardSlotPosition(bool inInput, int32_t inCardIndex) const = 0;
    // The channel on its card has every capability bit of the mask.
    virtual bool StageChannelHasCapabilities(bool inInput, int32_t inChannel,
                                             uint32_t inMask) const = 0;

    static DM_IF_PatchBayHardware* sHardware;

protected:
    ~DM_IF_PatchBayHardware() = default;
};

class DM_PatchBayIO
{
public:
    DM_PatchBayIO() = default;
    // A word as it arrives in a request or a record, unchecked.
    static DM_PatchBayIO FromRaw(uint16_t inValue)
    {
        DM_PatchBayIO point;
        point.mValue = inValue;
        return point;
    }

    uint16_t GetRaw() const { return mValue; }
    // The 12-bit form: bit 11 (the direction) clear.
    uint16_t Get12Bits() const { return mValue & 0x7FF; }

    // How many points each group has, by EPatchBayType, as inputs and as outputs.
    static constexpr uint8_t cInputGroupSizes[] = {0, 48, 48, 24, 9, 32};
    static constexpr uint8_t cOutputGroupSizes[] = {0, 48, 48, 24, 8, 32};

    // Inline: a snapshot read checks every patch point it carries.
    static bool IsValid12Bits(uint16_t inValue, bool inInput)
    {
        const uint32_t group = (inValue >> 8) & 0xF;
        if (group == ePatchBayType_None)
            return true;
        return group <= ePatchBayType_Assignables &&
               (inValue & 0xFFu) < (inInput ? cInputGroupSizes : cOutputGroupSizes)[group];
    }
    // The 12-bit form is valid for the direction that bit 11 gives.
    bool IsValid() const { return IsValid12Bits(Get12Bits(), (mValue & cInputBit) != 0); }
    // Takes a valid 12-bit form with the direction; otherwise becomes None and answers false.
    bool SetFrom12Bits(uint16_t inValue, bool inInput)
    {
        if (!IsValid12Bits(inValue, inInput))
        {
            mValue = 0;
            return false;
        }
        mValue = static_cast<uint16_t>(inValue | (inInput ? cInputBit : 0));
        return true;
    }
    // 1-161; out of range: reported, None.
    void SetFromNthInput(int32_t inNthInput);
    // 1-160; out of range: reported, None and 0.
    int32_t SetFromNthOutput(int32_t inNthOutput);

    EPatchBayType GetType() const { return static_cast<EPatchBayType>((mValue >> 8) & 7); }
    int32_t GetIndex() const { return mValue & 0xFF; }
    bool IsNone() const { return GetType() == ePatchBayType_None; }
    // None counts as both an input and an output, but as neither a real input nor a real output.
    bool IsInput() const { return IsNone() || (mValue & cInputBit) != 0; }
    bool IsOutput() const { return IsNone() || (mValue & cInputBit) == 0; }
    bool IsRealInput() const { return !IsNone() && (mValue & cInputBit) != 0; }
    bool IsRealOutput() const { return !IsNone() && (mValue & cInputBit) == 0; }

    // Linear numbers, 0 after a report for a point that is not a real input or output.
    int32_t GetNthInput() const;
    int32_t GetNthOutput() const;

    // FOH analog inputs and outputs, and the 2-track analog connectors.
    bool IsAnalog() const;
    // The number within its kind of an FOH point: analog 1-16, AES 1-8.
    int32_t GetFOHNumber() const;
    // The hardware block that carries the point.
    uint32_t GetIOBlockMask() const;

    // Points the group has under the main rack's features; 0 after a report for a bad group.
    static int32_t GetNumberInputsInGroup(int32_t inGroup);
    static int32_t GetNumberOutputsInGroup(int32_t inGroup);
    // The point exists in the current configuration.
    bool IsAvailable() const;
    // It exists, and the hardware that carries it is there now.
    bool IsHardwarePresent() const;
    // A stage input not replaced by an option card whose channel has every bit of the mask.
    bool IsStageInput(uint32_t inRequiredCapabilities) const;
    // The group's stage hardware holds a card of the direction (group 1 or 2).
    static bool HasCardsOfDirection(bool inInput, int32_t inGroup);
    static bool IsGroupPresent(int32_t inGroup);

    // Whether two points belong to one labelled block. Option-card channels split at 16 instead
    // of 32 while a studio-link or MADI card is present.
    static bool IsSameBlock(DM_PatchBayIO inFirst, DM_PatchBayIO inLast, bool inOptionCardPresent);

    // Long or short name of an FOH miscellaneous point; "" after a report for a bad index.
    Cmn_String GetFOHMiscName(bool inShort) const;

    // The group's label as the patchbay headers show it.
    static Cmn_String GetIOGroupLabel(bool inInput, int32_t inGroup);
    // Long or short name of the point's block.
    Cmn_String GetGroupName(bool inShort) const;
    // The FOH miscellaneous pair's name, else the group name.
    Cmn_String GetPairLabel(bool inShort) const;
    // A run of points from inFirst to inLast as the patch list and routing pages write it.
    static Cmn_String FormatRangeLabel(DM_PatchBayIO inFirst, DM_PatchBayIO inLast, bool inRange,
                                       bool inShort, bool inDash);

    // The slot letter of the card carrying the 0-based stage channel and the channel's number on
    // that card, as "A1".
    static Cmn_String GetStageChannelLabel(bool inInput, int32_t inStageChannel);
    // The letter of the slot held in card inIOCardIndex's property; '?' after a report.
    static char GetStageCardSlotLetter(bool inInput, int32_t inIOCardIndex);
    static Cmn_String GetStageIOCardTypeName(int32_t inCardType, bool inGeneric);
    static bool IsStageIOCardInput(int32_t inCardType);
    static bool IsStageIOCardOutput(int32_t inCardType);
    // 8 for family codes 1 and 2, 16 for 3, else 1.
    static int32_t GetChannelsPerCard(int32_t inCardFamily);
    static uint32_t GetStageChannelCapabilities(int32_t inCardType, int32_t inChannel);
    // 'A' + position, skipping 'I'; '?' for a position outside 0-11.
    static char GetSlotLetter(int32_t inSlotPosition);
    // The location word of a card on a Brel48 hub as text.
    static const Cmn_String& GetCardLocationText(uint32_t inLocation);

    bool operator==(const DM_PatchBayIO&) const = default;

private:
    static constexpr uint16_t cInputBit = 0x800;

    void Set(EPatchBayType inType, int32_t inIndex, bool inInput);

    uint16_t mValue = 0;
};
static_assert(sizeof(DM_PatchBayIO) == 2);

// The card table's name of a card type, for code that holds no patch point (traces, reports and
// script answers).
inline Cmn_String DM_StageIOCardTypeName(int32_t inCardType, bool inGeneric)
{
    return DM_PatchBayIO::GetStageIOCardTypeName(inCardType, inGeneric);
}
