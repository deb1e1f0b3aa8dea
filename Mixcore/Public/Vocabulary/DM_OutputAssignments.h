// Who drives each physical output: a master strip's main output, a strip's direct output or
// hardware insert send, a plug-in output of a rack slot, or the monitor bus. One 32-bit word per
// user; the console holds the users of all 160 outputs as one table, stored in show files and
// snapshots as its words.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <array>
#include <cstdint>

enum EOutputUserType : int32_t
{
    eOutputUserType_None = 0,
    eOutputUserType_StripOutput = 1,
    eOutputUserType_DirectOutput = 2,
    eOutputUserType_HWInsert = 3,
    eOutputUserType_PlugInOutput = 4,
    eOutputUserType_MonitorBus = 5,
};

constexpr int32_t cMaxNumberRackEffects = 100;
constexpr int32_t cMaxNumberPlugInOutputs = 8;
constexpr int32_t cMaxPlugInNameLength = 31;
// Master-strip sides that may drive outputs at once.
constexpr int32_t cMaxNumberMasterSidesOnOutputs = 50;

class DM_OutputUser
{
public:
    static constexpr uint32_t cDefault = 0x01008000;

    DM_OutputUser() = default;

    // Each answers false, reports and keeps the default when the result is not valid.
    bool InitAsStripOutput(DM_StripType inStrip, ESide inSide, bool inDirectOut);
    bool InitAsHWInsert(DM_StripType inStrip, ESide inSide);
    bool InitAsPlugInOutput(int32_t inRackSlot, int32_t inOutputNumber);
    bool InitAsMonitorBus(ESide inSide);
    // With inVerify, an invalid word is reported and the default stored instead.
    bool SetFromRaw(uint32_t inValue, bool inVerify);

    uint32_t GetRaw() const { return mValue; }
    EOutputUserType GetUserType() const { return static_cast<EOutputUserType>(mValue & 7); }
    // A strip's main or direct output: what a snapshot's output block keeps of the strip.
    bool IsStripOutput() const
    {
        return GetUserType() == eOutputUserType_StripOutput ||
               GetUserType() == eOutputUserType_DirectOutput;
    }
    // None after a report when the field names no strip.
    DM_StripType GetStripType() const;
    bool IsLeftSide() const { return (mValue & cLeftSide) != 0; }
    int32_t GetPlugInRackPos() const { return static_cast<int32_t>((mValue >> 16) & 0xFF); }
    int32_t GetPlugInOutput() const { return static_cast<int32_t>(mValue >> 24); }

    bool IsValid() const;

    // Who uses the output, how, and both; empty while there is no console or the user is not
    // valid.
    Cmn_String GetOwnerName(bool inShort) const;
    Cmn_String GetUseName(bool inShort) const;
    // With inAlternativeName, a strip's default name follows a user name that differs from it.
    Cmn_String GetDescription(bool inShort, bool inAlternativeName) const;

    bool operator==(const DM_OutputUser&) const = default;

private:
    static constexpr uint32_t cLeftSide = 0x8000;

    bool Init(EOutputUserType inType, DM_StripType inStrip, bool inLeftSide, int32_t inRackSlot,
              int32_t inOutputNumber);

    uint32_t mValue = cDefault;
};
static_assert(sizeof(DM_OutputUser) == 4);

class DM_OutputAssignments
{
public:
    // The user of a real output; false when it has none. An input is reported.
    bool GetAssignment(DM_PatchBayIO inOutput, DM_OutputUser& outUser) const;
    // Anything but a real output changes nothing.
    void SetAssignment(DM_PatchBayIO inOutput, DM_OutputUser inUser);
    // Outputs 1-160; the default user for another number, reported. Inline: a recall asks for
    // every output of every strip.
    DM_OutputUser GetNthAssignment(int32_t inNthAssignment) const
    {
        if (inNthAssignment < 1 || inNthAssignment > cMaxNumberOutputs)
            return ReportNthOutOfRange();
        return mUsers[static_cast<size_t>(inNthAssignment - 1)];
    }
    void SetNthAssignment(int32_t inNthAssignment, DM_OutputUser inUser);

    // The output with the lowest number that has the user; None and false when none.
    bool FindFirstOutput(DM_OutputUser inUser, DM_PatchBayIO& outOutput) const;
    int32_t CountOutputs(DM_OutputUser inUser, DM_PatchBayIO& outFirst) const;
    // Scans from the 0-based cursor; on a hit leaves the cursor just past it, else at 160.
    bool GetNextOutput(int32_t& inOutCursor, DM_OutputUser inUser, DM_PatchBayIO& outOutput) const;
    bool HasUserOfType(EOutputUserType inType) const;
    bool HasAnyAssignment() const;

    // Whether a real output may be given to a side of an audio master strip, this being the
    // console's current table: at most 50 other master-strip sides may drive outputs.
    bool CanAssignOutputToMasterStrip(DM_PatchBayIO inOutput, DM_StripType inStrip,
                                      bool inLeftSide) const;

    bool operator==(const DM_OutputAssignments&) const = default;

private:
    static DM_OutputUser ReportNthOutOfRange();

    std::array<DM_OutputUser, cMaxNumberOutputs> mUsers{};
};
static_assert(sizeof(DM_OutputAssignments) == 640);
