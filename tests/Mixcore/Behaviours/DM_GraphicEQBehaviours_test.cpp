// The graphic EQs' and the EQ type's set-value behaviours on a console as the start-up installs
// them: an output strip's assignment and the EQs' owners agree both ways, the EQs of a stereo
// strip or a linked pair keep alike, the surface's EQ bank needs an output target, and an input
// strip carries its EQ settings across when it changes EQ type, also under a preview.
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

constexpr uint16_t kLeftSide = DM_StripTypeAndSide::cLeftSide;

class DM_GraphicEQBehaviours : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        // Aux 1 and 2 are a linked (mono) pair; the groups are stereo in this bus mode.
        mConsole->mAuxBusPairLinks[0][0].SetValue(true);
        ASSERT_TRUE(Group(0).mIsStereo.GetValue());
        ASSERT_FALSE(Aux(0).mIsStereo.GetValue());
    }
    DM_GroupMasterStrip& Group(int32_t inIndex) { return mConsole->mStrips.mGroupStrips[inIndex]; }
    DM_31BandEQ& EQ(int32_t inNumber) { return mConsole->m31BandEQs[inNumber - 1]; }
    static uint16_t OwnerOf(const DM_Strip& inStrip, bool inLeftSide)
    {
        return static_cast<uint16_t>(inStrip.GetStripType().mValue | (inLeftSide ? kLeftSide : 0));
    }
    bool Assign(DM_AudioMasterStrip& inStrip, int32_t inLeft, int32_t inRight)
    {
        return inStrip.m31BandEQsAssigned.RequestSetValue(
            DM_31BandEQsAssigned(static_cast<uint32_t>(inLeft) << 16 | uint32_t(inRight)));
    }
    static DM_31BandEQsAssigned Assigned(int32_t inLeft, int32_t inRight)
    {
        return DM_31BandEQsAssigned(inLeft, inRight);
    }
    // Every EQ's owner, as its raw value (kLeftSide: none).
    std::vector<uint16_t> Owners()
    {
        std::vector<uint16_t> owners;
        for (const DM_31BandEQ& eq : mConsole->m31BandEQs)
            owners.push_back(eq.mOwner.GetValue().mValue);
        return owners;
    }
    std::vector<uint16_t> OwnersWith(std::initializer_list<std::pair<int32_t, uint16_t>> inOwners)
    {
        std::vector<uint16_t> owners(CME_HWEnvironment::cMaxNumberGEQs, kLeftSide);
        for (const auto& [eq, owner] : inOwners)
            owners[eq - 1] = owner;
        return owners;
    }
    void Shape(DM_31BandEQ& ioEQ, int32_t inGain)
    {
        ioEQ.mInCircuit.SetValue(false);
        ioEQ.mOutputTrim.SetValue(inGain / 2);
        for (DM_31BandEQGainControl& band : ioEQ.mBandGains)
            band.SetValue(inGain);
    }
};

TEST_F(DM_GraphicEQBehaviours, AStereoStripTakesAnEQForEachSide)
{
    gStripLatencyDirty = false;
    gDelayCompDirty = false;
    EXPECT_TRUE(Assign(Group(0), 3, 4));
    EXPECT_EQ(Group(0).m31BandEQsAssigned.GetValue(), Assigned(3, 4));
    EXPECT_EQ(Owners(), OwnersWith({{3, OwnerOf(Group(0), true)}, {4, OwnerOf(Group(0), false)}}));
    EXPECT_TRUE(EQ(3).mInCircuit.GetValue() && EQ(4).mInCircuit.GetValue());
    EXPECT_TRUE(gStripLatencyDirty && gDelayCompDirty);
    // The same assignment again changes nothing.
    EXPECT_FALSE(Assign(Group(0), 3, 4));
    // A side moved to another EQ frees the one it had.
    EXPECT_TRUE(Assign(Group(0), 3, 9));
    EXPECT_EQ(Owners(), OwnersWith({{3, OwnerOf(Group(0), true)}, {9, OwnerOf(Group(0), false)}}));
    // An EQ moved from one side to the other.
    EXPECT_TRUE(Assign(Group(0), 9, 0));
    EXPECT_EQ(Group(0).m31BandEQsAssigned.GetValue(), Assigned(9, 0));
    EXPECT_EQ(Owners(), OwnersWith({{9, OwnerOf(Group(0), true)}}));
    EXPECT_EQ(TakeReports(), "");
}

// An EQ that another strip holds is taken from it, and that strip loses every EQ it had (with
// them the one that kept alike with the EQ taken).
TEST_F(DM_GraphicEQBehaviours, TakingAnotherStripsEQTakesAllOfItsEQs)
{
    ASSERT_TRUE(Assign(Group(0), 3, 4));
    EXPECT_TRUE(Assign(Group(1), 3, 0));
    EXPECT_EQ(Group(0).m31BandEQsAssigned.GetValue(), Assigned(0, 0));
    EXPECT_EQ(Group(1).m31BandEQsAssigned.GetValue(), Assigned(3, 0));
    EXPECT_EQ(Owners(), OwnersWith({{3, OwnerOf(Group(1), true)}}));
    EXPECT_EQ(TakeReports(), "");
}

// A mono strip of a linked pair takes EQ n and gives its partner the other of the pair n, n + 1
// (n odd), with n's settings; unassigning one side unassigns both.
TEST_F(DM_GraphicEQBehaviours, AMonoStripOfALinkedPairGivesItsPartnerTheNeighbouringEQ)
{
    struct Row
    {
        const char* mCase;
        int32_t mStrip; // aux 1 or 2, as an index
        int32_t mEQ;
        int32_t mPartnerEQ;
        const char* mReport;
    };
    const Row rows[] = {
        {"the first side takes an odd EQ", 0, 5, 6, nullptr},
        {"the second side takes an even EQ", 1, 8, 7, nullptr},
        {"the first side takes an even EQ", 0, 6, 7, "(newLeftSideEQNum % 2) == 1"},
        {"the second side takes an odd EQ", 1, 11, 10, "(newLeftSideEQNum % 2) == 0"},
    };
    for (const Row& row : rows)
    {
        Assign(Aux(0), 0, 0);
        ASSERT_EQ(Owners(), OwnersWith({})) << row.mCase;
        TakeReports();
        Shape(EQ(std::min(row.mEQ, row.mPartnerEQ)), 40);
        Shape(EQ(std::max(row.mEQ, row.mPartnerEQ)), -60);

        EXPECT_TRUE(Assign(Aux(row.mStrip), row.mEQ, 0)) << row.mCase;
        DM_AuxMasterStrip& partner = Aux(1 - row.mStrip);
        EXPECT_EQ(Aux(row.mStrip).m31BandEQsAssigned.GetValue(), Assigned(row.mEQ, 0)) << row.mCase;
        EXPECT_EQ(partner.m31BandEQsAssigned.GetValue(), Assigned(row.mPartnerEQ, 0)) << row.mCase;
        EXPECT_EQ(Owners(), OwnersWith({{row.mEQ, OwnerOf(Aux(row.mStrip), true)},
                                        {row.mPartnerEQ, OwnerOf(partner, true)}}))
            << row.mCase;
        // The higher EQ took the lower one's settings.
        DM_31BandEQ& higher = EQ(std::max(row.mEQ, row.mPartnerEQ));
        EXPECT_TRUE(higher.mInCircuit.GetValue()) << row.mCase;
        EXPECT_EQ(higher.mOutputTrim.GetValue(), 20) << row.mCase;
        EXPECT_EQ(higher.mBandGains[30].GetValue(), 40) << row.mCase;
        const std::string reports = TakeReports();
        if (row.mReport != nullptr)
            EXPECT_THAT(reports, HasSubstr(row.mReport)) << row.mCase;
        else
            EXPECT_EQ(reports, "") << row.mCase;
    }
    // Unassigning the second side unassigns the first.
    EXPECT_TRUE(Assign(Aux(1), 0, 0));
    EXPECT_EQ(Aux(0).m31BandEQsAssigned.GetValue(), Assigned(0, 0));
    EXPECT_EQ(Owners(), OwnersWith({}));
}

// Refusals and corrections of a request that a strip side cannot take.
TEST_F(DM_GraphicEQBehaviours, WhatAStripCannotTakeIsRefusedOrCorrected)
{
    // A mono strip has no right side: the right EQ becomes none.
    EXPECT_TRUE(Assign(Aux(5), 2, 7));
    EXPECT_EQ(Aux(5).m31BandEQsAssigned.GetValue(), Assigned(2, 0));
    EXPECT_EQ(Owners(), OwnersWith({{2, OwnerOf(Aux(5), true)}}));
    EXPECT_THAT(TakeReports(), HasSubstr("newRightSideEQNum == 0"));
    // Nothing past the 24 EQs, and one EQ for one side only.
    EXPECT_FALSE(Assign(Group(2), 25, 0));
    EXPECT_THAT(TakeReports(),
                HasSubstr("leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs"));
    EXPECT_FALSE(Assign(Group(2), 1, 300));
    EXPECT_THAT(TakeReports(),
                HasSubstr("rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs"));
    EXPECT_FALSE(Assign(Group(2), 6, 6));
    EXPECT_NE(TakeReports(), "");
    EXPECT_EQ(Group(2).m31BandEQsAssigned.GetValue(), Assigned(0, 0));
    // An EQ that serves another strip than the one that names it keeps serving that strip.
    ASSERT_TRUE(Assign(Group(4), 11, 12));
    Group(3).m31BandEQsAssigned.SetValue(Assigned(12, 11));
    EXPECT_FALSE(Assign(Group(3), 0, 0));
    const std::string reports = TakeReports();
    EXPECT_THAT(reports, HasSubstr("typeAndSide == leftSideOfStrip"));
    EXPECT_THAT(reports, HasSubstr("typeAndSide == rightSideOfStrip"));
    EXPECT_EQ(Group(3).m31BandEQsAssigned.GetValue(), Assigned(0, 0));
    EXPECT_EQ(Owners(), OwnersWith({{2, OwnerOf(Aux(5), true)},
                                    {11, OwnerOf(Group(4), true)},
                                    {12, OwnerOf(Group(4), false)}}));
}

// A setting of an EQ reaches the EQ keeping alike with it: the other side of a stereo strip, the
// partner's EQ of a linked mono pair; an EQ without owner changes alone.
TEST_F(DM_GraphicEQBehaviours, TheEQsOfAStereoStripOrALinkedPairKeepAlike)
{
    ASSERT_TRUE(Assign(Group(0), 3, 4));
    ASSERT_TRUE(Assign(Aux(0), 5, 0));
    for (int32_t number : {3, 4, 5, 6, 10})
        Shape(EQ(number), 0);
    struct Row
    {
        int32_t mEQ;
        int32_t mPaired; // 0: none
    };
    for (const Row& row : {Row{3, 4}, Row{4, 3}, Row{6, 5}, Row{10, 0}})
    {
        EXPECT_TRUE(EQ(row.mEQ).mBandGains[6].RequestSetValue(row.mEQ * 2)) << row.mEQ;
        EXPECT_TRUE(EQ(row.mEQ).mOutputTrim.RequestSetValue(-row.mEQ)) << row.mEQ;
        EXPECT_TRUE(EQ(row.mEQ).mInCircuit.RequestSetValue(true)) << row.mEQ;
        for (int32_t other = 1; other <= 24; ++other)
        {
            if (other == row.mEQ)
                continue;
            const bool follows = other == row.mPaired;
            EXPECT_EQ(EQ(other).mBandGains[6].GetValue(), follows ? row.mEQ * 2 : 0)
                << row.mEQ << " on " << other;
            EXPECT_EQ(EQ(other).mOutputTrim.GetValue(), follows ? -row.mEQ : 0) << other;
            EXPECT_EQ(EQ(other).mBandGains[7].GetValue(), 0) << other;
            if (other == 3 || other == 4 || other == 5 || other == 6 || other == 10)
            {
                EXPECT_EQ(EQ(other).mInCircuit.GetValue(), follows) << other;
            }
        }
        for (int32_t number : {3, 4, 5, 6, 10})
            Shape(EQ(number), 0);
    }
}

TEST_F(DM_GraphicEQBehaviours, TheSurfacesEQBankNeedsAnOutputTarget)
{
    DM_ServerConsole& c = *mConsole;
    c.mLastInputTarget.SetValue(Channel(2).GetStripType());
    c.mLastOutputTarget.SetValue(Group(1).GetStripType());
    Channel(5).mIsGuessingGain.SetValue(true);
    c.GetTargetSideSwitch().SetValue(true);
    EXPECT_FALSE(c.m31BandEQBankUnderControl.RequestSetValue(2));
    EXPECT_EQ(c.m31BandEQBankUnderControl.GetValue(), 0);
    EXPECT_FALSE(Channel(5).mIsGuessingGain.GetValue());
    c.GetTargetSideSwitch().SetValue(false);
    EXPECT_TRUE(c.m31BandEQBankUnderControl.RequestSetValue(2));
    EXPECT_EQ(c.m31BandEQBankUnderControl.GetValue(), 2);
    EXPECT_TRUE(c.m31BandEQBankUnderControl.RequestSetValue(0));
}

// Switching the EQ type requests the old type's settings on the new type's bands: in, gain and
// frequency of every band, a mid band's width reciprocally; the settings without function on the
// new type refuse the requests (an FX return has no mid bands at all).
TEST_F(DM_GraphicEQBehaviours, AnEQTypeSwitchCarriesTheSettingsAcross)
{
    struct Band
    {
        bool mIn;
        bool mBell;
        int32_t mGain;
        int32_t mFrequency;
        int32_t mWidth;
    };
    const auto read = [](const DM_EQBand& inBand)
    {
        return Band{inBand.mIsIn.GetValue(), inBand.mIsBell.GetValue(), inBand.mGain.GetValue(),
                    inBand.mFrequency.GetValue(), inBand.mQ.GetValue()};
    };
    const auto write = [](DM_EQBand& outBand, const Band& inBand)
    {
        outBand.mIsIn.SetValue(inBand.mIn);
        outBand.mIsBell.SetValue(inBand.mBell);
        outBand.mGain.SetValue(inBand.mGain);
        outBand.mFrequency.SetValue(inBand.mFrequency);
        outBand.mQ.SetValue(inBand.mWidth);
    };
    DM_InputStrip* strips[] = {&Channel(0), &mConsole->mStrips.mFXReturnStrips[1]};
    for (DM_InputStrip* strip : strips)
    {
        const bool channel = strip == &Channel(0);
        for (int32_t band = 0; band < 8; ++band)
        {
            const Band before = read(strip->mEQBands[band]);
            write(strip->mEQBands[band],
                  Band{band < 4, true, 10 * (band + 1), before.mFrequency, band < 4 ? 200 : 40});
        }
        std::vector<Band> analog;
        for (int32_t band = 4; band < 8; ++band)
            analog.push_back(read(strip->mEQBands[band]));

        EXPECT_TRUE(strip->mEQIsAnalog.RequestSetValue(true));
        EXPECT_TRUE(strip->mEQIsAnalog.GetValue());
        for (int32_t band = 0; band < 4; ++band)
        {
            const Band now = read(strip->mEQBands[4 + band]);
            const Band& was = analog[band];
            const bool mid = band == 1 || band == 2;
            const bool carried = channel || !mid;
            EXPECT_EQ(now.mIn, carried ? true : was.mIn) << band;
            EXPECT_EQ(now.mGain, carried ? 10 * (band + 1) : was.mGain) << band;
            // Every analog bell flag and the analog high and low widths refuse.
            EXPECT_EQ(now.mBell, was.mBell) << band;
            EXPECT_EQ(now.mWidth, mid && channel ? 50 : was.mWidth) << band;
        }
        EXPECT_FALSE(strip->mEQIsAnalog.RequestSetValue(true));

        // Back to standard: the high and low shape and width stay as they were.
        EXPECT_TRUE(strip->mEQIsAnalog.RequestSetValue(false));
        for (int32_t band = 0; band < 4; ++band)
        {
            const Band now = read(strip->mEQBands[band]);
            const bool mid = band == 1 || band == 2;
            EXPECT_EQ(now.mWidth, mid && channel ? 10000 / 50 : 200) << band;
            EXPECT_TRUE(now.mBell) << band;
        }
    }
}

// Under a preview the switch changes the previewed EQ; the live EQ plays on as it was.
TEST_F(DM_GraphicEQBehaviours, AnEQTypeSwitchUnderAPreviewChangesOnlyThePreviewedEQ)
{
    DM_EQBand& standardLoMid = Channel(3).mEQBands[2];
    DM_EQBand& analogLoMid = Channel(3).mEQBands[6];
    standardLoMid.mQ.SetValue(200);
    standardLoMid.mGain.SetValue(-30);
    const int32_t liveWidth = analogLoMid.mQ.GetValue();
    const int32_t liveGain = analogLoMid.mGain.GetValue();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);

    EXPECT_TRUE(Channel(3).mEQIsAnalog.RequestSetValue(true));
    EXPECT_TRUE(Channel(3).mEQIsAnalog.GetValue());
    EXPECT_EQ(analogLoMid.mQ.GetValue(), 50);
    EXPECT_EQ(analogLoMid.mGain.GetValue(), -30);
    EXPECT_FALSE(Channel(3).mEQIsAnalog.GetOnlineValue());
    EXPECT_EQ(analogLoMid.mQ.GetOnlineValue(), liveWidth);
    EXPECT_EQ(analogLoMid.mGain.GetOnlineValue(), liveGain);
}
} // namespace
