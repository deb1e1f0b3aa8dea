// The console's stage inputs and cards, asked of a data model's console in its real block: which
// inputs an option card replaces, card kinds, pairs, capabilities and control words, the inputs
// feeding a strip, and the gains kept while an option card takes a stage.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Fixture whose helpers write card kinds, card locations and patches straight into the console's
// properties, so each test can set a stage up and then question the console. Input numbers count
// from 1 while cards and property arrays count from 0, with eight inputs to a card: input 11 is
// array index 10 on card (11 - 1) / 8 = 1.
class DM_ConsoleStageQueries : public Kt::ConsoleInBlock
{
protected:
    // Stage input cards from card index 0 on, each at location kind 1 in its own slot.
    void SetInputCards(std::initializer_list<EStageIOCard> inKinds)
    {
        // The index serves as both card number and slot, so the second kind in the list lands on
        // card 1 in slot 1. Cards past the end of the list keep what they had.
        int32_t card = 0;
        for (EStageIOCard kind : inKinds)
        {
            mConsole->mStageInputCards[card].SetValue(kind);
            mConsole->mStageInputCardLocations[card].SetValue(SStageIOCardLocation{1, card});
            ++card;
        }
    }
    // The rack is a parameter because pairing depends on it: two halves count as one pair only
    // when they sit in the same rack. The slot is the card index.
    void SetOutputCard(int32_t inCard, EStageIOCard inKind, int32_t inRack)
    {
        mConsole->mStageOutputCards[inCard].SetValue(inKind);
        mConsole->mStageOutputCardLocations[inCard].SetValue(SStageIOCardLocation{inRack, inCard});
    }
    // Patches stage inputs to a channel; a right input makes it stereo.
    DM_MicLineInputStrip& FeedChannel(int32_t inIndex, int32_t inLeft, int32_t inRight = 0)
    {
        // This is the console's own strip, so the caller can go on changing it through the
        // returned reference.
        DM_MicLineInputStrip& channel = Channel(inIndex);
        DM_PatchBayIO left;
        left.SetFromNthInput(inLeft);
        channel.mInput[eSide_Left].SetValue(left);
        // Zero can stand for "no right input" because inputs count from 1. A mono call leaves an
        // earlier right patch in place, and the queries then have to ignore it.
        channel.mIsStereo.SetValue(inRight != 0);
        if (inRight != 0)
        {
            DM_PatchBayIO right;
            right.SetFromNthInput(inRight);
            channel.mInput[eSide_Right].SetValue(right);
        }
        return channel;
    }
};

// Each half, inputs 1-48 and 49-96, has its own source and its own virtual soundcheck flag. A
// nonzero source replaces the half; the flag decides whether that counts as outright or for
// soundcheck.
TEST_F(DM_ConsoleStageQueries, AnOptionCardReplacesTheHalfOfTheStageInputsItTakes)
{
    // In the last row both halves are taken, the first for soundcheck and the second outright.
    // Inputs 48 and 49 therefore both read as replaced, and the four answers in order are 0, 1, 1,
    // 0.
    const struct
    {
        int32_t mSource1;
        int32_t mSource2;
        bool mFirstVSC;
        bool mSecondVSC;
        bool m48;
        bool m49;
        const char* mStages; // outright 1, outright 2, VSC 1, VSC 2
    } cases[] = {
        {0, 0, false, false, false, false, "0000"},
        {1, 0, false, false, true, false, "1000"},
        {0, 2, false, true, false, true, "0001"},
        {2, 1, true, false, true, true, "0110"},
    };
    // Inputs 48 and 49 lie on either side of the boundary between the halves, and 97 is the first
    // input past both, which no row may report as replaced.
    DM_PatchBayIO stage1;
    stage1.SetFromNthInput(48);
    DM_PatchBayIO stage2;
    stage2.SetFromNthInput(49);
    DM_PatchBayIO other;
    other.SetFromNthInput(97);
    for (const auto& test : cases)
    {
        Configure(
            [&](CME_ConfigDescriptor& inOut)
            {
                inOut.mInputSource1To48 = test.mSource1;
                inOut.mInputSource49To96 = test.mSource2;
                inOut.mFirstCardForVirtualSoundcheck = test.mFirstVSC;
                inOut.mSecondCardForVirtualSoundcheck = test.mSecondVSC;
            });
        const std::string name =
            std::to_string(test.mSource1) + "/" + std::to_string(test.mSource2);
        // The query by number and the query by patch bay input must agree for the same input.
        EXPECT_EQ(mConsole->IsStageInputReplaced(48), test.m48) << name;
        EXPECT_EQ(mConsole->IsStageInputReplaced(49), test.m49) << name;
        EXPECT_EQ(mConsole->IsPatchBayInputReplaced(stage1), test.m48) << name;
        EXPECT_EQ(mConsole->IsPatchBayInputReplaced(stage2), test.m49) << name;
        EXPECT_FALSE(mConsole->IsPatchBayInputReplaced(other)) << name;
        const std::string stages = {mConsole->IsStage1ReplacedOutright() ? '1' : '0',
                                    mConsole->IsStage2ReplacedOutright() ? '1' : '0',
                                    mConsole->IsStage1ReplacedForVSC() ? '1' : '0',
                                    mConsole->IsStage2ReplacedForVSC() ? '1' : '0'};
        EXPECT_EQ(stages, test.mStages) << name;
    }
    // Taking the reports also clears them, so this shows that the valid questions above raised
    // none and leaves a clean start for the out-of-range ones below.
    EXPECT_EQ(TakeReports(), "");

    EXPECT_EQ(mConsole->GetNthStageInputMicPreGainControl(96), &mConsole->mInputGains[95]);
    EXPECT_EQ(mConsole->GetNthStageInputDigitalGainControl(1),
              &mConsole->mDigitalStageInputGains[0]);
    EXPECT_EQ(mConsole->GetNthStageInputReplacedGainControl(50), &mConsole->mJessekInputGains[49]);
    // Numbers outside 1 to 96 get a null control, or false from the yes/no query, together with a
    // report of the failed condition. Callers must be ready for the null.
    EXPECT_EQ(mConsole->GetNthStageInputMicPreGainControl(97), nullptr);
    EXPECT_EQ(mConsole->GetNthStageInputReplacedGainControl(0), nullptr);
    EXPECT_FALSE(mConsole->IsStageInputReplaced(0));
    EXPECT_THAT(TakeReports(), HasSubstr("'inNth >= 1 && inNth <= cMaxNumberStageInputs' failed"));
}

// An ANetOutput card is the first half of a pair and an ANetOutput2 card at the next index is the
// second. Asking about either half gives the same two indices, and a half that is absent comes
// back as -1.
TEST_F(DM_ConsoleStageQueries, OutputCardsPairAsANetHalves)
{
    // The edge rows matter most. Card 11 is the last, so its partner index 12 does not exist; card
    // 0 as a second half has nothing before it. The 16-channel card at 7 answers 6 and 7 although
    // card 6 is empty, so its first index does not depend on a card being there.
    const struct
    {
        const char* mName;
        std::vector<std::tuple<int32_t, EStageIOCard, int32_t>> mCards; // index, kind, rack
        int32_t mAsked;
        bool mPaired;
        int32_t mFirst;
        int32_t mSecond;
    } cases[] = {
        {"halves",
         {{4, eStageIOCard_ANetOutput, 1}, {5, eStageIOCard_ANetOutput2, 1}},
         5,
         true,
         4,
         5},
        {"first half",
         {{4, eStageIOCard_ANetOutput, 1}, {5, eStageIOCard_ANetOutput2, 1}},
         4,
         true,
         4,
         5},
        {"other rack",
         {{4, eStageIOCard_ANetOutput, 1}, {5, eStageIOCard_ANetOutput2, 2}},
         4,
         true,
         4,
         -1},
        {"last card", {{11, eStageIOCard_ANetOutput, 1}}, 11, true, 11, -1},
        {"first card", {{0, eStageIOCard_ANetOutput2, 1}}, 0, true, -1, 0},
        {"16 channels", {{7, eStageIOCard_ANetOutput16, 1}}, 7, true, 6, 7},
        {"analog", {{3, eStageIOCard_AnalogOutput, 1}}, 3, false, -1, -1},
    };
    for (const auto& test : cases)
    {
        // All output cards are emptied first, or a half left by the previous row could pair with a
        // card of this one.
        for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
            SetOutputCard(card, eStageIOCard_None, 0);
        for (const auto& [card, kind, rack] : test.mCards)
            SetOutputCard(card, kind, rack);
        int32_t first = 0;
        int32_t second = 0;
        EXPECT_EQ(mConsole->GetStageOutputCardPair(test.mAsked, first, second), test.mPaired)
            << test.mName;
        EXPECT_EQ(first, test.mFirst) << test.mName;
        EXPECT_EQ(second, test.mSecond) << test.mName;
    }
    int32_t first = 0;
    int32_t second = 0;
    // With twelve cards, index 12 is one too far: the call returns false, still overwrites the
    // first index with -1, and reports the failed range check.
    EXPECT_FALSE(mConsole->GetStageOutputCardPair(12, first, second));
    EXPECT_EQ(first, -1);
    EXPECT_THAT(TakeReports(), HasSubstr("'inOutputCardIndex >= 0 && inOutputCardIndex < "
                                         "cMaxNumberStageOutputCards' failed"));
}

// Inputs 8 and 9 are the last of card 0 and the first of card 1, which pins the rounding: (8 - 1)
// / 8 = 0 and (9 - 1) / 8 = 1.
TEST_F(DM_ConsoleStageQueries, CardKindsAndCapabilitiesComeFromTheCardOfEachEightInputs)
{
    SetInputCards({eStageIOCard_AnalogInput, eStageIOCard_DigitalInput});
    SetOutputCard(0, eStageIOCard_AnalogOutput, 1);
    EXPECT_EQ(mConsole->GetStageIOCardType(true, 8), eStageIOCard_AnalogInput);
    EXPECT_EQ(mConsole->GetStageIOCardType(true, 9), eStageIOCard_DigitalInput);
    EXPECT_EQ(mConsole->GetStageIOCardType(false, 1), eStageIOCard_AnalogOutput);
    SStageIOCardLocation location;
    EXPECT_EQ(mConsole->GetStageIOCardTypeAndLocation(true, 16, location),
              eStageIOCard_DigitalInput);
    EXPECT_EQ(location.mSlot, 1);
    EXPECT_EQ(TakeReports(), "");
    // Input 97 would be on card (97 - 1) / 8 = 12, past the last card, so the answer is -1 and a
    // report. The output side below fails in the same way.
    EXPECT_EQ(mConsole->GetStageIOCardType(true, 97), -1);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'slotIndex >= 0 && slotIndex < cMaxNumberStageInputCards' failed"));
    EXPECT_EQ(mConsole->GetStageIOCardTypeAndLocation(false, 97, location), -1);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'ioCardIndex >= 0 && ioCardIndex < cMaxNumberStageOutputCards' failed"));

    // The analog mic card has pad (0x08) and phantom power (0x10); the digital card neither.
    EXPECT_TRUE(mConsole->StageInputHasCapabilities(5, 0x18, 0));
    EXPECT_FALSE(mConsole->StageInputHasCapabilities(5, 0x01, 0x200));
    EXPECT_FALSE(mConsole->StageInputHasCapabilities(9, 0x08, 0));
    EXPECT_TRUE(mConsole->StageInputHasCapabilities(9, 0x101, 0x204));
    EXPECT_TRUE(mConsole->StageOutputHasCapabilities(1, 0x202, 0x01));
    EXPECT_FALSE(mConsole->IsStageInputPlain(5));
    EXPECT_TRUE(mConsole->IsStageInputPlain(9));
    // A plain input's gain is its digital one.
    EXPECT_EQ(mConsole->GetNthInputGainControl(9), &mConsole->mDigitalStageInputGains[8]);

    // The split is 6 and 6 although this test has set just two input cards and one output card, so
    // it is not a count of the cards set here.
    int32_t inputs = 0;
    int32_t outputs = 0;
    EXPECT_TRUE(mConsole->GetStageRackIOCardsSplit(inputs, outputs));
    EXPECT_EQ(inputs, 6);
    EXPECT_EQ(outputs, 6);
}

// The location's rack value picks one of three arrays of control words and its slot picks the word
// inside it. The card's own index plays no part in that choice.
TEST_F(DM_ConsoleStageQueries, ControlWordBitsAreReadWhereTheCardsLocationPutsThem)
{
    SetInputCards({eStageIOCard_AnalogInput, eStageIOCard_DigitalInput});
    const struct
    {
        SStageIOCardLocation mLocation;
        DM_Property<uint16_t>* mWord;
    } locations[] = {{{1, 1}, &mConsole->mStageCardControlWords1[1]},
                     {{2, 3}, &mConsole->mStageCardControlWords2[3]},
                     {{3, 4}, &mConsole->mStageCardControlWords3[4]}};
    for (const auto& test : locations)
    {
        mConsole->mStageInputCardLocations[1].SetValue(test.mLocation);
        // The rack value is added so that the arrays hold different words, 0x1231, 0x1232 and
        // 0x1233. A read from an array used by an earlier row would therefore show up.
        test.mWord->SetValue(static_cast<uint16_t>(0x1230 + test.mLocation.mRack));
        int32_t locationKind = 0;
        uint16_t word = 0;
        EXPECT_EQ(mConsole->GetStageInputCardInfo(1, locationKind, word),
                  eStageIOCard_DigitalInput);
        EXPECT_EQ(locationKind, test.mLocation.mRack);
        EXPECT_EQ(word, 0x1230 + test.mLocation.mRack);
    }
    EXPECT_EQ(TakeReports(), "");
    // No control word array belongs to location kind 4. The card kind is still returned, but the
    // location kind comes back as -1 and a report is raised, so callers must check it before using
    // the word.
    mConsole->mStageInputCardLocations[1].SetValue(SStageIOCardLocation{4, 0});
    int32_t locationKind = 0;
    uint16_t word = 1;
    EXPECT_EQ(mConsole->GetStageInputCardInfo(1, locationKind, word), eStageIOCard_DigitalInput);
    EXPECT_EQ(locationKind, -1);
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
    EXPECT_EQ(mConsole->GetStageOutputCardInfo(12, locationKind, word), -1);
    EXPECT_THAT(TakeReports(), HasSubstr("'inCardIOIndex >= 0 && inCardIOIndex < "
                                         "cMaxNumberStageOutputCards' failed"));

    // Input 11 is channel 2 (pair 1) of the digital card; input 3 a channel of the analog card.
    mConsole->mStageInputCardLocations[1].SetValue(SStageIOCardLocation{1, 1});
    // Input 11 has offset (11 - 1) % 8 = 2 on its card, which makes pair 2 / 2 = 1. The pair bits
    // listed are those of pair 1; the card bits serve the whole card.
    const struct
    {
        EStageCardBit mBit;
        int32_t mWordBit;
    } bits[] = {{eStageCardBit_PairFeature, 1}, {eStageCardBit_CardFeature, 4},
                {eStageCardBit_CardMode, 5},    {eStageCardBit_PairSetting, 9},
                {eStageCardBit_PairDigital, 7}, {eStageCardBit_CardDigital, 6}};
    for (const auto& test : bits)
    {
        // The word is cleared and then given a single bit, so the answer can turn true only
        // through the bit that is expected.
        mConsole->mStageCardControlWords1[1].SetValue(0);
        EXPECT_FALSE(mConsole->GetStageInputCardBit(11, test.mBit)) << test.mBit;
        mConsole->mStageCardControlWords1[1].SetValue(static_cast<uint16_t>(1 << test.mWordBit));
        EXPECT_TRUE(mConsole->GetStageInputCardBit(11, test.mBit)) << test.mBit;
        // Even with all sixteen bits set in card 0's word, input 3 reads false: the analog card
        // has none of these settings, so the card kind is checked as well as the word.
        mConsole->mStageCardControlWords1[0].SetValue(0xFFFF);
        EXPECT_FALSE(mConsole->GetStageInputCardBit(3, test.mBit)) << test.mBit;
    }
    EXPECT_EQ(TakeReports(), "");
    EXPECT_FALSE(mConsole->GetStageInputCardBit(0, eStageCardBit_CardMode));
    EXPECT_THAT(TakeReports(), HasSubstr("'inNthStageInput >= 1 && inNthStageInput <= "
                                         "cMaxNumberStageInputs' failed"));
}

// Strip queries go from the strip to its patched inputs and on to their cards. Inputs that a mono
// strip does not use, that an option card has taken, or whose card lacks the setting are left out
// of both reads and writes.
TEST_F(DM_ConsoleStageQueries, StripSettingsReachTheStageInputsThatFeedTheStrip)
{
    SetInputCards({eStageIOCard_AnalogInput, eStageIOCard_DigitalInput});
    DM_MicLineInputStrip& stereo = FeedChannel(0, 5, 6);
    const DM_StripType strip = stereo.GetStripType();
    // Phantom power off on the left input, on on the right: the strip reads on.
    mConsole->mPhantomPowers[5].SetValue(true);
    EXPECT_TRUE(mConsole->GetInputStripPhantomPower(strip));
    EXPECT_FALSE(mConsole->GetInputStripPad(strip));
    // Edited means written since the flags were last cleared, not switched on. Phantom power was
    // written above and the pad was not; once the flags are cleared the power is still on but no
    // longer counts as edited.
    EXPECT_TRUE(mConsole->IsInputStripPhantomEdited(strip));
    EXPECT_FALSE(mConsole->IsInputStripPadEdited(strip));
    DM_PropertyBase::ClearWrittenOfflineFlags();
    EXPECT_FALSE(mConsole->IsInputStripPhantomEdited(strip));

    // A mono strip reads its left input alone.
    stereo.mIsStereo.SetValue(false);
    // Input 6 is still patched to the right side and still has phantom power, but a mono strip
    // must not report it.
    EXPECT_FALSE(mConsole->GetInputStripPhantomPower(strip));
    DM_PatchBayIO input6;
    input6.SetFromNthInput(6);
    EXPECT_FALSE(mConsole->IsInputStripFedBy(strip, input6));
    stereo.mIsStereo.SetValue(true);
    EXPECT_TRUE(mConsole->IsInputStripFedBy(strip, input6));

    // Nothing of a stage that an option card takes is read or switched.
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mInputSource1To48 = eInputSource_Lurren; });
    EXPECT_FALSE(mConsole->GetInputStripPhantomPower(strip));
    // The write is dropped without changing the pad of input 5, because inputs 1-48 now come from
    // the option card.
    mConsole->SetInputStripPad(stereo, true);
    EXPECT_FALSE(mConsole->mPads[4].GetValue());
    // A configuration with no changes gives the stage inputs back, so the option card chosen in
    // the previous call does not carry over. The same pad write now reaches both inputs, 5 and 6.
    Configure([](CME_ConfigDescriptor&) {});
    mConsole->SetInputStripPad(stereo, true);
    EXPECT_TRUE(mConsole->mPads[4].GetValue() && mConsole->mPads[5].GetValue());
    EXPECT_TRUE(mConsole->GetInputStripPad(strip));

    // The digital card's settings: per card while its mode flag is on, else per channel pair.
    const DM_StripType digital = FeedChannel(1, 11).GetStripType();
    EXPECT_FALSE(mConsole->GetInputStripCardMode(digital));
    // Input 11 is on card 1, so the mode flag at index 1 is the one written, and it applies to all
    // eight inputs of that card.
    mConsole->SetInputStripCardMode(digital, true);
    EXPECT_TRUE(mConsole->mADATNotAESMode[1].GetValue());
    EXPECT_TRUE(mConsole->GetInputStripCardMode(digital));
    EXPECT_TRUE(mConsole->GetStageInputCardMode(11, false));
    // Inputs 5 and 6 are on the analog card, which has no such mode, so card 0's flag must stay
    // off.
    mConsole->SetInputStripCardMode(stereo.GetStripType(), true);
    EXPECT_FALSE(mConsole->mADATNotAESMode[0].GetValue());

    // The index is (11 - 1) / 2 = 5. Card 1's mode flag is on at this point, so the pair's flag is
    // ignored and the setting reads false until the card's own flag is set.
    mConsole->mAESPairSRCDefeat[5].SetValue(true); // inputs 11 and 12
    EXPECT_FALSE(mConsole->GetInputStripCardSetting(digital));
    mConsole->mADATSRCDefeat[1].SetValue(true);
    EXPECT_TRUE(mConsole->GetStageInputDigitalFeature(digital));
    // With the mode off the pair's flag counts again, and it was set above.
    mConsole->mADATNotAESMode[1].SetValue(false);
    EXPECT_TRUE(mConsole->GetInputStripCardSetting(digital));

    // Bits 7 and 1 are the ones that eStageCardBit_PairDigital and eStageCardBit_PairFeature
    // select for input 11.
    mConsole->mStageCardControlWords1[1].SetValue(1 << 7 | 1 << 1); // pair 1's bits A and B
    EXPECT_TRUE(mConsole->GetInputStripCardBitA(digital));
    EXPECT_TRUE(mConsole->GetInputStripCardBitB(digital));
    // Bit B holds only when every input feeding the strip has it: input 13 is pair 2.
    FeedChannel(1, 11, 13);
    EXPECT_TRUE(mConsole->GetInputStripCardBitA(digital));
    EXPECT_FALSE(mConsole->GetInputStripCardBitB(digital));
    EXPECT_EQ(TakeReports(), "");
}

// Usable and replaced exclude each other: with its rack present, input 1 is usable until an option
// card takes its half, and from then on it is replaced. Input 96 is not usable, since just the
// first rack has been marked present.
TEST_F(DM_ConsoleStageQueries, UsableAndReplacedStageInputsNeedTheirStageRack)
{
    Kt::Kt_FakePatchBayHardware hardware;
    hardware.mStageRack[0] = true;
    DM_PatchBayIO stage1;
    stage1.SetFromNthInput(1);
    DM_PatchBayIO stage2;
    stage2.SetFromNthInput(96);
    EXPECT_TRUE(mConsole->IsStageInputUsable(stage1));
    EXPECT_FALSE(mConsole->IsStageInputUsable(stage2));
    EXPECT_FALSE(mConsole->IsStageInputReplaced(stage1));
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mInputSource1To48 = eInputSource_Jessek; });
    EXPECT_FALSE(mConsole->IsStageInputUsable(stage1));
    EXPECT_TRUE(mConsole->IsStageInputReplaced(stage1));
    EXPECT_STREQ(DM_SharedConsole::GetStageInputSourceName(1).c_str(), "Coaxial");
    EXPECT_STREQ(DM_SharedConsole::GetStageInputSourceName(3).c_str(), "[Invalid]");
}

// Entering stores the stage's gains and card kinds and derives the option card's gains from them.
// Leaving carries the user's changes back to the stage. The flag selects the half, true for inputs
// 1-48 and false for 49-96, and entry must come before leaving because the stored values are the
// starting point.
TEST_F(DM_ConsoleStageQueries, AnOptionCardKeepsTheStageGainsAndGivesThemBack)
{
    SetInputCards({eStageIOCard_AnalogInput, eStageIOCard_DigitalInput});
    // Mic-pre gains of inputs 1-3, their pads, and the digital gain of input 9.
    mConsole->mInputGains[0].SetValue(400);
    mConsole->mInputGains[1].SetValue(110);
    mConsole->mInputGains[2].SetValue(590);
    mConsole->mPads[2].SetValue(true);
    mConsole->mDigitalStageInputGains[8].SetValue(50);

    mConsole->EnterJessekModeStageInputGains(true);
    EXPECT_EQ(mConsole->mMicPreGainsKept[0].GetValue(), 400);
    EXPECT_EQ(mConsole->mJessekInputGains[0].GetValue(), 2); // 40 dB less the relays' 18 dB
    // A digital gain is passed to the option card unchanged, unlike a mic-pre gain. The stored
    // kind is false for the analog card and true for the digital one.
    EXPECT_EQ(mConsole->mDigitalStageInputGainsKept[8].GetValue(), 50);
    EXPECT_EQ(mConsole->mJessekInputGains[8].GetValue(), 50);
    EXPECT_FALSE(mConsole->mStageInputCardKindsKept[0].GetValue());
    EXPECT_TRUE(mConsole->mStageInputCardKindsKept[1].GetValue());
    // Nothing has been altered since entry, so the derived gains by themselves must not count as a
    // change.
    EXPECT_FALSE(mConsole->HaveJessekModeStageInputGainsChanged(true));

    // The user changes the option card's gains.
    mConsole->mJessekInputGains[0].SetValue(32);
    // Inputs 2 and 3 start from 12 and 42 after entry, so these values are changes of -50 and +50,
    // or 5 dB down and up.
    mConsole->mJessekInputGains[1].SetValue(12 - 50);
    mConsole->mJessekInputGains[2].SetValue(42 + 50);
    mConsole->mJessekInputGains[8].SetValue(70);
    EXPECT_TRUE(mConsole->HaveJessekModeStageInputGainsChanged(true));

    mConsole->LeaveJessekModeStageInputGains(true);
    // The change is added to the stored gain: 400 + (32 - 2) = 430.
    EXPECT_EQ(mConsole->mInputGains[0].GetValue(), 430);
    // Below the preamp's range the pad comes on, above it the pad goes off.
    EXPECT_EQ(mConsole->mInputGains[1].GetValue(), 260);
    EXPECT_TRUE(mConsole->mPads[1].GetValue());
    EXPECT_EQ(mConsole->mInputGains[2].GetValue(), 440);
    EXPECT_FALSE(mConsole->mPads[2].GetValue());
    EXPECT_EQ(mConsole->mDigitalStageInputGains[8].GetValue(), 70);

    // An input whose card changed kind meanwhile keeps its gains.
    mConsole->mStageInputCards[6].SetValue(eStageIOCard_DigitalInput);
    mConsole->mDigitalStageInputGains[48].SetValue(30);
    mConsole->EnterJessekModeStageInputGains(false);
    mConsole->mStageInputCards[6].SetValue(eStageIOCard_AnalogInput);
    mConsole->mJessekInputGains[48].SetValue(60);
    mConsole->LeaveJessekModeStageInputGains(false);
    EXPECT_EQ(mConsole->mDigitalStageInputGains[48].GetValue(), 30);
    EXPECT_EQ(mConsole->mInputGains[48].GetValue(), mConsole->mInputGains[48].mDefault);

    // Each reset is limited to one half: the option card's gains of inputs 1-48 go to 0, and the
    // stage gains of inputs 49-96 go to their minimum, not to their default. Input 1 keeps 430
    // because its stage gains are in the other half.
    mConsole->ResetStageReplacedGains(true);
    mConsole->ResetStageInputGains(false);
    EXPECT_EQ(mConsole->mJessekInputGains[8].GetValue(), 0);
    EXPECT_EQ(mConsole->mInputGains[0].GetValue(), 430);
    EXPECT_EQ(mConsole->mInputGains[48].GetValue(), mConsole->mInputGains[48].mMinimum);
}
} // namespace
