// The Routing page in the real GUI on the simulated cards: the data model (Mixcore) runs its mix
// engine on foh-two-card, the GUI in its window on a private X server. A click on channel 1's lit
// cell unpatches its stage input, a click on stage input 3's cell patches that: the data model
// holds each, and the master DSP's image on the cards (as kestro-dspsim dump shows it) carries it
// in channel 1's input selector. On the direct-outs panel a click gives channel 1's direct out an
// output and a second click takes it back, as the test's own client of the console sees.
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace
{
constexpr int32_t cRoutingPageTop = 48;
constexpr int32_t cRoutingPage = 4;
// The inputs patchbay's first cell on the screen: the panel at (194, 56) of the page, the grid's
// view at (150, 153) in it.
constexpr int32_t cGridLeft = 194 + 150;
constexpr int32_t cGridTop = cRoutingPageTop + 56 + 153;
// Channel 1's left input selector in the master DSP's image: 12 bits from bit 504 (word 21).
constexpr int32_t cSelectorWord = 21;
constexpr uint32_t cSelectorMask = 0xFFF;

class GUIRoutingPageOnCards : public Kt::GUIProgramsTest
{
protected:
    GUIRoutingPageOnCards() : Kt::GUIProgramsTest(true) {}
    void SetUp() override
    {
        Kt::GUIProgramsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseCards());
    }
    // Channel 1's left input selector as the master DSP holds it; -1 when the dump has no word.
    static int32_t SelectorOnCards()
    {
        std::istringstream dump(Kt::DSPSimDump(
            {"--node", "0", "--space", "0", "--word", std::to_string(cSelectorWord)}));
        for (std::string line; std::getline(dump, line);)
        {
            unsigned space = 0, word = 0, value = 0;
            if (std::sscanf(line.c_str(), "image %u word %u = 0x%x", &space, &word, &value) == 3 &&
                word == unsigned(cSelectorWord))
                return static_cast<int32_t>(value & cSelectorMask);
        }
        return -1;
    }
};
} // namespace

TEST_F(GUIRoutingPageOnCards, AClickOnACellPatchesTheStageInputOnTheCards)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelOnCards());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    DM_InputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    const auto stageInput = [](int32_t inIndex)
    {
        DM_PatchBayIO input;
        input.SetFrom12Bits(static_cast<uint16_t>((ePatchBayType_Stage1 << 8) | inIndex), true);
        return input;
    };
    // The Routing tab: the data model makes it the active page, the GUI shows the patchbay.
    // The shown page's tab at the start is lit (a repeated run starts on the page it left).
    const Plt_Pixel lit = TabPixel(start, mConsole->mGUIActivePage.GetValue());
    mX.Click(cRoutingPage * 146 + 73, 24);
    EXPECT_TRUE(Kt::WaitUntil([&] { return mConsole->mGUIActivePage.GetValue() == cRoutingPage; },
                              kScreenBoundMs));
    mX.Click(600, cRoutingPageTop + 20);
    ASSERT_TRUE(WaitForTab(cRoutingPage, lit));
    // The page shows the panel of the current target's side: the inputs panel's tab.
    mX.Click(75, cRoutingPageTop + 30);
    // The console is in sync: a first start patches channel 1 to stage input 1, a later one keeps
    // what it had; the cards hold it.
    const DM_PatchBayIO startPatch = channel.mInput[0].GetValue();
    ASSERT_TRUE(startPatch.IsNone() || startPatch.GetType() == ePatchBayType_Stage1)
        << startPatch.GetRaw();
    const int32_t startCode = startPatch.IsNone() ? 0 : startPatch.GetIndex() + 1;
    ASSERT_TRUE(Kt::WaitUntil([&] { return SelectorOnCards() == startCode; }, kScreenBoundMs))
        << "the cards hold " << SelectorOnCards();

    // Channel 1's lit cell unpatches it; stage input 3's cell then patches it without a question.
    if (!startPatch.IsNone())
    {
        mX.Click(cGridLeft + startPatch.GetIndex() * 20 + 10, cGridTop + 10);
        EXPECT_TRUE(
            Kt::WaitUntil([&] { return channel.mInput[0].GetValue().IsNone(); }, kScreenBoundMs))
            << "Mixcore holds " << channel.mInput[0].GetValue().GetRaw();
        EXPECT_TRUE(Kt::WaitUntil([&] { return SelectorOnCards() == 0; }, kScreenBoundMs))
            << "the cards hold " << SelectorOnCards();
    }
    mX.Click(cGridLeft + 2 * 20 + 10, cGridTop + 10);
    EXPECT_TRUE(Kt::WaitUntil([&] { return channel.mInput[0].GetValue() == stageInput(2); },
                              kScreenBoundMs))
        << "Mixcore holds " << channel.mInput[0].GetValue().GetRaw();
    EXPECT_TRUE(Kt::WaitUntil([&] { return SelectorOnCards() == 3; }, kScreenBoundMs))
        << "the cards hold " << SelectorOnCards();
}

TEST_F(GUIRoutingPageOnCards, ADirectOutPatchedOnItsPanelIsSeenByAnotherClient)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelOnCards());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    const Plt_Pixel lit = TabPixel(start, mConsole->mGUIActivePage.GetValue());
    mX.Click(cRoutingPage * 146 + 73, 24);
    EXPECT_TRUE(Kt::WaitUntil([&] { return mConsole->mGUIActivePage.GetValue() == cRoutingPage; },
                              kScreenBoundMs));
    mX.Click(600, cRoutingPageTop + 20);
    ASSERT_TRUE(WaitForTab(cRoutingPage, lit));

    // The first stage output that nobody uses, in the direct-outs panel's first group.
    const auto stageOutput = [](int32_t inIndex)
    {
        DM_PatchBayIO output;
        output.SetFrom12Bits(static_cast<uint16_t>((ePatchBayType_Stage1 << 8) | inIndex), false);
        return output;
    };
    const auto userOf = [&](DM_PatchBayIO inOutput)
    {
        DM_OutputUser user;
        mConsole->mOutputAssignments.GetValue().GetAssignment(inOutput, user);
        return user;
    };
    int32_t free = 0;
    while (free < 48 && userOf(stageOutput(free)).GetUserType() != eOutputUserType_None)
        ++free;
    ASSERT_LT(free, 48);
    DM_OutputUser direct;
    ASSERT_TRUE(
        direct.InitAsStripOutput(DM_StripType(eStripType_Input_MicLine, 0), eSide_Left, true));

    // The page's third tab, then channel 1's cell of that output.
    mX.Click(375, cRoutingPageTop + 30);
    mX.Click(cGridLeft + free * 20 + 10, cGridTop + 10);
    EXPECT_TRUE(Kt::WaitUntil([&] { return userOf(stageOutput(free)) == direct; }, kScreenBoundMs))
        << "the console's user of the output: " << userOf(stageOutput(free)).GetRaw();
    // Its lit cell takes it back.
    mX.Click(cGridLeft + free * 20 + 10, cGridTop + 10);
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return userOf(stageOutput(free)).GetUserType() == eOutputUserType_None; },
        kScreenBoundMs))
        << "the console's user of the output: " << userOf(stageOutput(free)).GetRaw();
}
