// Internal-error reports of the mix engine: the text of each kind and the card and DSP of a node.
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

using LST_AssertReport = KtLog::ReportTest<>;

TEST_F(LST_AssertReport, ReportsTheConditionAndThrows)
{
    const int32_t value = 3;
    EXPECT_THROW(LST_ASSERT(value == 4), CLSTException);
    // The given text takes the place of the expression in the report, so the log shows it and not
    // "value < 2".
    EXPECT_THROW(LST_ASSERT_TEXT(value < 2, "mTxReadPos < eDSPTxFIFOSize"), CLSTException);
    EXPECT_NO_THROW(LST_ASSERT(value == 3));
    // Unlike the two macros above, this call reports without throwing; an exception here would
    // fail the test. Card and DSP are both counted from 1, so node 0 is ME #1, DSP #1.
    LST_HW_Assert("running", "Engine.cpp", 12, 10); // node 10: card 2, DSP 2
    LST_HW_Assert("halted", "Engine.cpp", 13, 0);

    const std::string log = mMark.Since();
    // Two failed conditions give two reports: the condition that held adds none, and the
    // "LST_HW_Assert: " lines do not contain this text.
    EXPECT_EQ(2u, KtLog::Count(log, "LST_Assert: "));
    EXPECT_NE(std::string::npos, log.find("LST_Assert_test.cpp("));
    EXPECT_NE(std::string::npos, log.find("), condition false: (value == 4)."));
    EXPECT_NE(std::string::npos, log.find("), condition false: (mTxReadPos < eDSPTxFIFOSize)."));
    EXPECT_NE(std::string::npos,
              log.find("LST_HW_Assert: Engine.cpp(12), node 10 (ME #2, DSP #2), condition false: "
                       "(running)."));
    EXPECT_NE(std::string::npos,
              log.find("LST_HW_Assert: Engine.cpp(13), node 0 (ME #1, DSP #1), condition false: "
                       "(halted)."));
}
