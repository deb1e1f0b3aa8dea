// The console's questions about its strips: how many of a kind are in use, the strips in bank
// order, the targeted strip, bank safety, selection and solo state, the all-strips recall-safe
// flags, and the link program's settings. Every read goes through GetImageValue, so a client copy
// answers as the data model does.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
// Answers questions about the console's strips from current property values and asks for a few
// changes that follow from them. The strip counts are the base: the numbered lookups walk the
// kinds by these counts, so a changed count shifts the numbers of the strips behind it. Bank
// safety joins three shared tables: the input layout, the fader banking and the bank held on a
// fader. The recall-safe functions fold the strips' isolation flags into one flag per group and
// one for all. Property changes go out through RequestSetValue instead of being written in place.
constexpr int32_t kTN48MainRack = 2;
constexpr int32_t kSmallSurfacePhysicalFaders = 16;
constexpr int32_t kSarvelSurface = 2;
// Divides an FX return's index into a place and a bank: index 10 is place 10 % 8 = 2 in bank 10 /
// 8 + 5 = 6.
constexpr int32_t kFXReturnsPerBank = 8;
// FX returns bank from bank 5 on.
constexpr int32_t kFirstFXReturnBank = 5;
// The console counters: selected input and output strips, then the solo counters read here.
constexpr int32_t kMasterSoloCounters[2] = {cDM_SoloedOutputsCounter, cDM_SoloedVCAsCounter};
// The targeted side: the sixth interaction switch picks the input target.
constexpr int32_t kTargetSideSwitch = 5;
// The domain of the solo-state command record.
constexpr int32_t kSoloStateDomain = 11;

// The order of the master strips in a bank.
constexpr EStripType kMasterBankOrder[] = {eStripType_Output_LCR, eStripType_Output_Group,
                                           eStripType_Output_Aux, eStripType_Output_Matrix,
                                           eStripType_Output_ZK,  eStripType_VCA};

// Saving and loading share these value names, so renaming one makes a setting that is already
// stored unreadable.
constexpr const char* kLinkEnabledValue = "TolvaLink Enabled";
constexpr const char* kLinkSystemNameValue = "TolvaLink System Name";
constexpr const char* kLinkTCPPortValue = "TolvaLink TCP Port";
} // namespace

int32_t DM_SharedConsole::GetNumberStrips(EStripType inType) const
{
    return GetNumberStrips(inType, -1);
}

// The surface kind matters for the ZK outputs alone. A negative kind means the console's present
// main rack, while a kind of 0 or more asks what the count would be on that rack.
int32_t DM_SharedConsole::GetNumberStrips(EStripType inType, int32_t inSurfaceKind) const
{
    switch (inType)
    {
    case eStripType_None:
        return 0;
    // A configured count never runs past the strips the console holds: every loop over the
    // strips of a kind stops at the last one that exists.
    case eStripType_Input_MicLine:
        return std::clamp(GetImageValue(mNumberChannels), 0, cMaxNumberMicLineInputStrips);
    case eStripType_Input_FXReturn:
        return std::clamp(GetImageValue(mConfiguration).mNumFXReturns, 0,
                          cMaxNumberFXReturnInputStrips);
    case eStripType_Output_Aux:
        return GetImageValue(mConfiguration).GetNumberAuxes();
    case eStripType_Output_Group:
    case eStripType_Output_Matrix:
    case eStripType_VCA:
        return 8;
    case eStripType_Output_ZK:
    {
        const int32_t surfaceKind =
            inSurfaceKind >= 0 ? inSurfaceKind : GetImageValue(mCurrentHWEnvironment).mMainRackType;
        // A count of 0 is enough to drop the ZK kind from the bank order, because the numbered
        // walk passes over a kind without strips.
        return surfaceKind == kTN48MainRack ? 0 : 8;
    }
    case eStripType_Output_LCR:
        return 3;
    default:
        Cmn_VERIFY(false);
        return 0;
    }
}

// Matrix and ZK outputs give 8 whatever the rack is, and mic/line inputs take the configuration's
// channel number instead of mNumberChannels. The other kinds fall back to the count in use.
int32_t DM_SharedConsole::GetMaxNumberStrips(EStripType inType) const
{
    if (inType == eStripType_Output_Matrix || inType == eStripType_Output_ZK)
        return 8;
    if (inType == eStripType_Input_MicLine)
        return std::clamp(GetImageValue(mConfiguration).mNumChannels, 0,
                          cMaxNumberMicLineInputStrips);
    return GetNumberStrips(inType);
}

// Numbers start at 1 and run through the kinds in bank order. Number 13 starts as index 12; the 3
// mains leave 9, the 8 groups leave 1, so with two or more auxes it is the aux at index 1. A
// number outside the range gives null, which callers use to end their loops.
DM_Strip* DM_SharedConsole::GetNthMasterStrip(int32_t inNth)
{
    if (inNth < 1)
        return nullptr;
    int32_t index = inNth - 1;
    for (EStripType type : kMasterBankOrder)
    {
        const int32_t count = GetNumberStrips(type);
        if (index < count)
            return mStrips.GetStrip(DM_StripType(type, index));
        index -= count;
    }
    return nullptr;
}

// Sums the same kinds that GetNthMasterStrip walks, so the result is also the highest number that
// lookup accepts.
int32_t DM_SharedConsole::GetNumberMasterStrips() const
{
    int32_t count = 0;
    for (EStripType type : kMasterBankOrder)
        count += GetNumberStrips(type);
    return count;
}

// Inputs come first, then the masters. With 48 mic/line strips and 8 FX returns, number 57 becomes
// master number 1.
DM_Strip* DM_SharedConsole::GetNthStrip(int32_t inNth)
{
    const int32_t inputs =
        GetNumberStrips(eStripType_Input_MicLine) + GetNumberStrips(eStripType_Input_FXReturn);
    if (inNth >= 1 && inNth <= inputs)
        return mStrips.GetNthInputStrip(inNth);
    // A number below 1 also lands here, stays below 1 after the subtraction and so gives null.
    return GetNthMasterStrip(inNth - inputs);
}

int32_t DM_SharedConsole::GetTotalNumberStrips() const
{
    return GetNumberStrips(eStripType_Input_MicLine) + GetNumberStrips(eStripType_Input_FXReturn) +
           GetNumberMasterStrips();
}

// Kind 0 is the last input target, kind 1 the last output target, and kind 2 the one on the side
// now targeted. Another kind fails the check and gives a none strip type.
DM_StripType DM_SharedConsole::GetLastTarget(int32_t inKind) const
{
    switch (inKind)
    {
    case 0:
        return GetImageValue(mLastInputTarget);
    case 1:
        return GetImageValue(mLastOutputTarget);
    case 2:
        return GetImageValue(mInteractionSwitches[kTargetSideSwitch])
                   ? GetImageValue(mLastInputTarget)
                   : GetImageValue(mLastOutputTarget);
    default:
        Cmn_VERIFY(false);
        return DM_StripType();
    }
}

DM_StripType DM_SharedConsole::GetTargetedStrip() const
{
    return GetLastTarget(2);
}

// Hands out the property itself, not its value, so a caller can request a change of side through
// it.
DM_Property<bool>& DM_SharedConsole::GetTargetSideSwitch()
{
    return mInteractionSwitches[kTargetSideSwitch];
}

// The flag tested is the strip's selection. Both ends count from 1 and are included, and 0 leaves
// an end open: with 48 strips, 0 to 0 covers all 48 and 40 to 60 covers 40 to 48.
bool DM_SharedConsole::AnyStripFlaggedInRange(EStripType inType, int32_t inFirst,
                                              int32_t inLast) const
{
    const int32_t count = GetNumberStrips(inType);
    // Has to come before the clamping below, since std::clamp needs a lower bound that is not
    // above the upper one, and 1 to 0 would break that.
    if (count == 0)
        return false;
    const auto place = [count](int32_t inNumber, int32_t inDefault)
    {
        return inNumber == 0 ? inDefault : std::clamp(inNumber, 1, count);
    };
    const int32_t first = place(inFirst, 1);
    const int32_t last = place(inLast, count);
    // Tested after clamping, so 60 to 50 on 48 strips becomes 48 to 48 and passes, while 5 to 3
    // fails.
    if (!Cmn_VERIFY(first <= last))
        return false;
    for (int32_t number = first; number <= last; ++number)
    {
        const DM_Strip* strip = FindStrip(DM_StripType(inType, number - 1));
        if (strip != nullptr && GetImageValue(strip->mIsSelected))
            return true;
    }
    return false;
}

int32_t DM_SharedConsole::GetNumberPhysicalFaders() const
{
    return GetImageValue(mCurrentHWEnvironment).mMainRackType == kTN48MainRack
               ? kSmallSurfacePhysicalFaders
               : cMaxNumberPhysicalFaders;
}

// Gives the strip's place in the input layout, counted from 0, or -1 if the layout doesn't hold
// it.
int32_t DM_SharedConsole::FindInputStripLayoutIndex(DM_StripType inStrip) const
{
    const DM_InputStripLayout layout = GetImageValue(mInputStripLayout);
    const int32_t count = std::min(layout.mCount, cInputStripLayoutSize);
    // Starts at the strip's own index, where it sits while the layout is in plain order, and looks
    // only at the places in use.
    for (int32_t position = inStrip.GetIndex(); position < count; ++position)
        if (layout.mStrips[position] == inStrip)
            return position;
    // The second pass covers the whole table, so it finds a strip moved ahead of its own index as
    // well as one in a place beyond mCount.
    for (int32_t position = 0; position < cInputStripLayoutSize; ++position)
        if (layout.mStrips[position] == inStrip)
            return position;
    return -1;
}

// Finds the physical fader, counted from 0, on which the strip would be held. The layout position
// is filled in only for mic/line strips; FX returns leave it at -1, so callers must not look up a
// bank with it for them.
int32_t DM_SharedConsole::GetBankSafeIndex(DM_StripType inStrip, int32_t& outLayoutPosition) const
{
    outLayoutPosition = -1;
    if (!Cmn_VERIFY(inStrip.IsAnInput()))
        return -1;
    const DM_FaderBankingInfo banking = GetImageValue(mNumberFadersInBank);
    if (inStrip.GetType() == eStripType_Input_FXReturn)
    {
        // The FX returns bank from the banking's FX-return start (counted from 1).
        const int32_t index = GetImageValue(mConsoleType).mCSType == kSarvelSurface
                                  ? inStrip.GetIndex()
                                  : inStrip.GetIndex() % kFXReturnsPerBank;
        // With a start of 17, the FX return at index 10 gives 17 - 1 + 2 = 18. On the surface kind
        // that keeps the full index it gives 26.
        return banking.mByteB - 1 + index;
    }
    outLayoutPosition = FindInputStripLayoutIndex(inStrip);
    if (outLayoutPosition < 0)
        return -1;
    return banking.GetFaderOfLayoutIndex(outLayoutPosition);
}

// Gives 0 if the strip's fader holds no bank, 1 if it holds this strip's bank and 2 if it holds
// another one. Strips that are not inputs give 0.
int32_t DM_SharedConsole::GetBankSafeState(DM_StripType inStrip) const
{
    if (!inStrip.IsAnInput())
        return 0;
    int32_t layoutPosition = -1;
    const int32_t bankSafeIndex = GetBankSafeIndex(inStrip, layoutPosition);
    if (!Cmn_VERIFY(bankSafeIndex >= 0 && bankSafeIndex < cMaxNumberPhysicalFaders))
        return 0;
    const int32_t bank = GetImageValue<EBankSafeType>(mBankSafeTypes[bankSafeIndex]);
    const int32_t expected =
        inStrip.GetType() == eStripType_Input_MicLine
            ? GetImageValue(mNumberFadersInBank).GetFaderBankOfLayoutIndex(layoutPosition)
            : inStrip.GetIndex() / kFXReturnsPerBank + kFirstFXReturnBank;
    if (bank == 0)
        return 0;
    return bank == expected ? 1 : 2;
}

// The yes-or-no form of GetBankSafeState. It differs in taking a strip without a fader as a normal
// case, where the other function fails a check.
bool DM_SharedConsole::IsStripBankSafe(DM_StripType inStrip) const
{
    if (!inStrip.IsAnInput())
        return false;
    int32_t layoutPosition = -1;
    const int32_t bankSafeIndex = GetBankSafeIndex(inStrip, layoutPosition);
    // A strip on no physical fader (the banking not worked out yet, or no layout place) is not
    // held on one.
    if (bankSafeIndex < 0)
        return false;
    if (!Cmn_VERIFY(bankSafeIndex < cMaxNumberPhysicalFaders))
        return false;
    const int32_t bank = GetImageValue<EBankSafeType>(mBankSafeTypes[bankSafeIndex]);
    if (inStrip.GetType() == eStripType_Input_FXReturn)
        return bank == inStrip.GetIndex() / kFXReturnsPerBank + kFirstFXReturnBank;
    const int32_t expected =
        GetImageValue(mNumberFadersInBank).GetFaderBankOfLayoutIndex(layoutPosition);
    // Bank 0 means that the fader holds none. Without the first test, a strip whose own bank comes
    // out as 0 would match such a fader and count as held.
    return expected != 0 && bank == expected;
}

// Tells whether a change to this strip should go to the whole selection: the strip is selected,
// the select buttons are in mode 0 and more than one strip on its side is selected. False, also
// for null, means the strip alone.
bool DM_SharedConsole::CheckStripSettingAgainstMode(const DM_Strip* inStrip) const
{
    if (inStrip == nullptr || !GetImageValue(inStrip->mIsSelected) ||
        GetImageValue<ESelectButtonMode>(mSelectButtonMode) != 0)
        return false;
    const int32_t counter = inStrip->GetStripType().IsAnInput() ? cDM_SelectedInputsCounter
                                                                : cDM_SelectedOutputsCounter;
    return GetImageValue(mConsoleCounters[counter]) > 1;
}

// All-strips recall-safe flags.

bool DM_SharedConsole::ComputeAllSafeFlag(int32_t inFlag) const
{
    // Flags 1 to 9 each stand for one group of strips, and the switch turns the flag into a kind
    // and an index range. The default of 8 strips from index 0 serves the groups that set no range
    // of their own.
    EStripType type = eStripType_None;
    int32_t first = 0;
    int32_t count = 8;
    switch (inFlag)
    {
    case 1:
        type = eStripType_Input_MicLine;
        count = cMaxNumberMicLineInputStrips;
        break;
    case 2:
        type = eStripType_Input_FXReturn;
        count = cMaxNumberFXReturnInputStrips;
        break;
    case 3:
        // Left and right only: the third mains strip does not count.
        type = eStripType_Output_LCR;
        count = 2;
        break;
    case 4:
    case 5:
        type = eStripType_Output_Aux;
        // The auxes are split over two flags: flag 4 takes indices 0 to 7 and flag 5 takes 8 to
        // 15.
        first = inFlag == 4 ? 0 : 8;
        break;
    case 6:
        type = eStripType_Output_ZK;
        break;
    case 7:
        type = eStripType_Output_Matrix;
        break;
    case 8:
        type = eStripType_Output_Group;
        break;
    case 9:
        type = eStripType_VCA;
        break;
    default:
        return Cmn_VERIFY(false);
    }
    // The ranges are fixed and don't follow the counts in use, so an unused strip that isn't
    // isolated also keeps its flag false. FindStrip must know each index in them, as its result is
    // used directly.
    for (int32_t index = first; index < first + count; ++index)
        if (!GetImageValue(FindStrip(DM_StripType(type, index))->mIsAutoIsolated))
            return false;
    return true;
}

// A none strip refreshes all nine group flags, and a given strip only the flag of its group. The
// summary at index 0 is requested again in either case.
void DM_SharedConsole::UpdateAllSafeFlags(DM_StripType inStrip)
{
    // Indexed by the numeric value of EStripType, so the order has to change together with that
    // enum. The auxes map to 4 here and are moved to 5 below from index 8 on.
    constexpr int32_t kFlagOfType[] = {0, 1, 2, 4, 8, 7, 6, 3, 9};
    if (inStrip.IsNone())
    {
        for (int32_t flag = 1; flag < 10; ++flag)
            mAllStripsSafe[flag].RequestSetValue(ComputeAllSafeFlag(flag));
    }
    else if (inStrip.GetType() > eStripType_VCA || !inStrip.IsValid())
        Cmn_VERIFY(false);
    else
    {
        int32_t flag = kFlagOfType[inStrip.GetType()];
        if (inStrip.GetType() == eStripType_Output_Aux && inStrip.GetIndex() >= 8)
            flag = 5;
        // A strip that isn't isolated settles its flag as false at once, and the scan of its group
        // is skipped.
        const bool safe = GetImageValue(FindStrip(inStrip)->mIsAutoIsolated);
        mAllStripsSafe[flag].RequestSetValue(safe && ComputeAllSafeFlag(flag));
    }
    bool all = true;
    for (int32_t flag = 1; flag < 10; ++flag)
        all = all && GetImageValue(mAllStripsSafe[flag]);
    mAllStripsSafe[0].RequestSetValue(all);
}

// Solo, gain guessing and surface modes.

bool DM_SharedConsole::IsAnySoloActive() const
{
    return GetImageValue(mConsoleCounters[cDM_SoloedInputsCounter]) > 0 ||
           GetImageValue(mConsoleCounters[kMasterSoloCounters[0]]) > 0 ||
           GetImageValue(mConsoleCounters[kMasterSoloCounters[1]]) > 0 ||
           GetImageValue(mKeyListenIsSolod);
}

// Reports one kind even if several solos are on, in a fixed order: key listen is 0, input solos
// are 1, and output or VCA solos are 2.
void DM_SharedConsole::SendSoloStateCommand()
{
    int32_t kind = -1;
    if (GetImageValue(mKeyListenIsSolod))
        kind = 0;
    else if (GetImageValue(mConsoleCounters[cDM_SoloedInputsCounter]) != 0)
        kind = 1;
    else if (GetImageValue(mConsoleCounters[kMasterSoloCounters[0]]) != 0 ||
             GetImageValue(mConsoleCounters[kMasterSoloCounters[1]]) != 0)
        kind = 2;
    // With nothing soloed no command goes out, so the end of a solo is not reported from here.
    if (kind < 0)
        return;
    DM_Command command;
    command.mDomain = kSoloStateDomain;
    command.mCommand = kind;
    mCommanders[0].RequestSetValue(command);
}

// Walks the strip arrays themselves instead of the numbered lookup, so strips beyond the
// configured count are reached too.
void DM_SharedConsole::CancelGainGuessOnInputStrips()
{
    const auto forEachInput = [this](auto inStep)
    {
        for (DM_MicLineInputStrip& strip : mStrips.mMicLineStrips)
            inStep(strip);
        for (DM_FXReturnInputStrip& strip : mStrips.mFXReturnStrips)
            inStep(strip);
    };
    bool guessing = false;
    forEachInput([&](DM_InputStrip& inStrip)
                 { guessing = guessing || GetImageValue(inStrip.mIsGuessingGain); });
    // Requests go out only if at least one strip is guessing, but then to all input strips, which
    // spares a stream of needless requests in the usual case.
    if (guessing)
        forEachInput([](DM_InputStrip& inStrip)
                     { inStrip.mIsGuessingGain.RequestSetValue(false); });
}

// Both bounds are included, and one matching mode is enough.
bool DM_SharedConsole::IsAnyInputStripBottomRotaryModeInRange(int32_t inLow, int32_t inHigh) const
{
    for (const DM_CSInputStripBottomRotaryMode& mode : mInputStripBottomRotaryModes)
    {
        const int32_t value = GetImageValue<int32_t>(mode);
        if (value >= inLow && value <= inHigh)
            return true;
    }
    return false;
}

// True if the test holds for the given strip or, when that strip is selected, for another selected
// input. Unlike ApplyToInputStripSelection, it doesn't look at the select-button mode.
bool DM_SharedConsole::TestInputStripSelection(DM_InputStrip& inStrip,
                                               const std::function<bool(DM_InputStrip&)>& inTest)
{
    if (inTest(inStrip))
        return true;
    if (!GetImageValue(inStrip.mIsSelected))
        return false;
    for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
        if (strip != &inStrip && GetImageValue(strip->mIsSelected) && inTest(*strip))
            return true;
    return false;
}

// The given strip gets the step first, selected or not; the other selected inputs follow only if
// it is part of the selection.
void DM_SharedConsole::ApplyToInputStripSelection(DM_InputStrip& inStrip,
                                                  const std::function<void(DM_InputStrip&)>& inStep)
{
    inStep(inStrip);
    // In select-button mode 1 the selection serves another purpose.
    if (!GetImageValue(inStrip.mIsSelected) ||
        GetImageValue<ESelectButtonMode>(mSelectButtonMode) == 1)
        return;
    // Leaving out the given strip matters for steps that toggle or add, since a second run would
    // undo or double the change. The walk ends at the null after the last input.
    for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
        if (strip != &inStrip && GetImageValue(strip->mIsSelected))
            inStep(*strip);
}

void DM_SharedConsole::SendTextToGUI(const Cmn_String& inText)
{
    DM_ChangeMessage(*this).SendTextMessage(inText, kClientMask_GUI);
}

// The name counts switches from 1, so switches 2 and 3 are indices 1 and 2.
bool DM_SharedConsole::IsStateSwitch2Or3On() const
{
    return GetImageValue(mStateSwitches[1]) || GetImageValue(mStateSwitches[2]);
}

bool DM_SharedConsole::IsFineAdjustActive() const
{
    // The end pointer is first plus count, one past the last switch of the group, and any one
    // switch being on is enough.
    return std::any_of(mStateSwitches + cDM_FirstFineAdjustSwitch,
                       mStateSwitches + cDM_FirstFineAdjustSwitch + cDM_FineAdjustSwitchCount,
                       [this](const DM_Property<bool>& inSwitch)
                       { return GetImageValue(inSwitch); });
}

bool DM_SharedConsole::IsStateSwitch9On() const
{
    return GetImageValue(mStateSwitches[8]);
}

bool DM_SharedConsole::IsResetToDefaultActive() const
{
    return std::any_of(
        mStateSwitches + cDM_FirstResetToDefaultSwitch,
        mStateSwitches + cDM_FirstResetToDefaultSwitch + cDM_ResetToDefaultSwitchCount,
        [this](const DM_Property<bool>& inSwitch) { return GetImageValue(inSwitch); });
}

// The link program's settings live in the preferences, not in the show.

void DM_SharedConsole::SaveLinkSettings() const
{
    // Saving in stand-alone mode is treated as a caller's mistake, whereas LoadLinkSettings simply
    // returns there.
    if (!Cmn_VERIFY(!LS_Startel::IsStandAlone()))
        return;
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    preferences.Write(kLinkEnabledValue, GetImageValue(mLinkProgram.mIsEnabled));
    const DM_Name<64> name = GetImageValue(mLinkProgram.mSystemName);
    Cmn_String text;
    // The length is passed along with the text, so the copy takes just the characters that the
    // fixed-size name holds.
    text.Set(name.mText, static_cast<int32_t>(name.GetLength()));
    preferences.Write(kLinkSystemNameValue, text);
    preferences.Write(kLinkTCPPortValue, GetImageValue<uint16_t>(mLinkProgram.mTCPPort));
}

// A missing enabled flag or port leaves the present value untouched. The system name is requested
// in any case, either as stored or as a default built from the control surface's name.
void DM_SharedConsole::LoadLinkSettings()
{
    if (LS_Startel::IsStandAlone())
        return;
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    bool enabled = false;
    if (preferences.Read(kLinkEnabledValue, enabled))
        mLinkProgram.mIsEnabled.RequestSetValue(enabled);
    Cmn_String name;
    if (!preferences.Read(kLinkSystemNameValue, name))
    {
        name = "Tolva ";
        name += GetImageValue(mConsoleType).GetControlSurfaceName();
    }
    mLinkProgram.mSystemName.RequestSetValue(DM_Name<64>(name.c_str()));
    uint16_t port = 0;
    if (preferences.Read(kLinkTCPPortValue, port))
        mLinkProgram.mTCPPort.RequestSetValue(port);
}
