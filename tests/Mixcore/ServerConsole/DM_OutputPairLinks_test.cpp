// The stage output pair links worked out from who feeds the outputs, on a console with its
// behaviours installed, refreshed as the tick refreshes them (which clears the tick's flag).
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
DM_OutputUser Fed(EStripType inType, int32_t inIndex, ESide inSide)
{
    DM_OutputUser user;
    EXPECT_TRUE(user.InitAsStripOutput(DM_StripType(inType, inIndex), inSide, false));
    return user;
}

class DM_OutputPairLinks : public Kt::InstalledConsole
{
protected:
    void MakeStereo(DM_StripType inStrip)
    {
        mConsole->mStrips.GetStrip(inStrip)->mIsStereo.SetValue(true);
    }
    void SetCard(int32_t inCard, EStageIOCard inType, int32_t inRack, bool inLinked)
    {
        mConsole->mStageOutputCards[inCard].SetValue(inType);
        mConsole->mStageOutputCardLocations[inCard].SetValue({inRack, inCard});
        DM_OutputCardLink(*mConsole, inCard).SetValue(inLinked);
    }
    // Outputs 2k+1 and 2k+2 of the card fed by the two users.
    void Feed(int32_t inCard, int32_t inPair, DM_OutputUser inFirst, DM_OutputUser inSecond)
    {
        DM_OutputAssignments users = mConsole->mOutputAssignments.GetValue();
        users.SetNthAssignment(inCard * 8 + 2 * inPair + 1, inFirst);
        users.SetNthAssignment(inCard * 8 + 2 * inPair + 2, inSecond);
        mConsole->mOutputAssignments.SetValue(users);
    }
    static void Refresh()
    {
        gPairLinksDirty = true;
        DM_GetConsoleBehaviours().RefreshOutputPairLinks();
        EXPECT_FALSE(gPairLinksDirty);
    }
    std::vector<bool> PairLinks(int32_t inCard)
    {
        std::vector<bool> links;
        for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
            links.push_back(DM_OutputPairLink(*mConsole, inCard, pair).GetValue());
        return links;
    }
    // Every pair of the card marked linked beforehand, so that a refresh that leaves a pair alone
    // shows.
    void MarkAllLinked(int32_t inCard)
    {
        for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
            DM_OutputPairLink(*mConsole, inCard, pair).SetValue(true);
    }
};

// On an A-Net card with its link setting on, each pair is linked exactly when one stereo strip's
// two sides feed it (in either order), or a strip and its linked partner do.
TEST_F(DM_OutputPairLinks, APairIsLinkedWhenOneStereoStripFeedsBothOutputs)
{
    for (int32_t group : {4, 5})
        MakeStereo(DM_StripType(eStripType_Output_Group, group));
    mConsole->mAuxBusPairLinks[0][1].SetValue(true); // auxes 3 and 4 linked
    const struct
    {
        const char* mWhat;
        DM_OutputUser mFirst;
        DM_OutputUser mSecond;
        bool mLinked;
    } cases[] = {
        {"one stereo group's left and right", Fed(eStripType_Output_Group, 4, eSide_Left),
         Fed(eStripType_Output_Group, 4, eSide_Right), true},
        {"one stereo group's right and left", Fed(eStripType_Output_Group, 4, eSide_Right),
         Fed(eStripType_Output_Group, 4, eSide_Left), true},
        {"one stereo group's left twice", Fed(eStripType_Output_Group, 4, eSide_Left),
         Fed(eStripType_Output_Group, 4, eSide_Left), false},
        {"an aux and its linked partner", Fed(eStripType_Output_Aux, 2, eSide_Left),
         Fed(eStripType_Output_Aux, 3, eSide_Left), true},
        {"the partner first", Fed(eStripType_Output_Aux, 3, eSide_Left),
         Fed(eStripType_Output_Aux, 2, eSide_Left), true},
        {"mains left and right", Fed(eStripType_Output_LCR, 0, eSide_Left),
         Fed(eStripType_Output_LCR, 1, eSide_Left), true},
        {"two unlinked auxes", Fed(eStripType_Output_Aux, 0, eSide_Left),
         Fed(eStripType_Output_Aux, 1, eSide_Left), false},
        {"two unrelated stereo groups", Fed(eStripType_Output_Group, 4, eSide_Left),
         Fed(eStripType_Output_Group, 5, eSide_Right), false},
        {"one output unused", Fed(eStripType_Output_Group, 4, eSide_Left), DM_OutputUser(), false},
    };
    SetCard(2, eStageIOCard_ANetOutput, 1, true);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        MarkAllLinked(2);
        Feed(2, 1, test.mFirst, test.mSecond);
        Refresh();
        EXPECT_EQ(PairLinks(2), (std::vector<bool>{false, test.mLinked, false, false}));
    }
}

// Cards that take no part, or whose link setting is off, keep their pair links; the second card
// of a double-width A-Net output takes the first card's link setting and its links follow.
TEST_F(DM_OutputPairLinks, OnlyLinkedANetCardsAreWorkedOutAndTheSecondCardFollowsTheFirst)
{
    MakeStereo(DM_StripType(eStripType_Output_Group, 4));
    const DM_OutputUser left = Fed(eStripType_Output_Group, 4, eSide_Left);
    const DM_OutputUser right = Fed(eStripType_Output_Group, 4, eSide_Right);
    SetCard(0, eStageIOCard_AnalogOutput, 1, true);  // not an A-Net card
    SetCard(1, eStageIOCard_ANetOutput, 1, false);   // link setting off
    SetCard(3, eStageIOCard_ANetOutput, 1, true);    // first of a pair ...
    SetCard(4, eStageIOCard_ANetOutput2, 1, false);  // ... whose second takes its setting
    SetCard(6, eStageIOCard_ANetOutput16, 2, false); // first of a 16-channel pair, off ...
    SetCard(7, eStageIOCard_ANetOutput16, 2, true);  // ... so its second is switched off
    SetCard(9, eStageIOCard_ANetOutput2, 2, true);   // a second half on its own
    for (int32_t card : {0, 1, 3, 4, 6, 7, 9})
    {
        MarkAllLinked(card);
        Feed(card, 0, left, right);
    }
    Refresh();

    const std::vector<bool> untouched{true, true, true, true};
    const std::vector<bool> worked{true, false, false, false};
    EXPECT_EQ(PairLinks(0), untouched);
    EXPECT_EQ(PairLinks(1), untouched);
    EXPECT_EQ(PairLinks(3), worked);
    EXPECT_TRUE(DM_OutputCardLink(*mConsole, 4).GetValue());
    EXPECT_EQ(PairLinks(4), worked);
    EXPECT_FALSE(DM_OutputCardLink(*mConsole, 7).GetValue());
    EXPECT_EQ(PairLinks(6), untouched);
    EXPECT_EQ(PairLinks(7), untouched);
    EXPECT_EQ(PairLinks(9), worked);
}
} // namespace
