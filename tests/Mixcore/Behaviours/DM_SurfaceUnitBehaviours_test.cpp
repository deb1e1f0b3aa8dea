// The surface units' set-value behaviours: linked fader banks and encoders move every unit, bank
// requests stay within the banking, a new banking brings the units into it, and the rotaries of
// a unit are never flipped on both rows.
#include "Mixcore/Behaviours/DM_SurfaceUnitBehaviours.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>
#include <type_traits>
#include <vector>

namespace
{
using testing::ElementsAre;

// Taken from the console's own array, so the loops and the uniform expectations follow its size.
// The expectations written out as lists hold seven entries and fit only while this is 7.
constexpr int32_t kUnits = std::extent_v<decltype(DM_SharedConsole::mFaderBankIndexes)>;

// Installs the unit behaviours by hand on a console in its block. Each test starts unlinked with
// four banks, drives the properties through RequestSetValue and reads the result back from the
// properties and the recorded messages.
class DM_SurfaceUnitBehaviours : public Kt::ConsoleInBlock
{
protected:
    // The base must run first because it provides mConsole. The starting values are stored after
    // the behaviours are in place, with both links off, so that a request moves a single unit
    // until a test links them.
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_ServerConsole& c = *mConsole;
        DM_FaderBanksAreLinked(c).SetSetValueBehavior(new DM_SetFaderBanksAreLinked(c));
        DM_EncodersAreLinked(c).SetSetValueBehavior(new DM_SetEncodersAreLinked(c));
        for (int32_t unit = 0; unit < kUnits; ++unit)
        {
            c.mFaderBankIndexes[unit].SetSetValueBehavior(new DM_SetFaderBankIndex(c, unit));
            DM_RotaryIsFlipped(c, true, unit)
                .SetSetValueBehavior(new DM_SetCSInputStripTopRotaryIsFlipped(c, unit));
            DM_RotaryIsFlipped(c, false, unit)
                .SetSetValueBehavior(new DM_SetCSInputStripBottomRotaryIsFlipped(c, unit));
            c.mInputStripTopRotaryModes[unit].SetSetValueBehavior(
                new DM_SetCSInputStripTopRotaryMode(c, unit));
            c.mInputStripBottomRotaryModes[unit].SetSetValueBehavior(
                new DM_SetCSInputStripBottomRotaryMode(c, unit));
        }
        for (DM_FXReturnsInBank& bank : c.mFXReturnsInBank)
            bank.SetSetValueBehavior(new DM_SetFXReturnsInBank(c));
        c.mNumberFadersInBank.SetSetValueBehavior(new DM_SetBankingInfo(c));
        // Four banks and both FX-return banks.
        c.mNumberFadersInBank.SetValue(Banking(4, 3));
        DM_FaderBanksAreLinked(c).SetValue(false);
        DM_EncodersAreLinked(c).SetValue(false);
        // Attached last, so that mSender records what the test causes and none of the setup's own
        // changes.
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    // The sender is set for all properties, not for this fixture alone. It must be cleared here,
    // while mSender still exists, or later property changes would reach a destroyed object.
    void TearDown() override
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // inFXReturnBanks works as a mask of the FX-return banks on offer: with 3 the values 1 and 2
    // are both accepted, with 1 a request for 2 is refused, and 0 offers none. The eight faders
    // per bank stay fixed.
    static DM_FaderBankingInfo Banking(int32_t inBanks, int32_t inFXReturnBanks)
    {
        DM_FaderBankingInfo info;
        info.mNumberFadersInBank = 8;
        info.mNumberActiveFaderBanks = inBanks;
        info.mByteA = inFXReturnBanks;
        return info;
    }
    std::vector<int32_t> Banks()
    {
        std::vector<int32_t> banks;
        for (const DM_FaderBankIndex& bank : mConsole->mFaderBankIndexes)
            banks.push_back(bank.GetValue());
        return banks;
    }
    std::vector<bool> Flips(bool inTop)
    {
        std::vector<bool> flips;
        for (int32_t unit = 0; unit < kUnits; ++unit)
            flips.push_back(DM_RotaryIsFlipped(*mConsole, inTop, unit).GetValue());
        return flips;
    }
    // The texts the GUI was sent.
    std::vector<std::string> GUITexts()
    {
        std::vector<std::string> texts;
        // A text counts only if its header carries the ID of messenger 4; other property messages
        // are skipped. The last byte of each payload is dropped from the text, hence the test for
        // empty ones. Nothing is cleared between calls, so a later call returns the earlier texts
        // as well.
        const uint32_t header = 0x60000000u | mConsole->mMessengers[4].GetPropertyID();
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (message.mHeader == header && !message.mBytes.empty())
                texts.emplace_back(message.mBytes.begin(), message.mBytes.end() - 1);
        return texts;
    }

    Kt::Kt_RecordingSender mSender;
};

TEST_F(DM_SurfaceUnitBehaviours, LinkingTheFaderBanksPutsEveryUnitOnTheMainUnitsBank)
{
    DM_ServerConsole& c = *mConsole;
    ASSERT_TRUE(c.mFaderBankIndexes[0].RequestSetValue(3));
    ASSERT_TRUE(c.mFXReturnsInBank[0].RequestSetValue(1));
    ASSERT_TRUE(c.mFXReturnsInBank[1].RequestSetValue(2));
    c.m31BandEQBankUnderControl.SetValue(2);
    // Still unlinked: unit 0 went to bank 3 and the other six stayed on 0.
    EXPECT_EQ(Banks(), (std::vector<int32_t>{3, 0, 0, 0, 0, 0, 0}));

    // Linking changes state beyond the flag: unit 0's bank 3 is copied to the others, and both FX
    // returns and the EQ bank under control fall back to 0. Asking again returns false and sends
    // no second text.
    EXPECT_TRUE(DM_FaderBanksAreLinked(c).RequestSetValue(true));
    EXPECT_EQ(Banks(), std::vector<int32_t>(kUnits, 3));
    EXPECT_EQ(c.mFXReturnsInBank[0].GetValue(), 0);
    EXPECT_EQ(c.mFXReturnsInBank[1].GetValue(), 0);
    EXPECT_EQ(c.m31BandEQBankUnderControl.GetValue(), 0);
    EXPECT_FALSE(DM_FaderBanksAreLinked(c).RequestSetValue(true));
    EXPECT_THAT(GUITexts(), ElementsAre("Fader banks are linked."));

    // Linked, any unit's bank moves them all; unlinking is told too.
    EXPECT_TRUE(c.mFaderBankIndexes[5].RequestSetValue(1));
    EXPECT_EQ(Banks(), std::vector<int32_t>(kUnits, 1));
    DM_FaderBanksAreLinked(c).RequestSetValue(false);
    EXPECT_THAT(GUITexts(), ElementsAre("Fader banks are linked.", "Fader banks are unlinked."));
}

TEST_F(DM_SurfaceUnitBehaviours, BanksStayWithinTheBanking)
{
    DM_ServerConsole& c = *mConsole;
    EXPECT_FALSE(c.mFaderBankIndexes[2].RequestSetValue(4)); // as many as there are banks
    EXPECT_FALSE(c.mFaderBankIndexes[2].RequestSetValue(-1));
    c.mFaderBankIndexes[2].RequestSetValue(3);
    c.mFXReturnsInBank[0].RequestSetValue(2);
    c.mFXReturnsInBank[1].RequestSetValue(2);

    // Two banks and only the first FX-return bank.
    EXPECT_TRUE(c.mNumberFadersInBank.RequestSetValue(Banking(2, 1)));
    // Unit 2 stood on bank 3; with two banks the last index is 1, so it is lowered to that. Units
    // already inside the range keep their bank. The FX returns end on 0 instead of moving to the
    // one bank left.
    EXPECT_EQ(Banks(), (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(c.mFXReturnsInBank[0].GetValue(), 0);
    EXPECT_EQ(c.mFXReturnsInBank[1].GetValue(), 0);
    EXPECT_FALSE(c.mFXReturnsInBank[0].RequestSetValue(2));
    EXPECT_TRUE(c.mFXReturnsInBank[0].RequestSetValue(1));
    // A banking without banks puts every unit on bank 0.
    c.mNumberFadersInBank.RequestSetValue(Banking(0, 0));
    // With no banks the last index would come out as 0 - 1 = -1, so the lower limit of 0 has to
    // win.
    EXPECT_EQ(Banks(), std::vector<int32_t>(kUnits, 0));
}

TEST_F(DM_SurfaceUnitBehaviours, LinkedEncodersFlipEveryUnitAndNeverBothRows)
{
    DM_ServerConsole& c = *mConsole;
    DM_RotaryIsFlipped(c, false, 4).RequestSetValue(true);
    // One flipped rotary, here on the bottom row of unit 4, is enough to show the alert.
    EXPECT_EQ(DM_FlipToFadersAlert(c).GetValue(), eAlertControl_MinimizeUnlessOpen);
    DM_EncodersAreLinked(c).RequestSetValue(true);
    EXPECT_THAT(GUITexts(), ElementsAre("Encoders are linked."));

    EXPECT_TRUE(DM_RotaryIsFlipped(c, true, 2).RequestSetValue(true));
    // Unit 2 was asked, but the link carries the flip to the whole top row, and the bottom row
    // must then be clear, unit 4 included.
    EXPECT_EQ(Flips(true), std::vector<bool>(kUnits, true));
    EXPECT_EQ(Flips(false), std::vector<bool>(kUnits, false));
    EXPECT_EQ(DM_FlipToFadersAlert(c).GetValue(), eAlertControl_MinimizeUnlessOpen);

    DM_RotaryIsFlipped(c, true, 0).RequestSetValue(false);
    EXPECT_EQ(Flips(true), std::vector<bool>(kUnits, false));
    // The alert closes only now that neither row has a flipped rotary left.
    EXPECT_EQ(DM_FlipToFadersAlert(c).GetValue(), eAlertControl_Close);
}

// The rows' modes go through the console's rotary operations, which store them without coming
// back through the request.
TEST_F(DM_SurfaceUnitBehaviours, RotaryModesFollowTheLinkedEncoders)
{
    DM_ServerConsole& c = *mConsole;
    EXPECT_TRUE(c.mInputStripBottomRotaryModes[3].RequestSetValue(1));
    EXPECT_EQ(c.mInputStripBottomRotaryModes[3].GetValue(), 1);
    const int32_t mainBottom = c.mInputStripBottomRotaryModes[0].GetValue();
    // Unit 3 has just been put on mode 1. Unit 0 must differ from it, or the check after linking
    // could not tell that unit 3 was brought back to the main unit's mode.
    EXPECT_NE(mainBottom, 1);
    EXPECT_FALSE(c.mInputStripTopRotaryModes[3].RequestSetValue(2)); // not an aux mode

    c.mInputStripTopRotaryModes[0].RequestSetValue(6);
    // Flipped on unit 0 before linking, so that the link has a flip to copy along with the two
    // modes.
    DM_RotaryIsFlipped(c, false, 0).RequestSetValue(true);
    DM_EncodersAreLinked(c).RequestSetValue(true);
    for (int32_t unit = 0; unit < kUnits; ++unit)
    {
        EXPECT_EQ(c.mInputStripTopRotaryModes[unit].GetValue(), 6) << unit;
        // Unit 3 loses its own mode 1 here: linking overwrites it with what unit 0 held.
        EXPECT_EQ(c.mInputStripBottomRotaryModes[unit].GetValue(), mainBottom) << unit;
    }
    EXPECT_EQ(Flips(false), std::vector<bool>(kUnits, true));

    // Once linked, the request need not come from unit 0: unit 6 sets the bottom mode for all of
    // them.
    EXPECT_TRUE(c.mInputStripBottomRotaryModes[6].RequestSetValue(2));
    for (int32_t unit = 0; unit < kUnits; ++unit)
        EXPECT_EQ(c.mInputStripBottomRotaryModes[unit].GetValue(), 2) << unit;
}
} // namespace
