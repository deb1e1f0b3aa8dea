// The DSP card records: setters land in the fields read back, and the n-th DSP is counted from 1.
#include "Mixcore/FXMgr/FX_Card.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The record is filled through its setters, copied into a card, and read back through the card as
// an FX_IF_DSP, so the getters are checked on the stored copy.
TEST(FX_Card, SettersFillTheRecordsAndTheNthDSPIsCountedFromOne)
{
    FX_DSP dsp;
    EXPECT_FALSE(dsp.IsInUse() || dsp.IsUsedByConsole() || dsp.IsReserved());
    EXPECT_EQ(dsp.GetPercent(), 0u);
    dsp.SetInUse(1);
    dsp.SetReserved(1);
    dsp.SetUsedByConsole(1);
    dsp.SetClientName("Mixer");
    dsp.SetName("Reverb");
    dsp.SetPercent(42);

    FX_Card card;
    card.SetName("Card 1");
    card.GetDSPList().push_back(FX_DSP());
    // The filled record goes in second, behind a default one. GetNthDSP(2) must therefore show the
    // set values and GetNthDSP(1) an unused DSP, which tells counting from 1 apart from counting
    // from 0.
    card.GetDSPList().push_back(dsp);
    EXPECT_STREQ(card.GetName().c_str(), "Card 1");
    ASSERT_EQ(card.GetNumberDSPs(), 2);
    const FX_IF_DSP* second = card.GetNthDSP(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInUse() && second->IsReserved() && second->IsUsedByConsole());
    EXPECT_STREQ(second->GetClientName().c_str(), "Mixer");
    EXPECT_STREQ(second->GetName().c_str(), "Reverb");
    EXPECT_EQ(second->GetPercent(), 42u);
    EXPECT_FALSE(card.GetNthDSP(1)->IsInUse());

    KtLog::Mark mark;
    EXPECT_EQ(card.GetNthDSP(0), nullptr);
    EXPECT_EQ(card.GetNthDSP(3), nullptr);
    EXPECT_EQ(card.GetNthDSP(-1), nullptr);
    // With two DSPs, n = 0, 3 and -1 are all out of range. Each call answers null and logs the
    // failed check once, which makes three.
    EXPECT_EQ(KtLog::Count(mark.Since(), "'n > 0 && n <= mDSPList.size()' failed"), 3u);
}
} // namespace
