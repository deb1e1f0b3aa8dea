// The value types of the console's properties, as the property system relies on them: each has a
// fixed width (the bytes a property of it publishes), a default, an equality and a copy. Every byte
// of a structure is a member, padding included, so that no stray byte is published and values
// whose members are equal compare equal.
//
// Enumerations are stored as signed 32-bit integers; their owners declare the enumerators. The
// console model's packed words (patch-bay points, effect patches, external sources, output
// assignments, time code) and the surface layouts come from their own headers.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/Public/Engine/DM_FlagBytes.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Enumerations held by properties (EPreviewMode is the property system's own).
enum EMainBus : int32_t;
enum ESelectButtonMode : int32_t;
enum EInsertSlot : int32_t;
enum EAlertControl : int32_t;
enum EModuleControl : int32_t;
enum EFX_EffectState : int32_t;
enum EEQControlType : int32_t;
enum ETolvaConnectionState : int32_t;
enum ECoreControlMode : int32_t;
enum ESoloOperationType : int32_t;
enum ETapTempoFormat : int32_t;
enum ELurrenChannelFormat : int32_t;
enum ELurrenInputSource : int32_t;
enum EStageIOCard : int32_t;
enum EGUIActivePage : int32_t;
enum EMTCGenerateState : int32_t;
enum ESE_State : int32_t;
enum EEffectSettingCommand : int32_t;
enum EDiagnosticType : int32_t;
enum EFaderTest : int32_t;
enum EGroupRoutingIndicatorsMode : int32_t;
enum EFX_RackState : int32_t;
enum ESwitchLEDBehavior : int32_t;
enum EStageIOCardLocation : int32_t;
enum ELumoProcess : int32_t;
enum ESnakeControl : int32_t;
enum EFanStatus : int32_t;
enum EHWMonitoringDevice : int32_t;
enum EBicolorLED : int32_t;
enum EBankSafeType : int32_t;
enum EExtIntControlType : int32_t;

// A value that is one number, compared and copied as that number; TTag keeps the types apart.
template <class TTag, class TNumber, TNumber tDefault = 0> struct DM_NumberValue
{
    TNumber mValue = tDefault;
    bool operator==(const DM_NumberValue&) const = default;
};

// A strip's selection request: its low byte selects (1) or deselects (0), its high byte keeps the
// other selected strips (1).
using DM_SelectionRequest = DM_NumberValue<struct DM_SelectionRequestTag, uint16_t>;
inline DM_SelectionRequest DM_MakeSelectionRequest(bool inSelect, bool inAdd)
{
    return DM_SelectionRequest{static_cast<uint16_t>((inSelect ? 1 : 0) | (inAdd ? 1 : 0) << 8)};
}
using DM_SoloRequest = DM_NumberValue<struct DM_SoloRequestTag, uint16_t>;

using DM_TargetEffectPage = DM_NumberValue<struct DM_TargetEffectPageTag, uint32_t>;

// The graphic EQs of an output strip: the number of the EQ on its left (or only) side in the high
// 16 bits, the right side's in the low 16 bits; 0 for none, else 1 to 24.
struct DM_31BandEQsAssigned
{
    uint32_t mValue = 0;

    DM_31BandEQsAssigned() = default;
    explicit constexpr DM_31BandEQsAssigned(uint32_t inValue) : mValue(inValue) {}
    // A number outside 0-24, or a right number equal to a left one that is not none, is reported
    // and taken as none.
    DM_31BandEQsAssigned(int32_t inLeftSideEQNum, int32_t inRightSideEQNum);

    int32_t GetLeftSideEQNum() const { return static_cast<int32_t>(mValue >> 16); }
    int32_t GetRightSideEQNum() const { return static_cast<int32_t>(mValue & 0xFFFF); }
    bool operator==(const DM_31BandEQsAssigned&) const = default;
};

// The 1-based number of a stored snapshot; 0 or below is none.
using DM_SnapshotTarget = DM_NumberValue<struct DM_SnapshotTargetTag, int32_t>;

// The snapshot cross-fade in progress: when it ends (milliseconds of the common clock) and the
// number of the snapshot that fades. 8-byte aligned; the trailing word does not take part in
// comparisons.
struct DM_XFade
{
    uint64_t mEndTime = 0;
    int32_t mSnapshotNumber = 0;
    int32_t mPadding = 0;

    bool operator==(const DM_XFade& inOther) const
    {
        return mEndTime == inOther.mEndTime && mSnapshotNumber == inOther.mSnapshotNumber;
    }
};

// Gives a physical output to a side of a strip (its main or direct out) or to the monitor bus of
// that side. The GUI sends it byte for byte, so the layout is fixed.
struct DM_StripOutputAssignCommand
{
    DM_StripType mStripType;
    uint16_t mPadding1 = 0;
    ESide mSide = eSide_Left;
    bool mDirectOut = false;
    uint8_t mPadding2 = 0;
    DM_PatchBayIO mOutput;
    bool mMonitorBus = false;
    uint8_t mPadding3[3] = {};

    DM_StripOutputAssignCommand() = default;
    DM_StripOutputAssignCommand(DM_StripType inStripType, ESide inSide, bool inDirectOut,
                                DM_PatchBayIO inOutput, bool inMonitorBus)
        : mStripType(inStripType), mSide(inSide), mDirectOut(inDirectOut), mOutput(inOutput),
          mMonitorBus(inMonitorBus)
    {
    }
    bool operator==(const DM_StripOutputAssignCommand&) const = default;
    // The flag bytes of a command read from a client's bytes become 0 or 1.
    void KeepInRange() { DM_NormaliseFlags(mDirectOut, mMonitorBus); }
};
static_assert(sizeof(DM_StripOutputAssignCommand) == 16);
static_assert(offsetof(DM_StripOutputAssignCommand, mSide) == 4);
static_assert(offsetof(DM_StripOutputAssignCommand, mDirectOut) == 8);
static_assert(offsetof(DM_StripOutputAssignCommand, mOutput) == 10);
static_assert(offsetof(DM_StripOutputAssignCommand, mMonitorBus) == 12);

// A command record: domain, command and three arguments.
constexpr int32_t cNumberIntegerArguments = 3;

struct DM_Command
{
    int32_t mDomain = 0;
    int32_t mCommand = 0;
    int32_t mArguments[cNumberIntegerArguments] = {};

    // Arguments 1 to 3; any other number is reported: the getter gives 0, the setter does nothing.
    int32_t GetNthIntegerArgument(int32_t inNthArgument) const
    {
        return IsArgument(inNthArgument) ? mArguments[inNthArgument - 1] : 0;
    }
    void SetNthIntegerArgument(int32_t inNthArgument, int32_t inValue)
    {
        if (IsArgument(inNthArgument))
            mArguments[inNthArgument - 1] = inValue;
    }
    bool operator==(const DM_Command&) const = default;

private:
    static bool IsArgument(int32_t inNthArgument)
    {
        return inNthArgument > 0 && inNthArgument <= cNumberIntegerArguments
                   ? true
                   : Cmn_Assert::FailedVerify(
                         "inNthArgument > 0 && inNthArgument <= cNumberIntegerArguments", __FILE__,
                         __LINE__);
    }
};
static_assert(sizeof(DM_Command) == 20);

// A command that waits for the user's confirmation. Two of them are equal when their first
// members are, and either both of those are 0 or the second members and the answers agree too.
struct DM_ConfirmedCommand
{
    int32_t mID = 0;
    int32_t mCommand = 0;
    int32_t mArguments[3] = {};
    uint8_t mConfirmed = 0;
    uint8_t mPadding[3] = {};

    bool operator==(const DM_ConfirmedCommand& inOther) const
    {
        if (mID != inOther.mID)
            return false;
        return mID == 0 || (mCommand == inOther.mCommand && mConfirmed == inOther.mConfirmed);
    }
};

// A store command: three words and a path of at most 260 bytes.
struct DM_StoreCommand
{
    static constexpr int kTextSize = 260;

    int32_t mCommand = 0;
    int32_t mArguments[2] = {};
    char mText[kTextSize] = {};

    DM_StoreCommand() = default;
    DM_StoreCommand(const DM_StoreCommand&) = default;
    DM_StoreCommand& operator=(const DM_StoreCommand& inOther)
    {
        mCommand = inOther.mCommand;
        mArguments[0] = inOther.mArguments[0];
        mArguments[1] = inOther.mArguments[1];
        if (this != &inOther)
            DM_Name<kTextSize>::CopyText(mText, inOther.mText, kTextSize);
        return *this;
    }
    bool operator==(const DM_StoreCommand& inOther) const
    {
        return mCommand == inOther.mCommand && mArguments[0] == inOther.mArguments[0] &&
               mArguments[1] == inOther.mArguments[1] &&
               Cmn_CodePage::CompareN(mText, inOther.mText, kTextSize) == 0;
    }
};
// The file commands' record: command, item and argument, and the path.
using DM_FileCommand = DM_StoreCommand;

// What an effect page reports of one control of a plug-in page: whether the plug-in host reported
// it, its name, whether it moves in steps (and how many), three further flags and one further word
// of the host's (a display mode).
struct DM_ObservedControlInfo
{
    int32_t mValid = 0;
    char mName[31] = {};
    uint8_t mDiscrete = 0;
    int32_t mNumberSteps = 0;
    uint8_t mFlags[3] = {};
    uint8_t mPadding = 0;
    int32_t mInfo = 0;

    bool operator==(const DM_ObservedControlInfo& inOther) const
    {
        return mValid == inOther.mValid &&
               Cmn_CodePage::CompareN(mName, inOther.mName, sizeof(mName)) == 0 &&
               mDiscrete == inOther.mDiscrete && mNumberSteps == inOther.mNumberSteps &&
               std::memcmp(mFlags, inOther.mFlags, sizeof(mFlags)) == 0 && mInfo == inOther.mInfo;
    }
};

static_assert(offsetof(DM_ObservedControlInfo, mNumberSteps) == 36);
static_assert(offsetof(DM_ObservedControlInfo, mInfo) == 44);

// The value of such a control: the value word, the second word the host reports with it, and the
// value as a short text of A bytes and a long text of B bytes (terminated only when shorter).
template <int A, int B> struct DM_ObservedControlValue
{
    static constexpr int kPaddingSize = (4 - (A + B) % 4) % 4;
    static_assert(kPaddingSize > 0, "the texts leave a padding to fill");

    int32_t mValue = 0;
    int32_t mValue2 = 0;
    char mShortText[A] = {};
    char mLongText[B] = {};
    uint8_t mPadding[kPaddingSize] = {};

    bool operator==(const DM_ObservedControlValue& inOther) const
    {
        return mValue == inOther.mValue && mValue2 == inOther.mValue2 &&
               Cmn_CodePage::CompareN(mShortText, inOther.mShortText, A) == 0 &&
               Cmn_CodePage::CompareN(mLongText, inOther.mLongText, B) == 0;
    }
};

// The strips of the custom bank (VCA and group spill), one per physical fader, while it is active
// (the flag not 0).
struct DM_CustomBank
{
    DM_StripType mStrips[56];
    uint16_t mIsActive = 0;
    bool operator==(const DM_CustomBank&) const = default;
};

// The input strips in the order of the surface's layout positions. mCount is the number of places
// in use (the last used index + 1, 0 when empty), so that a zeroed value is an empty layout; the
// places after it hold None, a None at or before it is a blank fader.
struct DM_InputStripLayout
{
    DM_StripType mStrips[96];
    int32_t mCount = 0;

    int32_t GetLastUsedIndex() const { return mCount - 1; }
    void SetLastUsedIndex(int32_t inIndex) { mCount = inIndex + 1; }
    bool operator==(const DM_InputStripLayout&) const = default;
};

// Status words of the stage and the front-of-house power supplies.
using DM_StageStatus = DM_NumberValue<struct DM_StageStatusTag, uint32_t>;
using DM_DaskelStatus = DM_NumberValue<struct DM_DaskelStatusTag, uint32_t>;
using DM_FOHPSUStatus = DM_NumberValue<struct DM_FOHPSUStatusTag, uint32_t>;

// An inclusive range of 1-based numbers (snapshots or events); empty when it starts at 0 or below.
struct DM_Range
{
    int32_t mStartNumber = 0;
    int32_t mEndNumber = 0;

    // Wraps like the 32-bit subtraction it is, never overflows.
    int32_t GetCount() const
    {
        if (mStartNumber <= 0)
            return 0;
        return static_cast<int32_t>(int64_t{mEndNumber} - mStartNumber + 1);
    }
    // (0, 0): nothing selected.
    bool IsEmpty() const { return mStartNumber == 0 && mEndNumber == 0; }
    bool operator==(const DM_Range&) const = default;
};
