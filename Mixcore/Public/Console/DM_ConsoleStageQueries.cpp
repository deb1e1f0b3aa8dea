// The console's questions about the stage inputs and the stage cards, and the changes that follow
// from them: gains, pads, phantom power and the per-card settings of the inputs that feed input
// strips. Every read goes through GetImageValue, so a client copy answers as the data model does.
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"

namespace
{
// Card-channel capabilities of a stage input (DM_PatchBayIO::GetStageChannelCapabilities).
constexpr uint32_t kCapInput = 0x001;
constexpr uint32_t kCapMicPre = 0x004;
constexpr uint32_t kCapPad = 0x008;
constexpr uint32_t kCapPhantom = 0x010;
constexpr uint32_t kCapFeatureA = 0x040;
constexpr uint32_t kCapFeatureB = 0x080;
constexpr uint32_t kCapDigital = 0x100;
constexpr uint32_t kCapAnalog = 0x200;

// Stages split here: with 96 inputs, 1 to 48 belong to the first stage and 49 to 96 to the second,
// and each half has its own input source.
constexpr int32_t kHalfStageInputs = cMaxNumberStageInputs / 2;
// Divisor that turns a 0-based stage input into an element of mStageInputCardKindsKept, so inputs
// 8 to 15 share element 1.
constexpr int32_t kInputsPerCardIndex = 8;
// Where the control words of location kinds 1, 2 and 3 start among the 29 words.
constexpr int32_t kControlWordsPerLocation = 12;
// Twelve words each for location kinds 1 and 2 leave five for kind 3, whose slots 0 to 4 land on
// words 24 to 28.
constexpr int32_t kNumberControlWords = 29;
// The control-word bits of channel pairs 0-3 for the digital feature.
constexpr int32_t kPairDigitalBits[4] = {6, 7, 13, 14};
// A stage input whose pad is switched moves its gain by 20 dB.
constexpr int32_t kPadGainStep = 200;

// Every bit of the mask must be present, not just one of them. An empty mask is satisfied by any
// capabilities, even 0.
bool Has(uint32_t inCapabilities, uint32_t inMask)
{
    return (inCapabilities & inMask) == inMask;
}

bool IsReplacingSource(int32_t inSource)
{
    return inSource == eInputSource_Jessek || inSource == eInputSource_MADI;
}

// Inputs 0-based of a stage: 0-47 or 48-95.
int32_t FirstInputOf(bool inStage1)
{
    return inStage1 ? 0 : kHalfStageInputs;
}
} // namespace

// One source setting covers a whole half, so an answer for one input holds for the other 47 as
// well.
int32_t DM_SharedConsole::GetStageInputSource(bool inSecondHalf) const
{
    const CME_ConfigDescriptor configuration = GetImageValue(mConfiguration);
    return inSecondHalf ? configuration.mInputSource49To96 : configuration.mInputSource1To48;
}

// inNth counts from 1. The pointer refers to an element of the console's own array, so the caller
// must not free it, and it is null when inNth is out of range.
DM_MicPreInputGainControl* DM_SharedConsole::GetNthStageInputMicPreGainControl(int32_t inNth)
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberStageInputs))
        return nullptr;
    return &mInputGains[inNth - 1];
}

DM_NonMicPreInputGainControl* DM_SharedConsole::GetNthStageInputDigitalGainControl(int32_t inNth)
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberStageInputs))
        return nullptr;
    return &mDigitalStageInputGains[inNth - 1];
}

DM_NonMicPreInputGainControl* DM_SharedConsole::GetNthStageInputReplacedGainControl(int32_t inNth)
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberStageInputs))
        return nullptr;
    return &mJessekInputGains[inNth - 1];
}

bool DM_SharedConsole::IsStageInputReplaced(int32_t inNth) const
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberStageInputs))
        return false;
    // Input 48 still belongs to the first half, since 48 > 48 is false; input 49 is the first to
    // read the second half's source.
    return IsReplacingSource(GetStageInputSource(inNth > kHalfStageInputs));
}

// Only the group of the input is looked at, never its index, so any index in a stage group gets
// that stage's answer. Groups other than the two stages are never replaced.
bool DM_SharedConsole::IsPatchBayInputReplaced(DM_PatchBayIO inInput) const
{
    switch (inInput.GetType())
    {
    case ePatchBayType_Stage1:
        return IsReplacingSource(GetStageInputSource(false));
    case ePatchBayType_Stage2:
        return IsReplacingSource(GetStageInputSource(true));
    default:
        return false;
    }
}

// Splits the replaced state together with IsStage1ReplacedForVSC: for a replacing source the VSC
// flag decides which of the two is true, and for any other source both are false.
bool DM_SharedConsole::IsStage1ReplacedOutright() const
{
    return IsReplacingSource(GetStageInputSource(false)) &&
           !GetImageValue(mConfiguration).mUseOrvend1ForVSC;
}

bool DM_SharedConsole::IsStage2ReplacedOutright() const
{
    return IsReplacingSource(GetStageInputSource(true)) &&
           !GetImageValue(mConfiguration).mUseOrvend2ForVSC;
}

bool DM_SharedConsole::IsStage1ReplacedForVSC() const
{
    return IsReplacingSource(GetStageInputSource(false)) &&
           GetImageValue(mConfiguration).mUseOrvend1ForVSC;
}

bool DM_SharedConsole::IsStage2ReplacedForVSC() const
{
    return IsReplacingSource(GetStageInputSource(true)) &&
           GetImageValue(mConfiguration).mUseOrvend2ForVSC;
}

// inChannel counts from 1 while card indices count from 0, hence the subtraction before the
// lookup. A channel outside the cards gives -1, which callers must test before using the result as
// a card kind.
int32_t DM_SharedConsole::GetStageIOCardType(bool inInput, int32_t inChannel) const
{
    const int32_t slotIndex = DM_GetCardIndexOfChannel(inChannel - 1);
    if (inInput)
    {
        if (!Cmn_VERIFY(slotIndex >= 0 && slotIndex < cMaxNumberStageInputCards))
            return -1;
        return GetImageValue<EStageIOCard>(mStageInputCards[slotIndex]);
    }
    if (!Cmn_VERIFY(slotIndex >= 0 && slotIndex < cMaxNumberStageOutputCards))
        return -1;
    return GetImageValue<EStageIOCard>(mStageOutputCards[slotIndex]);
}

// On failure outLocation is left as the caller passed it, so it may be used only when the result
// is not negative.
int32_t DM_SharedConsole::GetStageIOCardTypeAndLocation(bool inInput, int32_t inChannel,
                                                        SStageIOCardLocation& outLocation) const
{
    const int32_t ioCardIndex = DM_GetCardIndexOfChannel(inChannel - 1);
    if (inInput)
    {
        if (!Cmn_VERIFY(ioCardIndex >= 0 && ioCardIndex < cMaxNumberStageInputCards))
            return -1;
        outLocation = GetImageValue(mStageInputCardLocations[ioCardIndex]);
        return GetImageValue<EStageIOCard>(mStageInputCards[ioCardIndex]);
    }
    if (!Cmn_VERIFY(ioCardIndex >= 0 && ioCardIndex < cMaxNumberStageOutputCards))
        return -1;
    outLocation = GetImageValue(mStageOutputCardLocations[ioCardIndex]);
    return GetImageValue<EStageIOCard>(mStageOutputCards[ioCardIndex]);
}

// Finds the two neighbouring cards that work as a pair, starting from either one. The result tells
// whether the card is of a pairing kind, not whether its partner was found: a missing partner
// leaves its output at -1 and the result is still true.
bool DM_SharedConsole::GetStageOutputCardPair(int32_t inOutputCardIndex, int32_t& outFirst,
                                              int32_t& outSecond) const
{
    outFirst = -1;
    outSecond = -1;
    if (!Cmn_VERIFY(inOutputCardIndex >= 0 && inOutputCardIndex < cMaxNumberStageOutputCards))
        return false;
    const auto kind = [this](int32_t inCard)
    {
        return GetImageValue<EStageIOCard>(mStageOutputCards[inCard]);
    };
    const auto rack = [this](int32_t inCard)
    {
        return GetImageValue(mStageOutputCardLocations[inCard]).mRack;
    };
    const int32_t card = inOutputCardIndex;
    switch (kind(card))
    {
    case eStageIOCard_ANetOutput2:
        outSecond = card;
        // The partner must be the card just before, of the matching kind and in the same rack.
        // Testing card > 0 first keeps the lookup from reading index -1.
        if (card > 0 && kind(card - 1) == eStageIOCard_ANetOutput && rack(card - 1) == rack(card))
            outFirst = card - 1;
        return true;
    case eStageIOCard_ANetOutput:
        outFirst = card;
        // The limit of 10 keeps card + 1 at 11 or below, and it has to come first because the kind
        // lookup itself does no range check.
        if (card <= 10 && kind(card + 1) == eStageIOCard_ANetOutput2 &&
            rack(card + 1) == rack(card))
            outSecond = card + 1;
        return true;
    case eStageIOCard_ANetOutput16:
        // Clearing the lowest bit gives the even card of the pair, so cards 4 and 5 both answer 4
        // and 5. Neither the kind nor the rack of the neighbour is examined here, unlike the two
        // cases above.
        outFirst = card & ~1;
        outSecond = outFirst + 1;
        return true;
    default:
        return false;
    }
}

uint32_t DM_SharedConsole::GetStageChannelCapabilities(bool inInput, int32_t inChannel) const
{
    SStageIOCardLocation location;
    const int32_t kind = GetStageIOCardTypeAndLocation(inInput, inChannel, location);
    if (kind < 0)
        return 0;
    // The number of channels per card depends on the rack, so the location has to be read before
    // the channel can be placed. With 8 channels per card, channel 11 gives (11 - 1) % 8 = 2, the
    // third channel of its card.
    const int32_t channelOnCard =
        (inChannel - 1) % DM_PatchBayIO::GetChannelsPerCard(location.mRack);
    return DM_PatchBayIO::GetStageChannelCapabilities(kind, channelOnCard);
}

// All required bits must be there and none of the forbidden ones. A channel without a card has
// capabilities 0, which fails as soon as anything is required; that is why the callers below
// include kCapInput.
bool DM_SharedConsole::StageInputHasCapabilities(int32_t inChannel, uint32_t inRequired,
                                                 uint32_t inForbidden) const
{
    const uint32_t capabilities = GetStageChannelCapabilities(true, inChannel);
    return Has(capabilities, inRequired) && (capabilities & inForbidden) == 0;
}

bool DM_SharedConsole::StageOutputHasCapabilities(int32_t inChannel, uint32_t inRequired,
                                                  uint32_t inForbidden) const
{
    const uint32_t capabilities = GetStageChannelCapabilities(false, inChannel);
    return Has(capabilities, inRequired) && (capabilities & inForbidden) == 0;
}

// Does not check inCardIOIndex itself; the input and output wrappers below do so with their own
// limits. The kind is returned even when the location turns out unusable, so callers must also
// look at outLocationKind.
int32_t DM_SharedConsole::GetStageCardInfo(bool inInput, int32_t inCardIOIndex,
                                           int32_t& outLocationKind, uint16_t& outControlWord) const
{
    outLocationKind = -1;
    outControlWord = 0;
    const int32_t kind = inInput ? GetImageValue<EStageIOCard>(mStageInputCards[inCardIOIndex])
                                 : GetImageValue<EStageIOCard>(mStageOutputCards[inCardIOIndex]);
    // An empty card has no meaningful location, so the outputs stay at -1 and 0.
    if (kind == eStageIOCard_None)
        return kind;
    const SStageIOCardLocation location =
        GetImageValue(inInput ? mStageInputCardLocations[inCardIOIndex]
                              : mStageOutputCardLocations[inCardIOIndex]);
    if (location.mRack < 1 || location.mRack > 3)
    {
        Cmn_VERIFY(false);
        return kind;
    }
    // Set before the slot is checked: a slot outside the control words leaves a valid location
    // kind together with a control word of 0.
    outLocationKind = location.mRack;
    // Racks count from 1, so rack 2, slot 3 gives 3 + 12 * 1 = 15.
    const int32_t word = location.mSlot + kControlWordsPerLocation * (location.mRack - 1);
    if (!Cmn_VERIFY(location.mSlot >= 0 && word < kNumberControlWords))
        return kind;
    // The words are numbered in one run but stored in three arrays, so the start of the array is
    // taken off again: word 15 is element 3 of the second array.
    if (word < kControlWordsPerLocation)
        outControlWord = GetImageValue(mStageCardControlWords1[word]);
    else if (word < 2 * kControlWordsPerLocation)
        outControlWord = GetImageValue(mStageCardControlWords2[word - kControlWordsPerLocation]);
    else
        outControlWord =
            GetImageValue(mStageCardControlWords3[word - 2 * kControlWordsPerLocation]);
    return kind;
}

int32_t DM_SharedConsole::GetStageInputCardInfo(int32_t inCardIOIndex, int32_t& outLocationKind,
                                                uint16_t& outControlWord) const
{
    if (!Cmn_VERIFY(inCardIOIndex >= 0 && inCardIOIndex < cMaxNumberStageInputCards))
        return -1;
    return GetStageCardInfo(true, inCardIOIndex, outLocationKind, outControlWord);
}

int32_t DM_SharedConsole::GetStageOutputCardInfo(int32_t inCardIOIndex, int32_t& outLocationKind,
                                                 uint16_t& outControlWord) const
{
    if (!Cmn_VERIFY(inCardIOIndex >= 0 && inCardIOIndex < cMaxNumberStageOutputCards))
        return -1;
    return GetStageCardInfo(false, inCardIOIndex, outLocationKind, outControlWord);
}

// Reads one setting of an input's card from its control word. The capabilities decide first
// whether the setting exists for this channel; if not, the answer is false whatever the bit holds,
// because the same bit can mean something else on another card.
bool DM_SharedConsole::GetStageInputCardBit(int32_t inNthStageInput, EStageCardBit inBit) const
{
    if (!Cmn_VERIFY(inNthStageInput >= 1 && inNthStageInput <= cMaxNumberStageInputs))
        return false;
    int32_t locationKind = -1;
    uint16_t word = 0;
    const int32_t kind =
        GetStageInputCardInfo(DM_GetCardIndexOfChannel(inNthStageInput - 1), locationKind, word);
    // Covers both an empty card and a card without a usable location; the channels per card below
    // cannot be worked out without the location kind.
    if (kind <= eStageIOCard_None || locationKind < 0)
        return false;
    const int32_t channel = (inNthStageInput - 1) % DM_PatchBayIO::GetChannelsPerCard(locationKind);
    const uint32_t capabilities = DM_PatchBayIO::GetStageChannelCapabilities(kind, channel);
    // Digital here means only that the analog capability is missing. It is a different test from
    // kCapDigital, and some cases below ask for both.
    const bool digital = (capabilities & kCapAnalog) == 0;
    // Two neighbouring channels share a bit: channels 4 and 5 are both pair 2.
    const int32_t pair = channel / 2;
    const auto bit = [word](int32_t inBit)
    {
        return (word >> inBit & 1) != 0;
    };
    // For settings whose four pair bits lie side by side. With a first bit of 8, pair 2 reads bit
    // 10.
    const auto pairBit = [&](int32_t inFirstBit)
    {
        return bit(inFirstBit + pair);
    };
    switch (inBit)
    {
    case eStageCardBit_PairFeature:
        if (!Has(capabilities, kCapInput | kCapFeatureB))
            return false;
        // The control word has bits for four pairs only, so a later pair fails the verification
        // and answers false instead of reading a neighbouring setting's bit.
        return pair < 4 ? pairBit(0) : Cmn_VERIFY(false);
    case eStageCardBit_CardFeature:
        return Has(capabilities, kCapInput | kCapFeatureA) && bit(4);
    case eStageCardBit_CardMode:
        if (!Has(capabilities, kCapInput | kCapFeatureA) || !digital)
            return false;
        // Only a card that also has feature B holds its mode in bit 5. A digital card with feature
        // A alone has one fixed mode and answers true without looking at the word.
        return (capabilities & kCapFeatureB) != 0 ? bit(5) : true;
    case eStageCardBit_PairSetting:
        if (!Has(capabilities, kCapInput) || !digital)
            return false;
        return pair < 4 ? pairBit(8) : Cmn_VERIFY(false);
    case eStageCardBit_PairDigital:
        if (!Has(capabilities, kCapInput | kCapDigital) || !digital)
            return false;
        // These bits are not consecutive, so they come from the table: pair 1 reads bit 7, but
        // pair 2 reads bit 13.
        return pair < 4 ? bit(kPairDigitalBits[pair]) : Cmn_VERIFY(false);
    case eStageCardBit_CardDigital:
        // This is the same bit 6 that pair 0 uses in the case above. The caller has to pick the
        // right question from the card's mode, as GetInputStripCardBitA does.
        return Has(capabilities, kCapInput | kCapDigital) && digital && bit(6);
    }
    return Cmn_VERIFY(false);
}

void DM_SharedConsole::ResetStageReplacedGains(bool inStage1)
{
    for (int32_t i = FirstInputOf(inStage1), end = i + kHalfStageInputs; i < end; ++i)
        mJessekInputGains[i].RequestSetValue(0);
}

// Puts pads and phantom power back to off along with both kinds of gain. The gains used while an
// option card has the inputs are not touched; ResetStageReplacedGains handles those.
void DM_SharedConsole::ResetStageInputGains(bool inStage1)
{
    for (int32_t i = FirstInputOf(inStage1), end = i + kHalfStageInputs; i < end; ++i)
    {
        mInputGains[i].RequestSetValue(0);
        mDigitalStageInputGains[i].RequestSetValue(0);
        mPads[i].RequestSetValue(false);
        mPhantomPowers[i].RequestSetValue(false);
    }
}

namespace
{
// The digital part of a mic-pre gain once the stage preamp's relays take the rest.
int32_t DigitalPartOfMicPreGain(int32_t inGain, bool inHub)
{
    int32_t digital = 0;
    DM_InputGainControl::ComputeStageGain(inGain, true, inHub, digital);
    return digital;
}
} // namespace

// An option card takes a stage's inputs: a digital channel (an input without preamp, not analog)
// keeps its digital gain, any other its mic-pre gain, and the option card's gain starts from the
// digital part of it. Each card remembers which of the two it was.
void DM_SharedConsole::EnterJessekModeStageInputGains(bool inStage1)
{
    // The hub flag belongs to the stage, not to the input, and it changes how a mic-pre gain
    // divides into its analog and digital parts. Leaving must use the same split, or a difference
    // would appear that nobody dialled in.
    const CME_HWEnvironment environment = GetImageValue(mCurrentHWEnvironment);
    const bool hub = inStage1 ? environment.mBrel48APresent : environment.mBrel48BPresent;
    for (int32_t i = FirstInputOf(inStage1), end = i + kHalfStageInputs; i < end; ++i)
    {
        const bool plain = IsStageInputPlain(i + 1);
        if (plain)
        {
            const int32_t gain = GetImageValue<int32_t>(mDigitalStageInputGains[i]);
            // The kept copy is what HaveJessekModeStageInputGainsChanged later compares with, so
            // it must start equal to the option card's gain.
            mDigitalStageInputGainsKept[i].RequestSetValue(gain);
            mJessekInputGains[i].RequestSetValue(gain);
        }
        else
        {
            const int32_t gain = GetImageValue<int32_t>(mInputGains[i]);
            // The whole gain is kept, not just its digital part, because leaving adds the change
            // to it.
            mMicPreGainsKept[i].RequestSetValue(gain);
            mJessekInputGains[i].RequestSetValue(DigitalPartOfMicPreGain(gain, hub));
        }
        // Requested once for each input of the group of eight, all to the same element, so the
        // answer for the last input is the last one requested.
        mStageInputCardKindsKept[i / kInputsPerCardIndex].RequestSetValue(plain);
    }
}

// The option card gives the inputs back: a digital channel takes the card's gain, a mic-pre
// channel its kept gain moved by what changed on the card, switching the pad when the gain leaves
// the preamp's range. Inputs whose card changed kind meanwhile are left alone.
void DM_SharedConsole::LeaveJessekModeStageInputGains(bool inStage1)
{
    const CME_HWEnvironment environment = GetImageValue(mCurrentHWEnvironment);
    const bool hub = inStage1 ? environment.mBrel48APresent : environment.mBrel48BPresent;
    for (int32_t i = FirstInputOf(inStage1), end = i + kHalfStageInputs; i < end; ++i)
    {
        const bool plain = IsStageInputPlain(i + 1);
        // A gain kept for one kind of channel has no meaning for the other, so the entry state and
        // the present state must agree before anything is written.
        if (GetImageValue(mStageInputCardKindsKept[i / kInputsPerCardIndex]) != plain)
            continue;
        const int32_t replacedGain = GetImageValue<int32_t>(mJessekInputGains[i]);
        if (plain)
        {
            mDigitalStageInputGains[i].RequestSetValue(replacedGain);
            continue;
        }
        const int32_t kept = GetImageValue<int32_t>(mMicPreGainsKept[i]);
        // Only the digital part was handed to the option card, so only that part can be compared.
        // If it was 40 on entry and the card now stands at 70, the change is 30, and a kept gain
        // of 300 becomes 330.
        const int32_t delta = replacedGain - DigitalPartOfMicPreGain(kept, hub);
        // Without a change the present gain and pad stay as they are, rather than being
        // overwritten with the kept gain.
        if (delta == 0)
            continue;
        const int32_t gain = kept + delta;
        const bool padOn = GetImageValue(mPads[i]);
        // Below the lowest gain the pad makes up the rest. A result 30 under the minimum becomes
        // 170 above it once the pad's 200 is added. With the pad already on there is nothing left
        // to switch, and the gain is requested as computed in the last branch.
        if (delta <= 0 && gain < mMicPreGainsKept[i].mMinimum && !padOn)
        {
            // The pad goes in before the gain goes up, and in the branch below the gain comes down
            // before the pad comes out. Applied one by one in this order, the requests do not pass
            // through a setting 20 dB too loud.
            mPads[i].RequestSetValue(true);
            mInputGains[i].RequestSetValue(gain + kPadGainStep);
        }
        else if (delta > 0 && gain > mMicPreGainsKept[i].mMaximum && padOn)
        {
            mInputGains[i].RequestSetValue(gain - kPadGainStep);
            mPads[i].RequestSetValue(false);
        }
        else
            mInputGains[i].RequestSetValue(gain);
    }
}

// Makes the same comparison as leaving does, but writes nothing. Cards whose kind changed are
// skipped here too, so they never count as a change.
bool DM_SharedConsole::HaveJessekModeStageInputGainsChanged(bool inStage1) const
{
    const CME_HWEnvironment environment = GetImageValue(mCurrentHWEnvironment);
    const bool hub = inStage1 ? environment.mBrel48APresent : environment.mBrel48BPresent;
    for (int32_t i = FirstInputOf(inStage1), end = i + kHalfStageInputs; i < end; ++i)
    {
        const bool plain = IsStageInputPlain(i + 1);
        if (GetImageValue(mStageInputCardKindsKept[i / kInputsPerCardIndex]) != plain)
            continue;
        const int32_t replacedGain = GetImageValue<int32_t>(mJessekInputGains[i]);
        const int32_t keptGain =
            plain ? GetImageValue<int32_t>(mDigitalStageInputGainsKept[i])
                  : DigitalPartOfMicPreGain(GetImageValue<int32_t>(mMicPreGainsKept[i]), hub);
        if (keptGain != replacedGain)
            return true;
    }
    return false;
}

bool DM_SharedConsole::GetStageRackIOCardsSplit(int32_t& outInputCards,
                                                int32_t& outOutputCards) const
{
    outInputCards = cStageRackIOCardsSplit;
    // The two counts always add up to cMaxNumberStageInputCards.
    outOutputCards = cMaxNumberStageInputCards - cStageRackIOCardsSplit;
    return true;
}

// Stage inputs feeding input strips.

const DM_InputStrip* DM_SharedConsole::FindInputStrip(DM_StripType inStrip) const
{
    // This test is what makes the cast below valid: only strips of an input type may be treated as
    // DM_InputStrip. A null from FindStrip passes through the cast unchanged.
    if (!inStrip.IsAnInput())
        return nullptr;
    return static_cast<const DM_InputStrip*>(FindStrip(inStrip));
}

// The common walk behind the strip questions and setters below. It offers inTest the 1-based
// number of each stage input that feeds the strip, is not replaced and has the capabilities, and
// stops at the first true. Setters pass a test that does its work and returns false, so that both
// sides are reached.
bool DM_SharedConsole::AnyStageInputFeeding(const DM_InputStrip& inStrip, uint32_t inCapabilities,
                                            const std::function<bool(int32_t)>& inTest) const
{
    // A mono strip uses the first side only; whatever the second side holds is ignored.
    const int32_t sides = GetImageValue(inStrip.mIsStereo) ? 2 : 1;
    for (int32_t side = 0; side < sides; ++side)
    {
        const DM_PatchBayIO input = GetImageValue(inStrip.mInput[side]);
        const EPatchBayType group = input.GetType();
        if (!input.IsRealInput() ||
            (group != ePatchBayType_Stage1 && group != ePatchBayType_Stage2) ||
            input.GetIndex() >= kHalfStageInputs || IsPatchBayInputReplaced(input))
            continue;
        const int32_t nth = input.GetNthInput();
        // kCapInput is always added, so a caller passing 0 still reaches inputs only, with no
        // further demand on the card.
        if (StageInputHasCapabilities(nth, kCapInput | inCapabilities, 0) && inTest(nth))
            return true;
    }
    return false;
}

// Inputs lacking the capability are silently passed over, so on a stereo strip with mixed cards
// only one side may change. The walk's result says nothing here, since the test always returns
// false.
void DM_SharedConsole::SetInputStripStageSwitches(const DM_InputStrip& inStrip,
                                                  DM_Property<bool> (&inSwitches)[96],
                                                  uint32_t inCapabilities, bool inOn)
{
    AnyStageInputFeeding(inStrip, inCapabilities,
                         [&](int32_t inNth)
                         {
                             inSwitches[inNth - 1].RequestSetValue(inOn);
                             return false;
                         });
}

void DM_SharedConsole::SetInputStripPad(DM_InputStrip& inStrip, bool inOn)
{
    SetInputStripStageSwitches(inStrip, mPads, kCapPad, inOn);
}

void DM_SharedConsole::SetInputStripPhantomPower(DM_InputStrip& inStrip, bool inOn)
{
    SetInputStripStageSwitches(inStrip, mPhantomPowers, kCapPhantom, inOn);
}

bool DM_SharedConsole::IsStageInputUsable(DM_PatchBayIO inInput) const
{
    const EPatchBayType group = inInput.GetType();
    if (group != ePatchBayType_Stage1 && group != ePatchBayType_Stage2)
        return false;
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    const bool second = group == ePatchBayType_Stage2;
    // Without a hardware object or the rack, both this and IsStageInputReplaced below answer
    // false, so one must not be taken as the opposite of the other.
    return hardware != nullptr && hardware->IsStageRackPresent(second) &&
           !IsReplacingSource(GetStageInputSource(second));
}

bool DM_SharedConsole::IsStageInputReplaced(DM_PatchBayIO inInput) const
{
    const EPatchBayType group = inInput.GetType();
    if (group != ePatchBayType_Stage1 && group != ePatchBayType_Stage2)
        return false;
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    const bool second = group == ePatchBayType_Stage2;
    return hardware != nullptr && hardware->IsStageRackPresent(second) &&
           IsReplacingSource(GetStageInputSource(second));
}

// The kind test used when an option card takes or returns a stage. An input without a card has no
// kCapInput, so it does not count as plain and goes the mic-pre way there.
bool DM_SharedConsole::IsStageInputPlain(int32_t inNth) const
{
    return StageInputHasCapabilities(inNth, kCapInput, kCapMicPre | kCapAnalog);
}

bool DM_SharedConsole::StageInputHasMicPre(int32_t inNth) const
{
    return StageInputHasCapabilities(inNth, kCapInput | kCapMicPre, 0);
}

bool DM_SharedConsole::IsInputStripFedBy(DM_StripType inStrip, DM_PatchBayIO inInput) const
{
    const DM_InputStrip* strip = FindInputStrip(inStrip);
    if (strip == nullptr)
        return false;
    // The right input counts only on a stereo strip, since the property can be read on a mono
    // strip too.
    return GetImageValue(strip->mInput[eSide_Left]) == inInput ||
           (GetImageValue(strip->mIsStereo) &&
            GetImageValue(strip->mInput[eSide_Right]) == inInput);
}

// The mode belongs to the card, so this also changes the other inputs on it, including those
// feeding other strips. Requiring features A and B leaves out cards whose mode is fixed.
void DM_SharedConsole::SetInputStripCardMode(DM_StripType inStrip, bool inOn)
{
    AnyStageInputFeeding(inStrip, kCapFeatureA | kCapFeatureB,
                         [&](int32_t inNth)
                         {
                             mADATNotAESMode[DM_GetCardIndexOfChannel(inNth - 1)].RequestSetValue(
                                 inOn);
                             return false;
                         });
}

// A strip that is not an input or cannot be found gives false without calling the test, so the
// getters read as off and the setters do nothing.
bool DM_SharedConsole::AnyStageInputFeeding(DM_StripType inStrip, uint32_t inCapabilities,
                                            const std::function<bool(int32_t)>& inTest) const
{
    const DM_InputStrip* strip = FindInputStrip(inStrip);
    return strip != nullptr && AnyStageInputFeeding(*strip, inCapabilities, inTest);
}

// One side is enough: a stereo strip with phantom power on the left input alone reads as on.
bool DM_SharedConsole::GetInputStripPhantomPower(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapPhantom,
                                [this](int32_t inNth)
                                { return GetImageValue(mPhantomPowers[inNth - 1]); });
}

bool DM_SharedConsole::GetInputStripPad(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapPad,
                                [this](int32_t inNth) { return GetImageValue(mPads[inNth - 1]); });
}

// Asks whether the switch was written offline, not whether it is on, so it can be true for a
// switch that is off.
bool DM_SharedConsole::IsInputStripPhantomEdited(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapPhantom,
                                [this](int32_t inNth)
                                { return IsImageWrittenOffline(mPhantomPowers[inNth - 1]); });
}

bool DM_SharedConsole::IsInputStripPadEdited(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapPad,
                                [this](int32_t inNth)
                                { return IsImageWrittenOffline(mPads[inNth - 1]); });
}

// Chooses between what the card's control word says and the console's own setting. Only the
// control word path checks that the card has such a mode.
bool DM_SharedConsole::GetStageInputCardMode(int32_t inNth, bool inUseCardWord) const
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberStageInputs))
        return false;
    if (inUseCardWord)
        return GetStageInputCardBit(inNth, eStageCardBit_CardMode);
    return GetImageValue(mADATNotAESMode[DM_GetCardIndexOfChannel(inNth - 1)]);
}

bool DM_SharedConsole::GetInputStripCardMode(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapFeatureA | kCapFeatureB,
                                [this](int32_t inNth)
                                { return GetStageInputCardMode(inNth, false); });
}

bool DM_SharedConsole::GetStageInputDigitalFeature(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, kCapDigital,
                                [this](int32_t inNth)
                                {
                                    const int32_t card = DM_GetCardIndexOfChannel(inNth - 1);
                                    if (GetImageValue(mADATNotAESMode[card]))
                                        return GetImageValue(mADATSRCDefeat[card]);
                                    // With the mode off the setting is kept per pair of inputs
                                    // across the stages: inputs 11 and 12 both give (nth - 1) / 2
                                    // = 5.
                                    return GetImageValue(mAESPairSRCDefeat[(inNth - 1) / 2]);
                                });
}

// Writes only the setting that the card's present mode uses. The other one keeps its value and
// shows again when the mode is switched, so the mode has to be set before this is called.
void DM_SharedConsole::SetStageInputDigitalFeature(DM_StripType inStrip, bool inOn)
{
    AnyStageInputFeeding(inStrip, kCapDigital,
                         [&](int32_t inNth)
                         {
                             const int32_t card = DM_GetCardIndexOfChannel(inNth - 1);
                             if (GetImageValue(mADATNotAESMode[card]))
                                 mADATSRCDefeat[card].RequestSetValue(inOn);
                             else
                                 mAESPairSRCDefeat[(inNth - 1) / 2].RequestSetValue(inOn);
                             return false;
                         });
}

bool DM_SharedConsole::GetInputStripCardSetting(DM_StripType inStrip) const
{
    return GetStageInputDigitalFeature(inStrip);
}

bool DM_SharedConsole::GetInputStripCardBitA(DM_StripType inStrip) const
{
    return AnyStageInputFeeding(inStrip, 0,
                                [this](int32_t inNth)
                                {
                                    // The console's mode setting picks the question and the
                                    // control word answers it. Capabilities are left to
                                    // GetStageInputCardBit, which is why the walk above asks for
                                    // none.
                                    return GetStageInputCardBit(inNth,
                                                                GetStageInputCardMode(inNth, false)
                                                                    ? eStageCardBit_CardDigital
                                                                    : eStageCardBit_PairDigital);
                                });
}

bool DM_SharedConsole::GetInputStripCardBitB(DM_StripType inStrip) const
{
    // True only when every stage input feeding the strip answers true.
    int32_t taken = 0;
    // The test is turned round so that the walk stops at the first input answering false. It may
    // therefore end after one side, and the count shows only that some input was asked.
    const bool anyOff = AnyStageInputFeeding(inStrip, 0,
                                             [&](int32_t inNth)
                                             {
                                                 ++taken;
                                                 return !GetStageInputCardBit(
                                                     inNth, GetStageInputCardMode(inNth, false)
                                                                ? eStageCardBit_CardFeature
                                                                : eStageCardBit_PairFeature);
                                             });
    // Without the count, a strip fed by no stage input would read as on, because no input could
    // have answered false.
    return taken > 0 && !anyOff;
}

Cmn_String DM_SharedConsole::GetStageInputSourceName(int32_t inSource)
{
    static constexpr const char* kNames[] = {"Optical Priority", "Coaxial", "Optical"};
    // Keeps the index inside the three names; negative and larger values get the placeholder text.
    if (inSource < 0 || inSource > 2)
        return Cmn_String("[Invalid]");
    return Cmn_String(kNames[inSource]);
}
