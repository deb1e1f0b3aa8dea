/*
 * Translates console settings such as phantom power, pads, mutes and card types into the bit
 * layouts that stage racks and hubs take. Rack writers change a card block in the ring buffer and
 * then call MarkOutgoingImageChanged to have it sent, while hub writers set fields of the master
 * or slave DSP image. The nesting count is shared state: while it is above 0 the hub input and
 * output word writers return without writing, and SHF_EndStageUpdate catches up for hub A when it
 * falls to 0. Settings are read from the shared console at the time of the write, so the console
 * must be changed before a writer is called.
 */
#include "Mixcore/StageHelpers/DM_StageHelperFunctions.h"

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
// Changed only by SHF_BeginStageUpdate and SHF_EndStageUpdate. The stage rack writers do not look
// at it, so their changes go out even inside an open update.
int32_t sNestingCount = 0;

constexpr uint32_t kStageUpdateInProgressBit = 108980;
// The 1-based input number is multiplied by 24 and added, so input 1 has its word at 329088, not
// at this base.
constexpr uint32_t kHubInputWords = 329064;
// Words A and B of a slot lie 24 bits apart and slots 48 bits apart, so the two kinds of word
// alternate in the image.
constexpr uint32_t kHubOutputWordsA = 333912;
constexpr uint32_t kHubOutputWordsB = 333936;
constexpr uint32_t kHubCardCodes = 368736;
constexpr int32_t kStageInputsPerStage = 48;
// Rack slots 0-5 take input cards and slots 6-11 output cards.
constexpr int32_t kFirstOutputSlot = 6;
constexpr int32_t kStageRackSlots = 12;
// The hub's input card type that carries 48 V and pads.
constexpr int32_t kHubAnalogInputCard = 7;
constexpr int32_t kFirstHubOutputSlot = 3;

uint32_t Master(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}
uint32_t Slave(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_SlaveMain, inBit);
}
// An engine with one supervisor DSP has no slave image to write.
bool HasSlaveImage()
{
    // A missing slave image is reported as a failed verification, so callers test Stage2Enabled
    // first and a console without stage 2 does not raise it.
    return gImages[eCME_Image_SlaveMain] != nullptr ||
           Cmn_Assert::FailedVerify("gImages[eCME_Image_SlaveMain]", __FILE__, __LINE__);
}

bool Stage2Enabled()
{
    return CME_ConfigInfo::GetInstance().mStage2Enabled;
}

uint8_t* CardBlock(DM_SharedConsole& inConsole, bool inStage1)
{
    return static_cast<uint8_t*>(inConsole.GetRingBuffer()) +
           (inStage1 ? cStageRack1CardBlock : cStageRack2CardBlock);
}

uint16_t GetSlotWord(const uint8_t* inBlock, int32_t inSlot)
{
    // The slot words follow the 12 card-code bytes, so slot 6 is at bytes 24 and 25 of the block.
    // Reading and writing byte by byte keeps the little-endian layout whatever the host's byte
    // order or alignment.
    const uint8_t* word = inBlock + 12 + 2 * inSlot;
    return static_cast<uint16_t>(word[0] | word[1] << 8);
}
void PutSlotWord(uint8_t* ioBlock, int32_t inSlot, uint32_t inWord)
{
    uint8_t* word = ioBlock + 12 + 2 * inSlot;
    // Only the low 16 bits of inWord are kept.
    word[0] = static_cast<uint8_t>(inWord);
    word[1] = static_cast<uint8_t>(inWord >> 8);
}

// The card list of hub A, or of hub B.
SStageCards<PBrel48Cards> HubCards(DM_SharedConsole& inConsole, bool inStage1)
{
    return inStage1 ? DM_HubCards(inConsole).GetValue()
                    : inConsole.mMixRackStageCards[1].GetValue();
}

void MarkRackChanged(bool inStage1)
{
    // To be called after the block has been filled, since it asks for the block to be sent.
    MarkOutgoingImageChanged(inStage1 ? 1 : 3, 0);
}

// Bit k for each of inCount flags from inFirst (0-based) that hold.
template <class TFlag> uint32_t FlagBits(TFlag inFlag, int32_t inFirst, int32_t inCount)
{
    // With inFirst 8 and inCount 8, flags 8 and 11 give bits 0 and 3, the value 9. inCount must
    // not exceed 32, the width of the result.
    uint32_t bits = 0;
    for (int32_t k = 0; k < inCount; ++k)
        if (inFlag(inFirst + k))
            bits |= 1u << k;
    return bits;
}

// The slot word of an input slot of type 1 or 3; inFirstInput 0-based over the 96 stage inputs.
uint32_t InputSlotWord(DM_SharedConsole& inConsole, int32_t inType, int32_t inCard,
                       int32_t inFirstInput, uint32_t inOld)
{
    // Phantom power fills the low byte and the pads the high byte: phantom on the card's first and
    // third inputs and a pad on its second give 0x0205. A set bit means pad on here, the opposite
    // of the hub's input word.
    if (inType == 1)
        return FlagBits([&](int32_t i) { return inConsole.mPhantomPowers[i].GetValue(); },
                        inFirstInput, 8) |
               FlagBits([&](int32_t i) { return inConsole.mPads[i].GetValue(); }, inFirstInput, 8)
                   << 8;
    const bool adatDefeated = inConsole.mADATSRCDefeat[inCard].GetValue();
    const bool adatMode = inConsole.mADATNotAESMode[inCard].GetValue();
    // Sample-rate conversion is defeated per AES pair, so a card of 8 inputs has 4 flags: a card
    // that starts at input 16 uses pairs 8-11.
    uint32_t word = FlagBits([&](int32_t i) { return inConsole.mAESPairSRCDefeat[i].GetValue(); },
                             inFirstInput / 2, 4);
    word |= (adatDefeated ? 1u : 0u) << 4;
    // Bit 6 needs ADAT mode with its conversion not defeated, while bit 7 follows the mode alone.
    // With no AES pair defeated, ADAT mode gives 0x1C0, or 0x190 when the ADAT conversion is
    // defeated, both with bit 8 included.
    word |= (adatMode && !adatDefeated ? 1u : 0u) << 6;
    word |= (adatMode ? 1u : 0u) << 7;
    word |= 1u << 8;
    // Bits 9-15 are carried over from the word already in the block, so the caller must pass the
    // current word and not 0.
    return word | (inOld & 0xFE00);
}

// Bit k when output inFirstOutput + k (0-based over the 96) is not muted.
uint32_t UnmutedBits(DM_SharedConsole& inConsole, int32_t inFirstOutput, int32_t inCount)
{
    return FlagBits([&](int32_t o) { return !inConsole.mStageOutputMutes[o].GetValue(); },
                    inFirstOutput, inCount);
}

uint32_t StageRackCardCode(int32_t inType)
{
    // For types 1 to 4 this is the reverse of SHF_MapBrel48PeripheralCode: type 1 is written as
    // code 2, and code 2 maps back to type 1. Types without a code give 0, the same value as a
    // cleared slot.
    switch (inType)
    {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    case 5:
    case 6:
        return 5;
    default:
        return 0;
    }
}

uint32_t HubCardCode(int32_t inType)
{
    // These codes are not the peripheral codes of SHF_MapBrel48PeripheralCode: type 8 is written
    // as 3 here, while there it belongs to peripheral code 9.
    switch (inType)
    {
    case 7:
        return 17;
    case 8:
        return 3;
    case 9:
        return 4;
    case 11:
        return 5;
    default:
        return 0;
    }
}

void WriteHubOutputSlot(DM_SharedConsole& inConsole, int32_t inSlot, int32_t inType, bool inStage1)
{
    // inSlot must be 3 or 4. Slot 4 of stage 2 is card 1 and starts at output 16 + 48 = 64,
    // counted from 0.
    const int32_t card = inSlot - kFirstHubOutputSlot;
    const int32_t firstOutput = 16 * card + (inStage1 ? 0 : kStageInputsPerStage);
    const uint32_t mask = UnmutedBits(inConsole, firstOutput, 16);
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    switch (inType)
    {
    case 8:
        // The 16 mute bits are split: outputs 9-16 of the card go to the low byte of word A,
        // outputs 1-8 to word B, in bits 16-23 for stage 1 and bits 0-7 for stage 2. With nothing
        // muted, word A is 0x8FF and word B 0xFF0000 or 0xFF.
        wordA = 0x800 | (mask >> 8);
        wordB = inStage1 ? (mask & 0xFF) << 16 : (mask & 0xFF);
        break;
    case 9:
        // Word A is constant here, and all 16 mute bits sit in bits 8-23 of word B, so an unmuted
        // card gives 0xFFFF00.
        wordA = 8;
        wordB = mask << 8;
        break;
    case 11:
    {
        const int32_t firstPair = firstOutput / 2;
        wordB = FlagBits([&](int32_t p) { return inConsole.mStageAviomLinkedPair[p].GetValue(); },
                         firstPair, 8);
        const int32_t testMode = 2 * card + (inStage1 ? 0 : 4);
        wordB |= (DM_ANetTestMode(inConsole, testMode).GetValue() ? 1u : 0u) << 12;
        // This card type gets no mute bit per output: bit 13 is set only when all 16 outputs are
        // unmuted, so a single mute clears it.
        wordB |= (mask == 0xFFFF ? 1u : 0u) << 13;
        break;
    }
    default:
        // Leaves both words of the slot as they were when it holds no output card of a handled
        // type.
        return;
    }
    const auto address = [&](uint32_t inBase)
    {
        // Slot 3 has word A at 333912 + 144 = 334056 and word B at 334080. Stage 2 uses the same
        // bit positions in the slave image.
        const uint32_t bit = inBase + 48 * static_cast<uint32_t>(inSlot);
        return inStage1 ? Master(bit) : Slave(bit);
    };
    CME_ImageTypes::WriteImageField(address(kHubOutputWordsA), 24, false, wordA);
    CME_ImageTypes::WriteImageField(address(kHubOutputWordsB), 24, false, wordB);
}
} // namespace

void MarkOutgoingImageChanged(int32_t inSection, int32_t inPart)
{
    static IPC_Event sReady("Kestro Outgoing Binary Image Ready", false, false);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || console->GetRingBuffer() == nullptr)
        return;
    uint8_t* record = static_cast<uint8_t*>(console->GetRingBuffer()) +
                      DM_RingBuffer::DeadlineOffset(inSection, inPart);
    // The deadline is zeroed before the event is set, so that a thread woken by the event already
    // finds it at 0.
    std::fill(record, record + 8, uint8_t{0});
    sReady.SetEvent();
}

int32_t SHF_GetNestingCount()
{
    return sNestingCount;
}

void SHF_BeginStageUpdate()
{
    // The count also moves in stand-alone mode, where the bit is not written, so begin and end
    // calls stay balanced there. A nested call merely writes the 1 again.
    if (!LS_Startel::IsStandAlone())
        CME_ImageTypes::WriteImageField(Master(kStageUpdateInProgressBit), 1, false, 1);
    ++sNestingCount;
}

void SHF_EndStageUpdate()
{
    // An end without a begin must not take the count below 0: the next begin would then bring it
    // only to 0, and the hub word writers would not hold back.
    if (sNestingCount <= 0)
    {
        Cmn_Assert::FailedVerify("sNestingCount > 0", __FILE__, __LINE__);
        return;
    }
    // The count is lowered before the writers below are called, because they return at once while
    // it is above 0. Going from 2 to 1 ends here, while going from 1 to 0 continues.
    if (sNestingCount-- > 1)
        return;
    // Hub B's words are written by its own updates, not here.
    SHF_WriteBrel48InputWords(0, true);
    SHF_WriteBrel48OutputWords(true);
    // The bit is cleared last, so it still reads as in progress while hub A's words are being
    // written.
    if (!LS_Startel::IsStandAlone())
        CME_ImageTypes::WriteImageField(Master(kStageUpdateInProgressBit), 1, false, 0);
}

void SHF_WriteBrel48InputWords(int32_t inNthInput, bool inStage1)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A write held back by an open update is not queued. For hub A the outermost end writes all
    // cards, but a stage 2 caller has to call again after the update is closed.
    if (LS_Startel::IsStandAlone() || sNestingCount > 0 || console == nullptr)
        return;
    int32_t firstCard = 0;
    int32_t lastCard = cMaxBrel48InputCards - 1;
    // Input 17 selects card (17 - 1) / 16 = 1. A number above 48 is reported and then handled like
    // 0, with all the input cards written.
    if (inNthInput > cMaxBrel48InputCards * cNumberChannelsPerBrel48Card)
        Cmn_Assert::FailedVerify(
            "inNthInput <= cMaxBrel48InputCards * cNumberChannelsPerBrel48Card", __FILE__,
            __LINE__);
    else if (inNthInput > 0)
        firstCard = lastCard = (inNthInput - 1) / cNumberChannelsPerBrel48Card;
    const SStageCards<PBrel48Cards> cards = HubCards(*console, inStage1);
    const bool copyToSlave = Stage2Enabled();
    for (int32_t slot = firstCard; slot <= lastCard; ++slot)
    {
        if (slot >= cBrel48SlotCount - 1)
        {
            Cmn_Assert::FailedVerify("slot < cBrel48SlotCount - 1", __FILE__, __LINE__);
            continue;
        }
        if (cards.mCards[slot] != kHubAnalogInputCard)
            continue;
        for (int32_t channel = 0; channel < cNumberChannelsPerBrel48Card; ++channel)
        {
            // Numbered from 1 over both stages: the first channel of slot 1 in stage 2 is input 16
            // + 0 + 1 + 48 = 65, with its word at bit 330624. The property arrays count from 0,
            // hence the input - 1 below.
            const int32_t input = cNumberChannelsPerBrel48Card * slot + channel + 1 +
                                  (inStage1 ? 0 : kStageInputsPerStage);
            const uint32_t bit = kHubInputWords + 24 * static_cast<uint32_t>(input);
            // The upper six bits of the field are not owned by this function, so they are read
            // back and kept. Bit 1 is set when the pad is off and bit 0 when phantom power is on:
            // pad off with phantom on sets both.
            uint32_t value = CME_ImageTypes::ReadImageField(Master(bit), 8, false, false) & 0xFC;
            if (!console->mPads[input - 1].GetValue())
                value |= 2;
            if (console->mPhantomPowers[input - 1].GetValue())
                value |= 1;
            CME_ImageTypes::WriteImageField(Master(bit), 8, false, value);
            // From input 48 on the word is copied to the slave image, which carries the second
            // stage.
            if (copyToSlave && input >= kStageInputsPerStage && HasSlaveImage())
                CME_ImageTypes::WriteImageField(Slave(bit), 8, false, value);
        }
    }
}

void SHF_WriteBrel48OutputWords(bool inStage1)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::IsStandAlone() || sNestingCount > 0 || console == nullptr)
        return;
    // Stage 2's output words go only to the slave image, so without it there is nothing to write.
    // The input words differ: they go to the master image for both stages.
    if (!inStage1 && (!Stage2Enabled() || !HasSlaveImage()))
        return;
    const SStageCards<PBrel48Cards> cards = HubCards(*console, inStage1);
    for (int32_t slot = kFirstHubOutputSlot; slot < cBrel48SlotCount; ++slot)
        WriteHubOutputSlot(*console, slot, cards.mCards[slot], inStage1);
}

void SHF_WriteStageRackInputWords(int32_t inNthInput, bool inStage1)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::IsStandAlone() || console == nullptr)
        return;
    int32_t firstSlot = 0;
    int32_t lastSlot = cMaxNumberStageRackInputCards - 1;
    // Input 9 selects slot (9 - 1) / 8 = 1. A number above 48 is reported and then all six input
    // slots are written, as for 0.
    if (inNthInput > cMaxNumberStageRackInputCards * cNumberChannelsPerStageRackCard)
        Cmn_Assert::FailedVerify(
            "inNthInput <= cMaxNumberStageRackInputCards * cNumberChannelsPerStageRackCard",
            __FILE__, __LINE__);
    else if (inNthInput > 0)
        firstSlot = lastSlot = (inNthInput - 1) / cNumberChannelsPerStageRackCard;
    const SStageCards<PStageRackCards> cards = console->mStageCards[inStage1 ? 0 : 1].GetValue();
    uint8_t* block = CardBlock(*console, inStage1);
    for (int32_t slot = firstSlot; slot <= lastSlot; ++slot)
    {
        if (slot >= cMaxNumberStageRackInputCards)
        {
            Cmn_Assert::FailedCheck("slotIndex < cMaxNumberStageRackInputCards", __FILE__,
                                    __LINE__);
            continue;
        }
        const int32_t type = cards.mCards[slot];
        // Only these two types have an input word here. For other cards the slot's word stays as
        // it is.
        if (type != 1 && type != 3)
            continue;
        // Cards are counted over both racks: slot 2 of rack 2 is card 8, whose first input is 64
        // counted from 0.
        const int32_t card = slot + (inStage1 ? 0 : cMaxNumberStageRackInputCards);
        PutSlotWord(block, slot,
                    InputSlotWord(*console, type, card, cNumberChannelsPerStageRackCard * card,
                                  GetSlotWord(block, slot)));
    }
    MarkRackChanged(inStage1);
}

void SHF_WriteStageRackOutputWords(bool inStage1)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::IsStandAlone() || console == nullptr)
        return;
    const SStageCards<PStageRackCards> cards = console->mStageCards[inStage1 ? 0 : 1].GetValue();
    uint8_t* block = CardBlock(*console, inStage1);
    for (int32_t slot = kFirstOutputSlot; slot < kStageRackSlots; ++slot)
    {
        // Output cards are counted from 0 over both racks, so slot 6 of rack 2 is card 6 and
        // starts at output 48.
        const int32_t card = slot - kFirstOutputSlot + (inStage1 ? 0 : 6);
        const int32_t firstOutput = cNumberChannelsPerStageRackCard * card;
        const uint32_t unmuted = UnmutedBits(*console, firstOutput, 8);
        const uint32_t old = GetSlotWord(block, slot);
        switch (cards.mCards[slot])
        {
        // Type 2 keeps the high byte already in the block, while type 4 below clears it.
        case 2:
            PutSlotWord(block, slot, unmuted | (old & 0xFF00));
            break;
        case 4:
            PutSlotWord(block, slot, unmuted);
            break;
        case 5:
        case 6:
        {
            // Four link flags go to bits 0-3, the test mode to bit 12, and bit 13 is set only when
            // all eight outputs are unmuted. The word is built anew, with nothing taken from the
            // old one.
            uint32_t word =
                FlagBits([&](int32_t p) { return console->mStageAviomLinkedPair[p].GetValue(); },
                         firstOutput / 2, 4);
            word |= (DM_ANetTestMode(*console, card).GetValue() ? 1u : 0u) << 12;
            word |= (unmuted == 0xFF ? 1u : 0u) << 13;
            PutSlotWord(block, slot, word);
            break;
        }
        default:
            break;
        }
    }
    MarkRackChanged(inStage1);
}

void SHF_WriteStageRackCardTypesToOutgoingBinaryImage(bool inStage1, bool inClear)
{
    Cmn_Trace("SHF_WriteStageRackCardTypesToOutgoingBinaryImage called for stage rack %c.\n",
              inStage1 ? '1' : '2');
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const SStageCards<PStageRackCards> cards = console->mStageCards[inStage1 ? 0 : 1].GetValue();
    uint8_t* block = CardBlock(*console, inStage1);
    // Only the first 12 bytes of the block are written, so the slot words survive a clear.
    for (int32_t slot = 0; slot < kStageRackSlots; ++slot)
        block[slot] = inClear ? 0 : static_cast<uint8_t>(StageRackCardCode(cards.mCards[slot]));
    MarkRackChanged(inStage1);
}

void SHF_WriteBrel48CardTypes()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::IsStandAlone() || console == nullptr)
        return;
    // This covers hub A only, whose codes lie 24 bits apart in the master image: slot 4 is at
    // 368736 + 96 = 368832. All five slots are written, so a removed card's code goes back to 0.
    const SStageCards<PBrel48Cards> cards = DM_HubCards(*console).GetValue();
    for (int32_t slot = 0; slot < cBrel48SlotCount; ++slot)
        CME_ImageTypes::WriteImageField(Master(kHubCardCodes + 24 * static_cast<uint32_t>(slot)),
                                        24, false, HubCardCode(cards.mCards[slot]));
}

void SHF_RefreshStageRack(bool inStage1)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::IsStandAlone() || console == nullptr)
        return;
    // The slot words come before the card codes, so a new card code is not put in the block while
    // its slot word still holds an old setting.
    SHF_WriteStageRackInputWords(0, inStage1);
    SHF_WriteStageRackOutputWords(inStage1);
    SHF_WriteStageRackCardTypesToOutgoingBinaryImage(inStage1, false);
    // Gains are not part of the slot words, so they are renewed through the gain controls, inputs
    // 1-48 for stage 1 and 49-96 for stage 2. A missing control is reported and skipped, and the
    // remaining inputs still get their turn.
    const int32_t first = inStage1 ? 1 : kStageInputsPerStage + 1;
    for (int32_t input = first; input < first + kStageInputsPerStage; ++input)
    {
        DM_Control* gain = console->GetNthInputGainControl(input);
        if (gain == nullptr)
        {
            Cmn_Assert::FailedVerify("activeGainControl", __FILE__, __LINE__);
            continue;
        }
        gain->NotifyBehaviors();
    }
}

void SHF_TransitionStageRack(bool inStage1)
{
    // Returning here also spares stand-alone mode the wait below, which blocks the calling thread.
    if (LS_Startel::IsStandAlone())
        return;
    Cmn_Trace("Transition to new stage box contents\n");
    SHF_WriteStageRackCardTypesToOutgoingBinaryImage(inStage1, true);
    // The rack takes the empty card list in before it is given the new one.
    Plt_Sleep(100);
    SHF_RefreshStageRack(inStage1);
}

int32_t SHF_MapBrel48PeripheralCode(uint32_t inCode)
{
    // Codes 7, 11, 12 and 15 have no card and give -1, whereas 0 and 10 give card type 0.
    switch (inCode)
    {
    case 0:
    case 10:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    case 5:
    case 13:
    {
        // The same code stands for two card types, told apart by whether hub A is present, so the
        // result can change with the hardware environment. Without a console it is 5.
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console != nullptr && console->mCurrentHWEnvironment.GetValue().mBrel48APresent ? 11
                                                                                               : 5;
    }
    case 6:
    case 14:
        return 7;
    case 8:
        return 9;
    case 9:
        return 8;
    default:
        return -1;
    }
}
