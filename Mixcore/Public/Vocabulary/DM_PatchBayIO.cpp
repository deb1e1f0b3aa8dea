/*
 * Names and numbers the points of the patch bay and reports which of them the console offers and
 * has hardware for. A point packs group, index and direction into one word; the block tables
 * translate between that and the linear input and output numbers. Label functions build on each
 * other, from group name and number up to FormatRangeLabel. Availability asks the feature rows,
 * and IsHardwarePresent then adds the cards and racks found. Answers about the console come
 * through sHardware, whose small wrappers give 0 or false while it is null.
 */
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstdio>
#include <span>

namespace
{
// The linear numbering: groups in patchbay order with their first number and size.
struct SLinearBlock
{
    EPatchBayType mType;
    int32_t mFirst;
    int32_t mCount;
};

// The first numbers are written by hand and must follow the group sizes without gaps, since
// SetFromNthInput uses the block it finds without a null test. Misc has nine inputs, 97-105, but
// eight outputs, so FOH starts at 106 here and at 105 for outputs.
const SLinearBlock sInputBlocks[] = {
    {ePatchBayType_Stage1, 1, DM_PatchBayIO::cInputGroupSizes[ePatchBayType_Stage1]},
    {ePatchBayType_Stage2, 49, DM_PatchBayIO::cInputGroupSizes[ePatchBayType_Stage2]},
    {ePatchBayType_FOHMisc, 97, DM_PatchBayIO::cInputGroupSizes[ePatchBayType_FOHMisc]},
    {ePatchBayType_FOH, 106, DM_PatchBayIO::cInputGroupSizes[ePatchBayType_FOH]},
    {ePatchBayType_Assignables, 130, DM_PatchBayIO::cInputGroupSizes[ePatchBayType_Assignables]},
};
const SLinearBlock sOutputBlocks[] = {
    {ePatchBayType_Stage1, 1, DM_PatchBayIO::cOutputGroupSizes[ePatchBayType_Stage1]},
    {ePatchBayType_Stage2, 49, DM_PatchBayIO::cOutputGroupSizes[ePatchBayType_Stage2]},
    {ePatchBayType_FOHMisc, 97, DM_PatchBayIO::cOutputGroupSizes[ePatchBayType_FOHMisc]},
    {ePatchBayType_FOH, 105, DM_PatchBayIO::cOutputGroupSizes[ePatchBayType_FOH]},
    {ePatchBayType_Assignables, 129, DM_PatchBayIO::cOutputGroupSizes[ePatchBayType_Assignables]},
};

// An index beyond the group's size gives 0, which is no valid linear number; callers can use it to
// detect a point that does not exist.
int32_t NumberOf(std::span<const SLinearBlock> inBlocks, EPatchBayType inType, int32_t inIndex)
{
    for (const SLinearBlock& block : inBlocks)
        if (block.mType == inType && inIndex < block.mCount)
            return block.mFirst + inIndex;
    return 0;
}

const SLinearBlock* BlockOf(std::span<const SLinearBlock> inBlocks, int32_t inNumber)
{
    for (const SLinearBlock& block : inBlocks)
        if (inNumber >= block.mFirst && inNumber < block.mFirst + block.mCount)
            return &block;
    return nullptr;
}

struct SFOHMiscName
{
    const char* mLong;
    const char* mShort;
};

// Indexed by the point's index, in left and right pairs from index 4 on. The 2-Trk pairs have the
// same indices 4-7 as in the output table, which IsAnalog and FOHMiscPair depend on.
const SFOHMiscName sFOHMiscInputs[] = {
    {"Talkback", "TLK"},           {"Intercom", "COM"},
    {"Unused 1", "N/A"},           {"Unused 2", "N/A"},
    {"2-Trk Analog Left", "2AL"},  {"2-Trk Analog Right", "2AR"},
    {"2-Trk Digital Left", "2DL"}, {"2-Trk Digital Right", "2DR"},
    {"Oscillator", "OSC"},
};
const SFOHMiscName sFOHMiscOutputs[] = {
    {"Monitor Left", "MNL"},       {"Monitor Right", "MNR"},       {"Headphone Left", "HPL"},
    {"Headphone Right", "HPR"},    {"2-Trk Analog Left", "2AL"},   {"2-Trk Analog Right", "2AR"},
    {"2-Trk Digital Left", "2DL"}, {"2-Trk Digital Right", "2DR"},
};

struct SCardType
{
    const char* mGeneric;
    const char* mWithCode;
};

// One row per card type number, in order. Types 5 and 6 share their texts, so a name does not
// identify a type.
const SCardType sCardTypes[eStageIOCard_Count] = {
    {"-", "-"},
    {"Analog Input", "Analog Input (KZU)"},
    {"Analog Output", "Analog Output (KZE)"},
    {"Digital Input", "Digital Input (QEL)"},
    {"Digital Output", "Digital Output (QEK)"},
    {"A-Net Output", "A-Net Output (KEW)"},
    {"A-Net Output", "A-Net Output (KEW)"},
    {"Analog Input", "Analog Input (KE16)"},
    {"Analog Output", "Analog Output (KU16)"},
    {"Analog/Digital Output", "Analog/Digital Output (KR16)"},
    {"Unknown", "Unknown"},
    {"A-Net Output", "A-Net Output (KN16)"},
};

// Which pair of FOH miscellaneous points a point belongs to; -1 for one that pairs with nothing.
int32_t FOHMiscPair(DM_PatchBayIO inPoint)
{
    // Halving the index gives the pair number: 4 and 5 give 2, 6 and 7 give 3. Inputs 0-3 and the
    // Oscillator at 8 stand alone, while all eight outputs are paired.
    const int32_t index = inPoint.GetIndex();
    if (inPoint.IsRealInput())
        return index >= 4 && index <= 7 ? index / 2 : -1;
    return index <= 7 ? index / 2 : -1;
}
} // namespace

void DM_PatchBayIO::Set(EPatchBayType inType, int32_t inIndex, bool inInput)
{
    mValue = static_cast<uint16_t>((static_cast<uint32_t>(inType) << 8) |
                                   static_cast<uint32_t>(inIndex) | (inInput ? cInputBit : 0));
}

void DM_PatchBayIO::SetFromNthInput(int32_t inNthInput)
{
    // Cleared first, so a number out of range leaves the word at 0.
    mValue = 0;
    if (!Cmn_VERIFY(inNthInput > 0 && inNthInput <= cMaxNumberInputs))
        return;
    const SLinearBlock* block = BlockOf(sInputBlocks, inNthInput);
    // Linear numbers start at 1 and indices at 0: input 100 lies in the block that starts at 97
    // and becomes index 3.
    Set(block->mType, inNthInput - block->mFirst, true);
}

// Returns the number it was given, or 0 after a report when that is out of range.
int32_t DM_PatchBayIO::SetFromNthOutput(int32_t inNthOutput)
{
    mValue = 0;
    if (!Cmn_VERIFY(inNthOutput > 0 && inNthOutput <= cMaxNumberOutputs))
        return 0;
    const SLinearBlock* block = BlockOf(sOutputBlocks, inNthOutput);
    Set(block->mType, inNthOutput - block->mFirst, false);
    return inNthOutput;
}

int32_t DM_PatchBayIO::GetNthInput() const
{
    if (!Cmn_VERIFY(IsRealInput()))
        return 0;
    return NumberOf(sInputBlocks, GetType(), GetIndex());
}

int32_t DM_PatchBayIO::GetNthOutput() const
{
    if (!Cmn_VERIFY(IsRealOutput()))
        return 0;
    return NumberOf(sOutputBlocks, GetType(), GetIndex());
}

// Meant for the two FOH groups; another group is reported and answers false. Misc points 4 and 5
// are the 2-Trk Analog pair in both directions, so monitor and headphone outputs answer false.
bool DM_PatchBayIO::IsAnalog() const
{
    switch (GetType())
    {
    case ePatchBayType_FOH:
        return GetIndex() < 16;
    case ePatchBayType_FOHMisc:
        return GetIndex() == 4 || GetIndex() == 5;
    default:
        return Cmn_VERIFY(false);
    }
}

int32_t DM_PatchBayIO::GetFOHNumber() const
{
    // The AES points 16-23 start again at 1: index 15 gives 16, index 16 gives 1 and index 23
    // gives 8.
    return GetIndex() < 16 ? GetIndex() + 1 : GetIndex() - 15;
}

// Each block has a bit of its own, and the FOH group is split in two at index 8. An unknown group
// is reported and gets the top bit, which no real block uses.
uint32_t DM_PatchBayIO::GetIOBlockMask() const
{
    switch (GetType())
    {
    case ePatchBayType_None:
        return 0;
    case ePatchBayType_Stage1:
        return 0x4;
    case ePatchBayType_Stage2:
        return 0x8;
    case ePatchBayType_FOH:
        return GetIndex() < 8 ? 0x1 : 0x2;
    case ePatchBayType_FOHMisc:
        return 0x20;
    case ePatchBayType_Assignables:
        return 0x10;
    default:
        Cmn_VERIFY(false);
        return 0x80000000;
    }
}

// Decides whether two points can share one name in a range label, which needs the same group and
// the same part of it.
bool DM_PatchBayIO::IsSameBlock(DM_PatchBayIO inFirst, DM_PatchBayIO inLast,
                                bool inOptionCardPresent)
{
    const EPatchBayType type = inFirst.GetType();
    if (type != inLast.GetType())
        return false;
    switch (type)
    {
    case ePatchBayType_None:
    case ePatchBayType_Stage1:
    case ePatchBayType_Stage2:
        return true;
    case ePatchBayType_FOH:
        return inFirst.IsAnalog() == inLast.IsAnalog();
    case ePatchBayType_FOHMisc:
    {
        const int32_t pair = FOHMiscPair(inFirst);
        // The test for -1 keeps two unpaired points, such as Talkback and Intercom, from counting
        // as a pair.
        return pair >= 0 && pair == FOHMiscPair(inLast);
    }
    case ePatchBayType_Assignables:
    {
        // With an option card the group is two halves of 16, so indices 15 and 16 are in different
        // blocks. Without one the boundary of 32 leaves indices 0-31 together.
        const int32_t boundary = inOptionCardPresent ? 16 : 32;
        return (inFirst.GetIndex() < boundary) == (inLast.GetIndex() < boundary);
    }
    default:
        return false;
    }
}

Cmn_String DM_PatchBayIO::GetFOHMiscName(bool inShort) const
{
    const int32_t index = GetIndex();
    const std::span<const SFOHMiscName> names =
        IsRealInput() ? std::span<const SFOHMiscName>(sFOHMiscInputs) : sFOHMiscOutputs;
    // The size test uses the table of the point's own direction, so index 8 is accepted for an
    // input and reported for an output.
    if (GetType() != ePatchBayType_FOHMisc || static_cast<size_t>(index) >= names.size())
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    const SFOHMiscName& name = names[static_cast<size_t>(index)];
    return Cmn_String(inShort ? name.mShort : name.mLong);
}

Cmn_String DM_PatchBayIO::GetStageIOCardTypeName(int32_t inCardType, bool inGeneric)
{
    if (inCardType < 0 || inCardType >= eStageIOCard_Count)
        return Cmn_String("Unknown");
    const SCardType& card = sCardTypes[inCardType];
    return Cmn_String(inGeneric ? card.mGeneric : card.mWithCode);
}

// Type 10 and type 0 are neither input nor output, so both direction tests answer false for them.
bool DM_PatchBayIO::IsStageIOCardInput(int32_t inCardType)
{
    return inCardType == 1 || inCardType == 3 || inCardType == 7;
}

bool DM_PatchBayIO::IsStageIOCardOutput(int32_t inCardType)
{
    switch (inCardType)
    {
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
        return true;
    default:
        return false;
    }
}

int32_t DM_PatchBayIO::GetChannelsPerCard(int32_t inCardFamily)
{
    if (inCardFamily == 1 || inCardFamily == 2)
        return 8;
    return inCardFamily == 3 ? 16 : 1;
}

// Capability bits of one channel, counted from 0 within its card. Bit 0x001 is set for the input
// cards and 0x002 for the output cards; a channel past the card's last gives 0.
uint32_t DM_PatchBayIO::GetStageChannelCapabilities(int32_t inCardType, int32_t inChannel)
{
    if (inChannel < 0)
        return 0;
    const bool first8 = inChannel < 8;
    const bool first16 = inChannel < 16;
    switch (inCardType)
    {
    case 1:
        return first8 ? 0x21D : 0;
    case 2:
        return first8 ? 0x202 : 0;
    case 3:
        return first8 ? 0x1E1 : 0;
    case 4:
    case 5:
    case 6:
        return first8 ? 0x002 : 0;
    case 7:
        return first16 ? 0x21D : 0;
    case 8:
        return first16 ? 0x202 : 0;
    case 9:
        // The one mixed card: its first eight channels have bit 0x200 and the next eight lack it.
        return first8 ? 0x202 : (first16 ? 0x002 : 0);
    case 11:
        return first16 ? 0x002 : 0;
    default:
        return 0;
    }
}

bool DM_IsStageCardSupported(int32_t inCardType, int32_t inRack, int32_t inSlot)
{
    if (inRack < 1 || inRack > 3)
        return false;
    // An empty slot suits racks 1 to 3 at any position, so this comes before the slot rules.
    if (inCardType == eStageIOCard_None)
        return true;
    // Rack 3 takes its own set of 16-channel cards: slots 0-2 hold inputs and the later slots
    // outputs. Racks 1 and 2 follow the same idea below, with the 8-channel types and their own
    // split.
    if (inRack == 3)
        return inSlot <= 2 ? inCardType == 7
                           : inCardType == 8 || inCardType == 9 || inCardType == 11;
    if (inSlot < cStageRackIOCardsSplit)
        return inCardType == 1 || inCardType == 3;
    return inCardType == 2 || inCardType == 4 || inCardType == 5 || inCardType == 6;
}

char DM_PatchBayIO::GetSlotLetter(int32_t inSlotPosition)
{
    if (inSlotPosition < 0 || inSlotPosition >= cMaxNumberStageInputCards)
        return '?';
    return static_cast<char>('A' + inSlotPosition + (inSlotPosition >= 8 ? 1 : 0));
}

// Bit 0 means remote, and bits 1 and 2 name the RSB: 3 gives RSB 1 and 5 gives RSB 2. With bit 0
// clear the other bits are ignored. The texts are static, so the returned reference stays valid
// after the call.
const Cmn_String& DM_PatchBayIO::GetCardLocationText(uint32_t inLocation)
{
    static const Cmn_String sLocal("Local");
    static const Cmn_String sBoth("Remote on RSBs 1&2 [INTERNAL ERROR]");
    static const Cmn_String sFirst("Remote on RSB 1");
    static const Cmn_String sSecond("Remote on RSB 2");
    static const Cmn_String sNone("Remote on NULL RSB [INTERNAL ERROR]");
    if ((inLocation & 1) == 0)
        return sLocal;
    const bool first = (inLocation & 2) != 0;
    const bool second = (inLocation & 4) != 0;
    if (first && second)
        return sBoth;
    if (first)
        return sFirst;
    return second ? sSecond : sNone;
}

DM_IF_PatchBayHardware* DM_IF_PatchBayHardware::sHardware = nullptr;

namespace
{
const DM_IF_PatchBayHardware* Hardware()
{
    return DM_IF_PatchBayHardware::sHardware;
}
int32_t InputSource(bool inSecondHalf)
{
    return Hardware() ? Hardware()->GetInputSource(inSecondHalf) : 0;
}
bool Brel48(bool inSecond)
{
    return Hardware() && Hardware()->IsBrel48Present(inSecond);
}
bool Jessek(bool inSecond)
{
    return Hardware() && Hardware()->IsJessekPresent(inSecond);
}
bool Lurren(bool inSecond)
{
    return Hardware() && Hardware()->IsLurrenPresent(inSecond);
}
bool Feature(int32_t inRow)
{
    return Hardware() && Hardware()->IsFeatureAvailable(inRow);
}
// True also implies that Hardware() is not null, which IsAssignablePresent relies on.
bool AnyOptionCard()
{
    return Jessek(false) || Jessek(true) || Lurren(false) || Lurren(true);
}

// The long or the short form of a name.
Cmn_String Named(bool inShort, const char* inLong, const char* inShortName)
{
    return Cmn_String(inShort ? inShortName : inLong);
}

// The number written for one end of a range.
int32_t EndNumber(DM_PatchBayIO inPoint)
{
    int32_t index = inPoint.GetIndex();
    // GetFOHNumber already counts from 1, so it must not pass through the + 1 at the end.
    if (inPoint.GetType() == ePatchBayType_FOH)
        return inPoint.GetFOHNumber();
    if (inPoint.GetType() == ePatchBayType_Assignables && AnyOptionCard())
    {
        // With a second card the upper half starts again at its own first channel, and a Lurren
        // card counts from 49. Index 20 gives 20 - 16 + 48 + 1 = 53 with a second Lurren, 5 with a
        // second Jessek, and 21 with neither.
        if (index > 15)
        {
            if (Jessek(true) || Lurren(true))
                index -= 16;
            if (Lurren(true))
                index += 48;
        }
        else if (Lurren(false))
            index += 48;
    }
    return index + 1;
}

Cmn_String FormatNumber(DM_PatchBayIO inPoint, bool inShort)
{
    const bool aes = inPoint.GetType() == ePatchBayType_FOH && inPoint.GetIndex() >= 16;
    char text[16];
    // Short labels pad to two digits, so 5 becomes "05". AES numbers stay at one digit, since they
    // run from 1 to 8 in that group.
    std::snprintf(text, sizeof text, inShort && !aes ? "%.2d" : "%d", EndNumber(inPoint));
    return Cmn_String(text);
}

bool HasNumber(DM_PatchBayIO inPoint)
{
    const EPatchBayType type = inPoint.GetType();
    return type == ePatchBayType_Stage1 || type == ePatchBayType_Stage2 ||
           type == ePatchBayType_FOH || type == ePatchBayType_Assignables;
}

// The group name and, for numbered groups, the number, a blank between when asked.
Cmn_String NameAndNumber(DM_PatchBayIO inPoint, bool inShort, bool inBlank)
{
    Cmn_String text = inPoint.GetGroupName(inShort);
    if (!HasNumber(inPoint))
        return text;
    // The short name "S " brings its own blank, and the test avoids a second one.
    if (inBlank && text.Last() != ' ')
        text += ' ';
    text += FormatNumber(inPoint, inShort);
    return text;
}

// A single point: the short form keeps the blank only for stage inputs and, while an option card
// is present, option-card inputs.
Cmn_String SinglePointLabel(DM_PatchBayIO inPoint, bool inShort)
{
    const EPatchBayType type = inPoint.GetType();
    bool blank = !inShort;
    if (inShort && inPoint.IsRealInput())
        blank = type == ePatchBayType_Stage1 || type == ePatchBayType_Stage2 ||
                (type == ePatchBayType_Assignables && AnyOptionCard());
    return NameAndNumber(inPoint, inShort, blank);
}

Cmn_String RangeEnd(DM_PatchBayIO inPoint, bool inShort)
{
    // Pairs start at an even index, so the 1-based number is odd on the left: index 4 gives 5 and
    // "L", index 5 gives 6 and "R".
    if (inPoint.GetType() == ePatchBayType_FOHMisc)
        return Cmn_String(EndNumber(inPoint) % 2 == 1 ? "L" : "R");
    return FormatNumber(inPoint, inShort);
}
} // namespace

// Names a whole group without a point. The alternative sources replace the stage names for inputs
// only; outputs keep the stage label.
Cmn_String DM_PatchBayIO::GetIOGroupLabel(bool inInput, int32_t inGroup)
{
    switch (inGroup)
    {
    case ePatchBayType_Stage1:
        if (inInput && InputSource(false) == 1)
            return Cmn_String("Jessek1");
        if (inInput && InputSource(false) == 2)
            return Cmn_String("MADI 1");
        return Cmn_String(Brel48(false) ? "Stage" : "Stage1");
    case ePatchBayType_Stage2:
        if (inInput && InputSource(true) == 1)
            return Cmn_String("Jessek2");
        if (inInput && InputSource(true) == 2)
            return Cmn_String("MADI 2");
        return Cmn_String("Stage2");
    case ePatchBayType_FOH:
        return Cmn_String("FOH");
    case ePatchBayType_FOHMisc:
        return Cmn_String("FOH Misc");
    case ePatchBayType_Assignables:
    {
        const int32_t assignLabel = Hardware() ? Hardware()->GetAssignablesLabel() : 0;
        if (assignLabel == 2)
            return Cmn_String("Trackmill & MADI");
        if (assignLabel == 1)
            return Cmn_String("MADI");
        Cmn_VERIFY(assignLabel == eAssignablesLabel_Trackmill);
        return Cmn_String("Trackmill");
    }
    default:
        Cmn_VERIFY(false);
        return Cmn_String();
    }
}

Cmn_String DM_PatchBayIO::GetGroupName(bool inShort) const
{
    const bool input = IsRealInput();
    switch (GetType())
    {
    case ePatchBayType_None:
        return Named(inShort, "---", "-");
    case ePatchBayType_Stage1:
    case ePatchBayType_Stage2:
    {
        const bool second = GetType() == ePatchBayType_Stage2;
        // Outputs are given source 0, so they always take a stage name, whatever feeds the inputs.
        const int32_t source = input ? InputSource(second) : 0;
        if (source == 1)
            return second ? Named(inShort, "Jessek2", "J2") : Named(inShort, "Jessek1", "J1");
        if (source == 2)
            return second ? Named(inShort, "MADI 2", "M2") : Named(inShort, "MADI 1", "M1");
        if (Brel48(second))
            return Named(inShort, "Stage", "S ");
        return second ? Named(inShort, "Stage2", "S2") : Named(inShort, "Stage1", "S1");
    }
    case ePatchBayType_FOH:
        return IsAnalog() ? Named(inShort, "FOH Analog", "FA") : Named(inShort, "FOH AES", "FD");
    case ePatchBayType_FOHMisc:
        return GetFOHMiscName(inShort);
    case ePatchBayType_Assignables:
        // With an option card present the Yarrik name is not tried. An upper-half point without a
        // second card that is both present and available falls through to "N/A" at the end.
        if (AnyOptionCard())
        {
            if (GetIndex() >= 16)
            {
                if (Jessek(true) && Feature(15))
                    return Named(inShort, "Jessek2a", "j2");
                if (Lurren(true) && Feature(17))
                    return Named(inShort, "MADI 2a", "m2");
            }
            else if (Jessek(false))
                return Named(inShort, "Jessek1a", "j1");
            else if (Lurren(false))
                return Named(inShort, "MADI 1a", "m1");
        }
        else if (Hardware() && GetIndex() < Hardware()->GetYarrikChannelCount() && Feature(19))
            return Named(inShort, "Yarrik", "FW");
        return Named(inShort, "N/A", "NA");
    default:
        Cmn_VERIFY(false);
        return Cmn_String();
    }
}

Cmn_String DM_PatchBayIO::GetPairLabel(bool inShort) const
{
    // One switch serves both directions because inputs only ever give pair 2 or 3, where the
    // output names are the same. Unpaired points fall back to their own group name.
    if (GetType() == ePatchBayType_FOHMisc)
    {
        switch (FOHMiscPair(*this))
        {
        case 0:
            return Named(inShort, "Monitor", "MN ");
        case 1:
            return Named(inShort, "Headphone", "HP ");
        case 2:
            return Named(inShort, "2-Trk Analog", "2A ");
        case 3:
            return Named(inShort, "2-Trk Digital", "2D ");
        default:
            break;
        }
    }
    return GetGroupName(inShort);
}

Cmn_String DM_PatchBayIO::FormatRangeLabel(DM_PatchBayIO inFirst, DM_PatchBayIO inLast,
                                           bool inRange, bool inShort, bool inDash)
{
    // For a single point inLast is ignored.
    if (!inRange)
        return SinglePointLabel(inFirst, inShort);
    if (!IsSameBlock(inFirst, inLast, AnyOptionCard()))
    {
        // Points from different blocks are written in full. FOH indices 15 and 16 give "FOH Analog
        // 16, FOH AES 1", or "FA16FD1" in the short form.
        Cmn_String text = NameAndNumber(inFirst, inShort, !inShort);
        if (!inShort)
            text += ", ";
        text += NameAndNumber(inLast, inShort, !inShort);
        return text;
    }
    Cmn_String text = inFirst.GetPairLabel(inShort);
    const Cmn_String first = RangeEnd(inFirst, inShort);
    const Cmn_String last = RangeEnd(inLast, inShort);
    // Neighbours in either order get a dash. Other points, such as 1 and 4, get a comma unless the
    // caller asked for a dash.
    const int32_t gap = EndNumber(inLast) - EndNumber(inFirst);
    const char* separator = inDash || gap == 1 || gap == -1 ? "-" : ",";
    bool writeSeparator = true;
    if (!inShort)
        text += ' ';
    else if (inFirst.GetType() == ePatchBayType_FOHMisc)
        writeSeparator = text.GetLength() + 2 < 6;
    else
        writeSeparator = text.GetLength() + first.GetLength() + last.GetLength() < 6;
    text += first;
    if (writeSeparator)
        text += separator;
    text += last;
    return text;
}

namespace
{
int32_t FeatureSupport(int32_t inRow)
{
    return Hardware() ? Hardware()->GetFeatureSupport(inRow) : 0;
}

// Group 5's size, the same for inputs and outputs: the studio-link and MADI halves, else the
// FireWire card.
int32_t NumberAssignablesInGroup()
{
    // Rows 14 and 16 stand for the first half, 15 and 17 for the second. Both halves give 32
    // points and the first alone 16; row 19 is asked only when the first half is missing.
    const bool second = Feature(15) || Feature(17);
    if (Feature(14) || Feature(16))
        return second ? 32 : 16;
    if (Feature(19))
        return 32;
    return second ? 16 : 0;
}

int32_t NumberFOHInGroup()
{
    if (Feature(13))
        return 24;
    return Feature(11) ? 8 : 0;
}

// The 0-based stage channel of a group 1 or 2 point.
int32_t StageChannel(DM_PatchBayIO inPoint)
{
    // Stage 2 follows stage 1 in the hardware's channel count, so its index 0 is channel 48.
    return inPoint.GetIndex() + (inPoint.GetType() == ePatchBayType_Stage2 ? 48 : 0);
}

bool IsStageCardPresent(DM_PatchBayIO inPoint)
{
    const bool second = inPoint.GetType() == ePatchBayType_Stage2;
    // Inputs that come from a source other than the stage racks need no stage card, so they count
    // as present without a lookup.
    if (inPoint.IsRealInput() && InputSource(second) != 0)
        return true;
    DM_StageCardOfChannel card;
    if (!Hardware() ||
        !Hardware()->GetStageCardOfChannel(inPoint.IsRealInput(), StageChannel(inPoint), card))
        return false;
    // A card that does not belong in its slot, or has an unknown type, counts as absent even
    // though the hardware reports it.
    if (!DM_IsStageCardSupported(card.mCardType, card.mRack, card.mSlot) ||
        !DM_IsKnownStageCardType(card.mCardType))
        return false;
    switch (card.mRack)
    {
    case 1:
        return Hardware()->IsStageRackPresent(false);
    case 2:
        return Hardware()->IsStage2Enabled() && Hardware()->IsStageRackPresent(true);
    default:
        // Rack 3 has no presence test here: finding a supported card in it is enough.
        return card.mRack == 3;
    }
}

// One half of the option-card group: the studio-link card alone, or the MADI card by its channel
// format (without it only the first 8 channels of a half are carried).
bool IsOptionCardChannelPresent(bool inSecond, int32_t inIndexInHalf)
{
    if (!Lurren(inSecond))
        return Jessek(inSecond);
    return Hardware()->GetLurrenChannelFormat(inSecond) != 0 || inIndexInHalf < 8;
}

bool IsAssignablePresent(int32_t inIndex)
{
    // Without an option card the Yarrik card has to be present, and it carries just its first
    // channels up to the count it reports.
    if (!AnyOptionCard())
        return Hardware() && inIndex < Hardware()->GetYarrikChannelCount() &&
               Hardware()->IsYarrikPresent();
    // The hardware pointer is used untested from here on because AnyOptionCard was true.
    if (inIndex > 15)
        return Hardware()->IsSecondCardEnabled() && IsOptionCardChannelPresent(true, inIndex - 16);
    return IsOptionCardChannelPresent(false, inIndex);
}
} // namespace

int32_t DM_PatchBayIO::GetNumberInputsInGroup(int32_t inGroup)
{
    switch (inGroup)
    {
    case ePatchBayType_None:
        return 0;
    case ePatchBayType_Stage1:
        // Either feature row gives the full 48 inputs. The rows differ for outputs, where row 4
        // alone gives 32.
        return Feature(3) || Feature(4) ? 48 : 0;
    case ePatchBayType_Stage2:
        return Feature(5) || Feature(6) ? 48 : 0;
    case ePatchBayType_FOH:
        return NumberFOHInGroup();
    case ePatchBayType_FOHMisc:
        return 9;
    case ePatchBayType_Assignables:
        return NumberAssignablesInGroup();
    default:
        Cmn_VERIFY(false);
        return 0;
    }
}

int32_t DM_PatchBayIO::GetNumberOutputsInGroup(int32_t inGroup)
{
    switch (inGroup)
    {
    case ePatchBayType_Stage1:
        return Feature(3) ? 48 : (Feature(4) ? 32 : 0);
    case ePatchBayType_Stage2:
        return Feature(5) ? 48 : (Feature(6) ? 32 : 0);
    case ePatchBayType_FOHMisc:
        return 8;
    default:
        // The remaining groups have the same size in both directions, and an unknown group is
        // reported there.
        return GetNumberInputsInGroup(inGroup);
    }
}

bool DM_PatchBayIO::IsAvailable() const
{
    const EPatchBayType type = GetType();
    const int32_t index = GetIndex();
    if (type == ePatchBayType_None)
        return true;
    // FOH is judged by index, not by count, because its two parts depend on different rows: 0-7 on
    // row 11 and 8-23 on row 13.
    if (type == ePatchBayType_FOH)
        return index < 24 && Feature(index < 8 ? 11 : 13);
    const int32_t count =
        IsRealInput() ? GetNumberInputsInGroup(type) : GetNumberOutputsInGroup(type);
    if (index >= count)
        return false;
    // Inputs 2 and 3 are the unused points. Intercom, index 1, works the other way round from
    // other points: it is available when row 12 is not.
    if (type == ePatchBayType_FOHMisc && IsRealInput())
        return index == 1 ? !Feature(12) : index != 2 && index != 3;
    return true;
}

// Stricter than IsAvailable, which it requires first: the console may offer a point whose card or
// rack is not connected.
bool DM_PatchBayIO::IsHardwarePresent() const
{
    if (!IsAvailable())
        return false;
    switch (GetType())
    {
    case ePatchBayType_Stage1:
    case ePatchBayType_Stage2:
        return IsStageCardPresent(*this);
    case ePatchBayType_FOH:
        // The first eight need support level 3 of row 11; the others need the expansion.
        if (GetIndex() < 8)
            return FeatureSupport(11) == 3;
        return Hardware() && Hardware()->IsFOHExpansionPresent();
    case ePatchBayType_Assignables:
        return IsAssignablePresent(GetIndex());
    default:
        return true;
    }
}

bool DM_PatchBayIO::IsStageInput(uint32_t inRequiredCapabilities) const
{
    if (!Cmn_VERIFY(IsInput()))
        return false;
    const EPatchBayType type = GetType();
    if ((type != ePatchBayType_Stage1 && type != ePatchBayType_Stage2) || GetIndex() >= 48)
        return false;
    // A stage point fed by another source is not a stage input, although its group and index say
    // so.
    if (InputSource(type == ePatchBayType_Stage2) != 0)
        return false;
    // With no required capabilities the position and source decide alone, and no hardware is
    // needed.
    return inRequiredCapabilities == 0 ||
           (Hardware() && Hardware()->StageChannelHasCapabilities(true, StageChannel(*this),
                                                                  inRequiredCapabilities));
}

// Asks about stage groups only; another group, or stage 2 while the second Brel48 is present, is
// reported and answers false.
bool DM_PatchBayIO::HasCardsOfDirection(bool inInput, int32_t inGroup)
{
    const bool second = inGroup == ePatchBayType_Stage2;
    if ((inGroup != ePatchBayType_Stage1 && !second) || (second && Brel48(true)))
        return Cmn_VERIFY(false);
    if (inInput && InputSource(second) != 0)
        return true;
    if (!Hardware())
        return false;
    // Goes through the group's 48 channels, 0-47 or 48-95, and stops at the first card of the
    // wanted direction. The type test matters because an empty slot may also be returned as a card
    // of type None.
    for (int32_t channel = second ? 48 : 0, end = channel + 48; channel < end; ++channel)
    {
        DM_StageCardOfChannel card;
        if (Hardware()->GetStageCardOfChannel(inInput, channel, card) &&
            (inInput ? IsStageIOCardInput(card.mCardType) : IsStageIOCardOutput(card.mCardType)))
            return true;
    }
    return false;
}

bool DM_PatchBayIO::IsGroupPresent(int32_t inGroup)
{
    switch (inGroup)
    {
    case ePatchBayType_Stage1:
    case ePatchBayType_Stage2:
    {
        const bool second = inGroup == ePatchBayType_Stage2;
        if (!Hardware())
            return false;
        // Mode 1 suits the first stage group alone and mode 2 the second alone; mode 3 depends on
        // the Brel48 of the group asked about.
        switch (Hardware()->GetStageSourceMode(second))
        {
        case 1:
            return !second && Hardware()->IsStageRackPresent(false);
        case 2:
            return second && Hardware()->IsStage2Enabled() && Hardware()->IsStageRackPresent(true);
        case 3:
            return Brel48(second);
        default:
            return false;
        }
    }
    case ePatchBayType_Assignables:
        return AnyOptionCard() || (Hardware() && Hardware()->IsYarrikPresent());
    default:
        // Groups without removable hardware of their own count as present, and so does an unknown
        // group number.
        return true;
    }
}

// Gives 18 or 32 channels from a packed version: bits 16-23 hold the build, 12-15 the major and
// 8-11 the minor number. 0x2300 is 2.3 and gives 18, while 0x2400 gives 32.
int32_t DM_OptionCardChannelCount(bool inStandAlone, uint32_t inVersion)
{
    if (inStandAlone)
        return 32;
    const uint32_t build = (inVersion >> 16) & 0xFF;
    const uint32_t major = (inVersion >> 12) & 0xF;
    const uint32_t minor = (inVersion >> 8) & 0xF;
    // With a build number and a low nibble of 2, bit 0x80 decides instead of the version: 0x010082
    // gives 32 although its major number is 0.
    if (build != 0 && (inVersion & 0xF) == 2)
        return (inVersion & 0x80) != 0 ? 32 : 18;
    if (major < 2 || (major == 2 && minor < 4))
        return 18;
    return 32;
}

Cmn_String DM_PatchBayIO::GetStageChannelLabel(bool inInput, int32_t inStageChannel)
{
    DM_StageCardOfChannel card;
    char letter = '?';
    if (Hardware() && Hardware()->GetStageCardOfChannel(inInput, inStageChannel, card))
        letter = GetSlotLetter(card.mSlot);
    // The channel number starts again at 1 on each card, so channel 10 is shown as 3 with 8
    // channels per card and as 11 with 16.
    const int32_t channelsPerCard = Brel48(false) ? 16 : 8;
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", letter,
                  (inStageChannel % channelsPerCard + channelsPerCard) % channelsPerCard + 1);
    return Cmn_String(text);
}

// The index counts cards of one direction, and inputs and outputs have separate limits. The
// hardware turns it into a slot position, and a position out of range still ends as '?' in
// GetSlotLetter.
char DM_PatchBayIO::GetStageCardSlotLetter(bool inInput, int32_t inIOCardIndex)
{
    if (inInput)
    {
        if (!Cmn_VERIFY(inIOCardIndex >= 0 && inIOCardIndex < cMaxNumberStageInputCards))
            return '?';
    }
    else if (!Cmn_VERIFY(inIOCardIndex >= 0 && inIOCardIndex < cMaxNumberStageOutputCards))
        return '?';
    // Without a console every card sits in the slot of its own index.
    const int32_t position =
        Hardware() ? Hardware()->GetStageCardSlotPosition(inInput, inIOCardIndex) : inIOCardIndex;
    return GetSlotLetter(position);
}
