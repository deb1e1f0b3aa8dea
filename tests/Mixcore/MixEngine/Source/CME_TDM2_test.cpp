// Changes of TDM bus connections, queued per node inside change brackets and applied node by node
// when the outermost bracket closes, as the cards' own log shows them.
#include "Mixcore/MixEngine/Source/CME_TDM2.h"

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Drives the TDM2 singleton through open and close calls of Prepare and checks two things: the
// requests waiting at a node, and the library calls that node's card logged. A test takes a node's
// TDMMark, opens a bracket, queues requests, closes it, and compares the calls logged since the
// mark. The bracket count and the queues belong to the singleton and outlive a test, so each test
// has to leave the count at zero and the queues empty for the next.
class CME_TDM2Test : public Kt::EngineCards
{
protected:
    void SetUp() override
    {
        Kt::EngineCards::SetUp();
        Cmn_Log::TraceInTerminal = false;
    }

    // A request at node 1 and one at node 2, and a pass-through over them.
    static void QueueSome(CME_TDM2& ioTDM2)
    {
        // Node 1 ends up with two requests and node 2 with three, because the pass-through from 0
        // to 3 on slot 9 adds one to each of them. Nodes 0 and 3 get none. The call counts
        // expected below rest on these numbers.
        ioTDM2.TxMemToSlot(1, 500, 7, 1, false);
        ioTDM2.RxSlotToMem(2, 501, 7, 1);
        ioTDM2.MapReads(2, 0, 501);
        ioTDM2.PassThrough(0, 3, 9);
    }

    KtLog::Mark mMark;
};
} // namespace

TEST_F(CME_TDM2Test, NestedBracketsApplyOnceNodeByNodeWhenTheOutermostCloses)
{
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    // Taken before the first open, so that calls logged earlier on these cards don't count.
    const uint64_t marks[3] = {TDMMark(0), TDMMark(1), TDMMark(2)};
    tdm2.Prepare(true, false);
    tdm2.Prepare(true, false);
    QueueSome(tdm2);
    tdm2.Prepare(false, false);
    EXPECT_THAT(TDMCallsSince(1, marks[1]), IsEmpty()) << "an inner close applies nothing";
    EXPECT_EQ(2u, tdm2.GetRequests(1).size());

    tdm2.Prepare(false, false);
    EXPECT_EQ(0, CME_TDM2::GetPrepCount());
    EXPECT_THAT(tdm2.GetRequests(1), IsEmpty());
    // Every request, then the node prepared, then every request again.
    EXPECT_THAT(TDMCallsSince(0, marks[0]),
                ElementsAre("Kuv_TDM2_PrepareForConnections(1, 0, 0, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(0, 0, 0, 0, 0) -> 0"));
    // The log puts direction first, then slot, then location: the request for location 500 on slot
    // 7 reads (1, 7, 500). A pass-through has no location and is logged with -1.
    EXPECT_THAT(TDMCallsSince(1, marks[1]),
                ElementsAre("Kuv_TDM2_TxMemToSlot(1, 7, 500, 0, 0) -> 0",
                            "Kuv_TDM2_TxInputToSlot(1, 9, -1, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(1, 0, 0, 0, 0) -> 0",
                            "Kuv_TDM2_TxMemToSlot(1, 7, 500, 0, 0) -> 0",
                            "Kuv_TDM2_TxInputToSlot(1, 9, -1, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(0, 0, 0, 0, 0) -> 0"));
    EXPECT_THAT(TDMCallsSince(2, marks[2]),
                ElementsAre("Kuv_TDM2_RxSlotToMem(1, 7, 501, 0, 0) -> 0",
                            "Kuv_TDM2_MapReads(0, 501, 0, 0, 0) -> 0",
                            "Kuv_TDM2_TxInputToSlot(1, 9, -1, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(1, 0, 0, 0, 0) -> 0",
                            "Kuv_TDM2_RxSlotToMem(1, 7, 501, 0, 0) -> 0",
                            "Kuv_TDM2_MapReads(0, 501, 0, 0, 0) -> 0",
                            "Kuv_TDM2_TxInputToSlot(1, 9, -1, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(0, 0, 0, 0, 0) -> 0"));
    // Every node of the bus is prepared, the last one too.
    EXPECT_EQ(45, tdm2.GetNumberNodes());
    // Node 44 is the last of 45 and had nothing queued, so its share of a close is just the two
    // prepare calls, as at node 0.
    EXPECT_EQ(2u, TDMCallsSince(44, TDMMark(44) - 2).size());
}

// Only the flag of the outermost close decides; a kept bracket calls the library for nothing.
TEST_F(CME_TDM2Test, TheOutermostCloseDecidesWhetherRequestsApply)
{
    struct Case
    {
        bool mOpenKeeps, mCloseKeeps, mApplied;
    };
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}})
    {
        const uint64_t mark = TDMMark(1);
        tdm2.Prepare(true, c.mOpenKeeps);
        QueueSome(tdm2);
        tdm2.Prepare(false, c.mCloseKeeps);
        // Six calls are node 1's two requests, each made twice, plus the two prepare calls.
        EXPECT_EQ(c.mApplied ? 6u : 0u, TDMCallsSince(1, mark).size()) << c.mCloseKeeps;
        // The queue is empty in both cases: a kept bracket drops its requests rather than leaving
        // them to the next one.
        EXPECT_THAT(tdm2.GetRequests(1), IsEmpty());
    }
}

TEST_F(CME_TDM2Test, PassThroughQueuesTheNodesInBetween)
{
    struct Case
    {
        int32_t mFrom, mTo;
        std::vector<int32_t> mNodes;
        int32_t mDirection;
    };
    // Both end nodes are left out, so neighbours such as 2 and 3 queue nothing. The direction is 1
    // towards higher node numbers and -1 towards lower ones.
    const Case cases[] = {{0, 5, {1, 2, 3, 4}, 1}, {5, 0, {4, 3, 2, 1}, -1}, {2, 3, {}, 1}};
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    for (const Case& c : cases)
    {
        // Closes at the end of each pass and has to leave the queues empty: the first two cases
        // use the same nodes 1 to 4, and a leftover would make the count two.
        CME_TDM2::Bracket bracket(true);
        tdm2.PassThrough(c.mFrom, c.mTo, 17);
        for (int32_t node = 0; node < 6; ++node)
        {
            const auto& requests = tdm2.GetRequests(node);
            const bool passes = std::find(c.mNodes.begin(), c.mNodes.end(), node) != c.mNodes.end();
            // An ASSERT, because requests[0] is read next and must exist.
            ASSERT_EQ(passes ? 1u : 0u, requests.size()) << c.mFrom << "->" << c.mTo << " " << node;
            if (passes)
            {
                // The parts are kind, node, direction, slot, location and the memory-or-input
                // flag. The extra parentheses keep the macro from splitting the array at its
                // commas.
                EXPECT_EQ((std::array<int32_t, 6>{CME_TDM2::eRequest_TxInputToSlot, node,
                                                  c.mDirection, 17, 0, 0}),
                          requests[0].mPart);
            }
        }
    }
    CME_TDM2::Bracket bracket(true);
    // With equal ends there is no direction to go in, so the call fails instead of queueing
    // nothing.
    EXPECT_THROW(tdm2.PassThrough(3, 3, 17), CLSTException);
    EXPECT_THAT(mMark.Since(), HasSubstr("dir != 0"));
}

// A node the library cannot prepare stops the application with the manager's error; a failed
// request stops it with an internal error. Either way what was queued stays for the next bracket.
TEST_F(CME_TDM2Test, FailuresWhileApplying)
{
    struct Case
    {
        const char* mCall;
        int16_t mStatus;
        int32_t mManagerError; // -1: an internal error
        const char* mReport;
    };
    const Case cases[] = {
        {"Kuv_TDM2_PrepareForConnections", int16_t(0xFB99), eCME_ManagerError_TDMClock, nullptr},
        {"Kuv_TDM2_PrepareForConnections", eQelErrBadNode, eCME_ManagerError_TDMLibrary, nullptr},
        {"Kuv_TDM2_TxMemToSlot", eQelErrBadArgument, -1,
         "Kuv_TDM2_TxMemToSlot(mPart[4], slot) == eQelNoErr"},
        {"Kuv_TDM2_MapReads", eQelErrBadArgument, -1,
         "Kuv_TDM2_MapReads(mPart[1], mPart[2], mPart[3]) == eQelNoErr"},
    };
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    for (const Case& c : cases)
    {
        EPlt_DSPSimCall call{};
        ASSERT_TRUE(Plt_DSPSimFindCall(c.mCall, call));
        // The status must be used up by the first close, since the second bracket below is
        // expected to succeed.
        ASSERT_EQ("", Plt_DSPSimControl::Status(sBlock, call, c.mStatus, -1, 1));
        tdm2.Prepare(true, false);
        QueueSome(tdm2);
        // Stays 0 if the close throws nothing, which matches none of the cases.
        int32_t managerError = 0;
        try
        {
            tdm2.Prepare(false, false);
        }
        catch (ECME_ManagerError inError)
        {
            managerError = inError;
        }
        catch (const CLSTException&)
        {
            managerError = -1;
        }
        EXPECT_EQ(c.mManagerError, managerError) << c.mCall;
        if (c.mReport)
        {
            EXPECT_THAT(mMark.Since(), HasSubstr(c.mReport));
        }
        EXPECT_FALSE(tdm2.GetRequests(2).empty()) << "the requests stay queued";
        // The next bracket starts with them and applies them.
        const uint64_t mark = TDMMark(2);
        // Nothing is queued here, so the eight calls are node 2's three kept requests made twice
        // plus two prepare calls. That they apply at all shows the failed close still brought the
        // count back to zero; otherwise this close would be an inner one. It also empties the
        // queues for the next case.
        tdm2.Prepare(true, false);
        tdm2.Prepare(false, false);
        EXPECT_EQ(8u, TDMCallsSince(2, mark).size()) << c.mCall;
    }
}

TEST_F(CME_TDM2Test, NodeMapsAndMisuse)
{
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    for (int32_t node = 0; node < tdm2.GetNumberNodes(); ++node)
        EXPECT_EQ(node, tdm2.GetNode(tdm2.GetDSP(node)));
    EXPECT_EQ(Node(12), tdm2.GetDSP(12));
    // Nodes run from 0 to 44, so 45 is the first number without a DSP.
    EXPECT_THROW(tdm2.GetDSP(45), CLSTException);
    EXPECT_THROW(tdm2.TxInputToSlot(1, 5, 1), CLSTException) << "outside a bracket";
    // A close without an open leaves the count negative, until an open brings it back.
    EXPECT_THROW(tdm2.Prepare(false, false), CLSTException);
    EXPECT_EQ(-1, CME_TDM2::GetPrepCount());
    // Needed beyond the check itself: with the count left at -1, the next test's open would only
    // reach 0 and its close would throw.
    tdm2.Prepare(true, true);
    EXPECT_EQ(0, CME_TDM2::GetPrepCount());
    const std::string log = mMark.Since();
    EXPECT_THAT(log, HasSubstr("i != mNode2DSPMap.end()"));
    EXPECT_THAT(log, HasSubstr("sPrepCount >= 0"));
}
