/*
 * Records which user drives each physical output and puts that into words for display. A
 * DM_OutputUser packs type, strip, side, rack slot and plug-in output into one word; the Init
 * functions build it, IsValid judges it and the name functions unpack it. DM_OutputAssignments
 * keeps one user per output and searches by comparing whole words, so fields that a type does not
 * use must hold the same filler for matches to work. Strip and rack facts come from global query
 * objects, which may be null.
 */
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"

#include <algorithm>

// The code below tests this pointer for null before it dereferences it.
DM_IF_StripQueries* DM_IF_StripQueries::sQueries = nullptr;

bool DM_OutputUser::Init(EOutputUserType inType, DM_StripType inStrip, bool inLeftSide,
                         int32_t inRackSlot, int32_t inOutputNumber)
{
    // Bits 0-2 hold the type, 3-14 the strip, 15 the left side, 16-23 the rack slot and 24-31 the
    // output number. Rack slot 5 with output 2 puts 0x0205 in the upper half.
    mValue = static_cast<uint32_t>(inType) | static_cast<uint32_t>(inStrip.mValue & 0xFFF) << 3 |
             (inLeftSide ? cLeftSide : 0) | (static_cast<uint32_t>(inRackSlot) & 0xFF) << 16 |
             (static_cast<uint32_t>(inOutputNumber) & 0xFF) << 24;
    if (!Cmn_VERIFY(IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

bool DM_OutputUser::InitAsStripOutput(DM_StripType inStrip, ESide inSide, bool inDirectOut)
{
    // Slot 0 and output 1 are the fillers that cDefault also holds, which keeps the words of equal
    // strip users identical. A side other than eSide_Left is stored as right.
    return Init(inDirectOut ? eOutputUserType_DirectOutput : eOutputUserType_StripOutput, inStrip,
                inSide == eSide_Left, 0, 1);
}

bool DM_OutputUser::InitAsHWInsert(DM_StripType inStrip, ESide inSide)
{
    return Init(eOutputUserType_HWInsert, inStrip, inSide == eSide_Left, 0, 1);
}

bool DM_OutputUser::InitAsPlugInOutput(int32_t inRackSlot, int32_t inOutputNumber)
{
    // A plug-in output has no strip or side of its own, so a default strip and the left bit fill
    // those fields.
    return Init(eOutputUserType_PlugInOutput, DM_StripType(), true, inRackSlot, inOutputNumber);
}

bool DM_OutputUser::InitAsMonitorBus(ESide inSide)
{
    return Init(eOutputUserType_MonitorBus, DM_StripType(), inSide == eSide_Left, 0, 1);
}

// Without inVerify the word is taken as it is and the answer is always true, so such a user may
// later fail IsValid.
bool DM_OutputUser::SetFromRaw(uint32_t inValue, bool inVerify)
{
    mValue = inValue;
    if (inVerify && !Cmn_VERIFY(this->IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

DM_StripType DM_OutputUser::GetStripType() const
{
    DM_StripType stripType;
    const auto stripTypeData = static_cast<uint16_t>((mValue >> 3) & 0xFFF);
    // Reported with the text the field's readers have always logged.
    if (!stripType.SetFrom12Bits(stripTypeData))
        Cmn_Assert::FailedVerify("stripType.SetFrom12Bits((Cmn_Int16)stripTypeData)", __FILE__,
                                 __LINE__);
    return stripType;
}

// None and the monitor bus are valid whatever their other bits hold. Types 6 and 7, which the
// three type bits can also express, end in the default case.
bool DM_OutputUser::IsValid() const
{
    switch (GetUserType())
    {
    case eOutputUserType_None:
    case eOutputUserType_MonitorBus:
        return true;
    case eOutputUserType_PlugInOutput:
        return GetPlugInRackPos() >= 1 && GetPlugInRackPos() <= cMaxNumberRackEffects &&
               GetPlugInOutput() >= 1 && GetPlugInOutput() <= cMaxNumberPlugInOutputs;
    case eOutputUserType_StripOutput:
    case eOutputUserType_DirectOutput:
    case eOutputUserType_HWInsert:
    {
        DM_StripType strip;
        if (!strip.SetFrom12Bits(static_cast<uint16_t>((mValue >> 3) & 0xFFF)) || strip.IsNone() ||
            !DM_IF_StripQueries::IsAvailable(strip))
            return false;
        // A mono strip has the left side alone, so a cleared left bit is accepted for stereo
        // strips only.
        if (!IsLeftSide() && !DM_IF_StripQueries::IsStereoStrip(strip))
            return false;
        return GetUserType() == eOutputUserType_StripOutput ? strip.IsAnAudioMaster()
                                                            : strip.IsAnAudio();
    }
    default:
        return false;
    }
}

namespace
{
// The table slot of a real output, -1 for anything else. A patch-bay word from a client may name
// an index beyond its group, which numbers as no output at all.
int32_t SlotOf(DM_PatchBayIO inOutput)
{
    if (!inOutput.IsRealOutput())
        return -1;
    const int32_t nth = inOutput.GetNthOutput();
    return nth >= 1 && nth <= cMaxNumberOutputs ? nth - 1 : -1;
}
} // namespace

bool DM_OutputAssignments::GetAssignment(DM_PatchBayIO inOutput, DM_OutputUser& outUser) const
{
    Cmn_VERIFY(inOutput.IsOutput());
    const int32_t slot = SlotOf(inOutput);
    if (slot < 0)
    {
        // Raw 0 is not cDefault: its type is None too, but its left bit is clear and its output
        // number is 0, so it does not compare equal to DM_OutputUser().
        outUser.SetFromRaw(0, false);
        return false;
    }
    outUser = mUsers[static_cast<size_t>(slot)];
    // False can also come from a real output that is free; outUser then holds the stored word, not
    // raw 0.
    return outUser.GetUserType() != eOutputUserType_None;
}

void DM_OutputAssignments::SetAssignment(DM_PatchBayIO inOutput, DM_OutputUser inUser)
{
    const int32_t slot = SlotOf(inOutput);
    if (slot >= 0)
        mUsers[static_cast<size_t>(slot)] = inUser;
}

// The out-of-line half of GetNthAssignment, for numbers outside the table. The default user it
// returns has type None.
DM_OutputUser DM_OutputAssignments::ReportNthOutOfRange()
{
    Cmn_Assert::FailedVerify("inNthAssignment >= 1 && inNthAssignment <= cMaxNumberOutputs",
                             __FILE__, __LINE__);
    return DM_OutputUser();
}

void DM_OutputAssignments::SetNthAssignment(int32_t inNthAssignment, DM_OutputUser inUser)
{
    if (Cmn_VERIFY(inNthAssignment >= 1 && inNthAssignment <= cMaxNumberOutputs))
        mUsers[static_cast<size_t>(inNthAssignment - 1)] = inUser;
}

bool DM_OutputAssignments::FindFirstOutput(DM_OutputUser inUser, DM_PatchBayIO& outOutput) const
{
    int32_t cursor = 0;
    return GetNextOutput(cursor, inUser, outOutput);
}

// A user on outputs 3 and 7 gives 2, with outFirst at output 3. Without a hit the count is 0 and
// outFirst stays default.
int32_t DM_OutputAssignments::CountOutputs(DM_OutputUser inUser, DM_PatchBayIO& outFirst) const
{
    int32_t count = 0;
    int32_t cursor = 0;
    DM_PatchBayIO output;
    outFirst = DM_PatchBayIO();
    while (GetNextOutput(cursor, inUser, output))
    {
        if (count++ == 0)
            outFirst = output;
    }
    return count;
}

// Slot i is output i + 1, so one number serves as both the output found and the next cursor: a hit
// in slot 2 reports output 3 and leaves the cursor at 3, the slot after it. Repeated calls with
// the same cursor thus visit the hits in rising order, none twice.
bool DM_OutputAssignments::GetNextOutput(int32_t& inOutCursor, DM_OutputUser inUser,
                                         DM_PatchBayIO& outOutput) const
{
    for (int32_t i = std::max(inOutCursor, 0); i < cMaxNumberOutputs; ++i)
    {
        // The whole word is compared, so the left and right sides of one strip are different
        // users.
        if (mUsers[static_cast<size_t>(i)] == inUser)
        {
            outOutput.SetFromNthOutput(i + 1);
            inOutCursor = i + 1;
            return true;
        }
    }
    inOutCursor = cMaxNumberOutputs;
    outOutput = DM_PatchBayIO();
    return false;
}

// Asking for type None tells whether at least one output is free.
bool DM_OutputAssignments::HasUserOfType(EOutputUserType inType) const
{
    for (const DM_OutputUser& user : mUsers)
        if (user.GetUserType() == inType)
            return true;
    return false;
}

bool DM_OutputAssignments::HasAnyAssignment() const
{
    return std::any_of(mUsers.begin(), mUsers.end(),
                       [](const DM_OutputUser& inUser)
                       { return inUser.GetUserType() != eOutputUserType_None; });
}

namespace
{
Cmn_String Text(bool inShort, const char* inLong, const char* inShortText)
{
    return Cmn_String(inShort ? inShortText : inLong);
}
} // namespace

Cmn_String DM_OutputUser::GetOwnerName(bool inShort) const
{
    const DM_IF_StripQueries* gConsole = DM_IF_StripQueries::sQueries;
    // The console is tested first; a missing one is reported, while an invalid user gives an empty
    // name without a report from here.
    if (!Cmn_VERIFY(gConsole) || !IsValid())
        return Cmn_String();
    const DM_StripType strip = GetStripType();
    switch (GetUserType())
    {
    case eOutputUserType_StripOutput:
    {
        Cmn_String name(!inShort && strip.GetType() == eStripType_Output_LCR ? "Main " : "");
        name += gConsole->GetDisplayName(strip);
        return name;
    }
    case eOutputUserType_DirectOutput:
    case eOutputUserType_HWInsert:
        return gConsole->GetDisplayName(strip);
    case eOutputUserType_PlugInOutput:
    {
        const int32_t plugInRackPos = GetPlugInRackPos();
        const auto IsRackSlotValid = [](int32_t inPos)
        {
            return inPos >= 1 && inPos <= cMaxNumberRackEffects;
        };
        // IsValid has already confirmed the slot range, so in practice a missing rack object is
        // what ends here with an empty name.
        if (!Cmn_VERIFY(IsRackSlotValid(plugInRackPos)) || !DM_IF_RackQueries::sRack)
            return Cmn_String();
        Cmn_String name = DM_IF_RackQueries::sRack->GetRackSlotName(plugInRackPos);
        DM_RackPlugIn plugIn;
        // An empty slot keeps just the slot name. Otherwise the plug-in name follows after a
        // colon, cut to 31 characters.
        if (DM_IF_RackQueries::GetPlugInOf(plugInRackPos, plugIn))
        {
            Cmn_String plugInName = plugIn.mName;
            if (plugInName.GetLength() > cMaxPlugInNameLength)
                plugInName.SetLength(cMaxPlugInNameLength, ' ');
            name += ": ";
            name += plugInName;
        }
        return name;
    }
    case eOutputUserType_MonitorBus:
    {
        Cmn_String name("Monitor");
        name += IsLeftSide() ? Text(inShort, " Left", " L") : Text(inShort, " Right", " R");
        return name;
    }
    default:
        return Cmn_String();
    }
}

Cmn_String DM_OutputUser::GetUseName(bool inShort) const
{
    const DM_IF_StripQueries* gConsole = DM_IF_StripQueries::sQueries;
    if (!Cmn_VERIFY(gConsole) || !IsValid())
        return Cmn_String();
    const DM_StripType strip = GetStripType();
    const bool mains = strip.GetType() == eStripType_Output_LCR;
    switch (GetUserType())
    {
    case eOutputUserType_StripOutput:
        if (!inShort)
            return Cmn_String("Output");
        // In the short form a main strip is named by its side, using the strip index as an ESide
        // value; other masters are named by their type.
        return mains ? DM_StripType::GetSideName(static_cast<ESide>(strip.GetIndex()))
                     : DM_StripType::GetTypeName(strip.GetType(), true);
    case eOutputUserType_DirectOutput:
        return Text(inShort, "Direct Output", "Dir");
    case eOutputUserType_HWInsert:
        return Cmn_String(mains ? "Main Insert" : "Insert");
    case eOutputUserType_PlugInOutput:
    {
        if (inShort)
            return Cmn_String("PI");
        Cmn_String name(" Out ");
        name += GetPlugInOutput();
        return name;
    }
    case eOutputUserType_MonitorBus:
        return Cmn_String("Mon");
    default:
        return Cmn_String();
    }
}

// The long form is owner, blank, use; the short form puts the use in brackets. A monitor bus stops
// after the owner name, which already gives bus and side.
Cmn_String DM_OutputUser::GetDescription(bool inShort, bool inAlternativeName) const
{
    // Nobody uses the output: nothing to describe.
    if (GetUserType() == eOutputUserType_None)
        return Cmn_String();
    Cmn_String text = GetOwnerName(inShort);
    const DM_StripType strip = GetStripType();
    if (inAlternativeName && !strip.IsNone() && DM_IF_StripQueries::sQueries)
    {
        const Cmn_String defaultName = DM_IF_StripQueries::sQueries->GetDefaultName(strip);
        if (defaultName != text)
        {
            text += " (";
            text += defaultName;
            text += ")";
        }
    }
    if (GetUserType() == eOutputUserType_MonitorBus)
        return text;
    text += ' ';
    if (inShort)
    {
        text += '(';
        text += GetUseName(inShort);
        text += ')';
    }
    else
        text += GetUseName(inShort);
    return text;
}

bool DM_OutputAssignments::CanAssignOutputToMasterStrip(DM_PatchBayIO inOutput,
                                                        DM_StripType inStrip, bool inLeftSide) const
{
    if (!Cmn_VERIFY(inOutput.IsRealOutput()) || !Cmn_VERIFY(inStrip.IsAnAudioMaster()))
        return false;
    const DM_IF_StripQueries* console = DM_IF_StripQueries::sQueries;
    // Without a console there are no sides to count, so the assignment is allowed.
    if (!console)
        return true;
    // The side that drives this output now gives it up, so it counts only when it keeps another.
    DM_OutputUser owner;
    // The result can be ignored because owner is set in both cases, and the type test below
    // rejects a free output.
    GetAssignment(inOutput, owner);
    // The type is tested first so that the strip field is decoded for strip outputs alone.
    const bool ownerIsMaster = owner.GetUserType() == eOutputUserType_StripOutput &&
                               owner.GetStripType().IsAnAudioMaster();

    static const struct
    {
        EStripType mType;
        int32_t mCount;
    } sMasters[] = {
        {eStripType_Output_Aux, cMaxNumberAuxOutputStrips},
        {eStripType_Output_Group, cMaxNumberGroupOutputStrips},
        {eStripType_Output_Matrix, cMaxNumberMatrixOutputStrips},
        {eStripType_Output_ZK, cMaxNumberZKOutputStrips},
        {eStripType_Output_LCR, cMaxNumberLCROutputStrips},
    };
    int32_t sidesOnOutputs = 0;
    for (const auto& kind : sMasters)
    {
        for (int32_t index = 0; index < kind.mCount; ++index)
        {
            const DM_StripType strip(kind.mType, index);
            // Auxes beyond the bus mode's count and the racks' missing masters are not there.
            if (!console->StripIsAvailable(strip))
                continue;
            // Side 0 stands for left, the one side that a mono strip has.
            const int32_t sideCount = console->IsStereo(strip) ? 2 : 1;
            for (int32_t side = 0; side < sideCount; ++side)
            {
                const bool left = side == 0;
                // The requesting side is left out: it may already drive outputs, and the limit
                // applies to the others.
                if (strip == inStrip && left == inLeftSide)
                    continue;
                int32_t outputs =
                    console->GetNumberAssignedOutputs(strip, static_cast<ESide>(side));
                // The console's count still includes inOutput, so it is taken off its present
                // owner. With 51 other sides on outputs, one of them driving nothing but inOutput,
                // that side drops to 0 and the total of 50 passes.
                if (ownerIsMaster && owner.GetStripType() == strip && owner.IsLeftSide() == left)
                    --outputs;
                if (outputs > 0)
                    ++sidesOnOutputs;
            }
        }
    }
    return sidesOnOutputs <= cMaxNumberMasterSidesOnOutputs;
}
