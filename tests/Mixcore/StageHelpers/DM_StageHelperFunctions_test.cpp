// The stage helper functions in the stand-alone editor, where there is no stage hardware: nothing
// is written, only the count of open stage updates moves, a close without an open update is
// reported, and hub peripheral codes map to card types by the hub A present flag.
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/StageHelpers/DM_StageHelperFunctions.h"
#include "Shared/LS_Startel.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class DM_StageHelperFunctions : public Kt::InstalledConsole
{
protected:
    std::vector<uint8_t> Ring() const
    {
        const auto* ring = static_cast<const uint8_t*>(mConsole->GetRingBuffer());
        return std::vector<uint8_t>(ring, ring + cRingBufferBlockSize);
    }
};
} // namespace

TEST_F(DM_StageHelperFunctions, StandAloneNothingIsWrittenButTheUpdatesAreCounted)
{
    ASSERT_TRUE(LS_Startel::IsStandAlone());
    const std::vector<uint8_t> before = Ring();
    mConsole->mPhantomPowers[0].SetValue(true);
    SHF_BeginStageUpdate();
    SHF_BeginStageUpdate();
    EXPECT_EQ(SHF_GetNestingCount(), 2);
    SHF_WriteStageRackInputWords(0, true);
    SHF_WriteStageRackOutputWords(false);
    SHF_RefreshStageRack(true);
    SHF_TransitionStageRack(false);
    SHF_WriteBrel48InputWords(0, true);
    SHF_WriteBrel48CardTypes();
    SHF_EndStageUpdate();
    SHF_EndStageUpdate();
    EXPECT_EQ(SHF_GetNestingCount(), 0);
    EXPECT_EQ(Ring(), before);

    const KtLog::Mark mark;
    SHF_EndStageUpdate();
    EXPECT_EQ(SHF_GetNestingCount(), 0);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'sNestingCount > 0' failed"), 1u);
}

TEST_F(DM_StageHelperFunctions, HubPeripheralCodesMapToCardTypes)
{
    const int32_t expected[16] = {0, 2, 1, 4, 3, 5, 7, -1, 9, 8, 0, -1, -1, 5, 7, -1};
    for (uint32_t code = 0; code < 16; ++code)
        EXPECT_EQ(SHF_MapBrel48PeripheralCode(code), expected[code]) << code;
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mBrel48APresent = true;
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    EXPECT_EQ(SHF_MapBrel48PeripheralCode(5), 11);
    EXPECT_EQ(SHF_MapBrel48PeripheralCode(13), 11);
    EXPECT_EQ(SHF_MapBrel48PeripheralCode(7), -1);
}
