// The data model program itself serves the pipe from the plug-in host: a stand-alone Mixcore and
// the tests' stand-in host, as two real processes.
#include "tests/Mixcore/Kt_MixcoreRun.h"

#include <gtest/gtest.h>

namespace
{
TEST(FX_HostPipeProcess, TheHostsDeclarationsReachTheProgramsCatalogue)
{
    KtMixcore::Process mixcore;
    ASSERT_TRUE(mixcore.Start());
    Kt::Child host("kt_standin_host", {});
    EXPECT_TRUE(mixcore.WaitForTrace("Type #4 'Spring'"));
    // No rack acts on the statuses yet: it says so.
    EXPECT_TRUE(mixcore.WaitForTrace("Plug-in host status 3 (0) received"));
    host.CloseInput();
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(mixcore.Quit(), 0);
    if (HasFailure())
        mixcore.PrintLines();
}
} // namespace
