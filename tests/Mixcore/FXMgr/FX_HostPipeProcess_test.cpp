// The data model program itself serves the pipe from the plug-in host: a stand-alone Mixcore and
// the tests' stand-in host, as two real processes. A stand-alone console's rack is off, so a host
// that says it started is stopped again, and the catalogue's change on its loss reaches the
// data model's publisher.
#include "tests/Mixcore/Kt_MixcoreRun.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
TEST(FX_HostPipeProcess, TheProgramsRackStopsAHostThatStartsWhileItIsOff)
{
    KtMixcore::Process mixcore;
    ASSERT_TRUE(mixcore.Start());
    Kt::Child host("kt_standin_host", {});
    EXPECT_TRUE(mixcore.WaitForTrace("Plugin Host was (re)started"));
    EXPECT_EQ(host.Wait(), -SIGKILL);
    EXPECT_TRUE(mixcore.WaitForTrace("EffectTypes list has changed"));
    EXPECT_EQ(mixcore.Quit(), 0);
    if (HasFailure())
        mixcore.PrintLines();
}
} // namespace
