// The routing of a full 96-channel layout on the largest simulated system: 96 channels, 16 FX
// returns, 24 graphic EQs, stage 2 and both TDM option cards on 21 nodes.
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using Part = std::array<int32_t, 6>;
constexpr uint32_t kImageBits = 289464;

Part TxMem(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection,
           bool inMemOrInput = false)
{
    return {CME_TDM2::eRequest_TxMemToSlot, inNode, inDirection, inSlot, inLocation, inMemOrInput};
}
Part RxMem(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection)
{
    return {CME_TDM2::eRequest_RxSlotToMem, inNode, inDirection, inSlot, inLocation, 0};
}
Part Map(bool inReads, int32_t inNode, int32_t inPort, int32_t inLocation)
{
    return {inReads ? CME_TDM2::eRequest_MapReads : CME_TDM2::eRequest_MapWrites,
            inNode,
            inPort,
            inLocation,
            0,
            0};
}

class CME_SignalManagerTest : public Kt::EngineCards
{
protected:
    static void SetUpTestSuite()
    {
        Kt::EngineCards::SetUpTestSuite();
        CME_ConfigDescriptor& desired = CME_ConfigInfo::sDesiredConfiguration;
        desired = CME_ConfigDescriptor{};
        desired.mNumChannels = 96;
        desired.mNumFXReturns = 16;
        desired.mNumGEQs = 24;
        desired.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
        desired.mEnableStage2 = desired.mEnableOrvend2 = true;
    }

    // The routing of the run, inside a bracket that the test closes or that is dropped.
    void SetUp() override
    {
        Kt::EngineCards::SetUp();
        Cmn_Log::TraceInTerminal = false;
        CME_TDM2::GetInstance().Prepare(true, false);
        mManager = &CME_SignalManager::GetInstance();
    }

    // The node's last requests, oldest first.
    static std::vector<Part> LastRequests(int32_t inNode, size_t inCount)
    {
        const auto& requests = CME_TDM2::GetInstance().GetRequests(inNode);
        std::vector<Part> parts;
        for (size_t i = requests.size() - std::min(inCount, requests.size()); i < requests.size();
             ++i)
            parts.push_back(requests[i].mPart);
        return parts;
    }

    static uint32_t Image(int32_t inNode) { return CME_ImageAddress(0x90 + inNode, 0); }
    void AttachImage(int32_t inNode)
    {
        CME_ImageTypes::RegisterImage(Image(inNode), kImageBits, Attach(inNode), 0);
    }
    static uint32_t Field(int32_t inNode, uint32_t inOffset, uint32_t inWidth)
    {
        return CME_ImageTypes::ReadImageField(Image(inNode) + inOffset, inWidth, true, false);
    }
    // An entry of a 12-bit table behind its leading -1.
    static uint32_t Entry(int32_t inNode, uint32_t inTable, int32_t inIndex)
    {
        return Field(inNode, inTable + 12 + 12 * static_cast<uint32_t>(inIndex), 12);
    }

    CME_SignalManager* mManager = nullptr;
    KtLog::Mark mMark;
};
} // namespace

TEST(CME_SignalTypes, TypesAndClassesOfSignalNumbers)
{
    struct Case
    {
        int32_t mSignal, mType, mClass;
    };
    const Case cases[] = {{1, 0, eME_Class_None},
                          {48, 32, eME_Class_Forward},
                          {80, 64, eME_Class_SharedReverse},
                          {106, 96, eME_Class_Both},
                          {230, 224, eME_Class_Both},
                          {256, 256, eME_Class_Forward},
                          {671, 512, eME_Class_Both},
                          {1183, 1024, eME_Class_Both},
                          {1593, 1536, eME_Class_SharedForward},
                          {2714, 2560, eME_Class_Reverse},
                          {4639, 4608, eME_Class_SharedForward},
                          {7191, 7168, eME_Class_Forward},
                          {8192, 8192, eME_Class_Forward}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mType, CME_SignalManager::GetSignalType(c.mSignal)) << c.mSignal;
        EXPECT_EQ(c.mClass, CME_SignalManager::GetSignalClass(c.mType)) << c.mSignal;
    }
    Cmn_Log::TraceInTerminal = false;
    KtLog::Mark mark;
    EXPECT_THROW(CME_SignalManager::GetSignalType(9000), CLSTException);
    EXPECT_THAT(mark.Since(), HasSubstr("false"));
}

// The stage and option-card I/O take slot pairs first (the highest forward, the lowest reverse
// slot), then the Hose-9 pairs, then the signal table; only three forward slots are left.
TEST_F(CME_SignalManagerTest, SlotsOfTheFullLayout)
{
    struct Case
    {
        int32_t mSignal, mForward, mReverse, mIONode, mIOSlot;
    };
    const Case cases[] = {
        {512, 511, 1, 0, 0},     {1024, 511, 1, 0, 44},    {543, 480, 32, 0, 59},
        {1040, 479, 33, 1, 8},   {544, 479, 33, 1, 0},     {1120, 447, 65, 2, 8},
        {608, 447, 65, 2, 0},    {1152, 415, 97, 4, 44},   {560, 399, 113, 9, 0},
        {1088, 367, 145, 10, 8}, {1168, 335, 177, 13, 44}, {96, 319, 193, 0, 32},
        {128, 319, 193, 0, 33},  {105, 309, 203, 13, 68},  {2048, 1, -1, -1, -1},
        {2202, 155, -1, -1, -1}, {2560, -1, 511, -1, -1},  {48, 161, -1, -1, -1},
        {80, -1, 354, -1, -1},   {4608, 220, -1, -1, -1},  {224, 308, 204, -1, -1},
        {8192, 268, -1, -1, -1}, {7168, 511, -1, -1, -1},  {7680, 487, -1, -1, -1},
        {6197, -1, 300, -1, -1}, {3072, -1, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        const CME_SigInfo& info = mManager->GetSigInfo(c.mSignal);
        EXPECT_EQ(c.mForward, info.mForwardSlot) << c.mSignal;
        EXPECT_EQ(c.mReverse, info.mReverseSlot) << c.mSignal;
        EXPECT_EQ(c.mIONode, info.mIONode) << c.mSignal;
        EXPECT_EQ(c.mIOSlot, info.mIOSlot) << c.mSignal;
    }
    EXPECT_EQ(3u, mManager->GetNumberFreeSlots(true));
    EXPECT_EQ(65u, mManager->GetNumberFreeSlots(false));
    EXPECT_THROW(mManager->GetSigInfo(7000), CLSTException);
    EXPECT_THAT(mMark.Since(), HasSubstr("i != mSigInfo.end()"));
}

// TDM RAM is handed out from 511 down. Every node bounces its outputs through the bouncers from
// 4608 on: the node above takes them at its first locations.
TEST_F(CME_SignalManagerTest, BouncingAndTDMRAM)
{
    EXPECT_EQ(220, mManager->GetSigInfo(1024).mBounceSlot);
    EXPECT_EQ(220, mManager->GetSigInfo(1040).mBounceSlot);
    EXPECT_EQ(251, mManager->GetSigInfo(1071).mBounceSlot) << "node 1's 32nd output";
    const CME_SigNodeInfo& node1 = mManager->GetNodeInfo(1);
    EXPECT_EQ(511, node1.mBounceAboveMap.at(1024));
    EXPECT_EQ(510, node1.mBounceAboveMap.at(1025));
    EXPECT_EQ(495, node1.mBounceMap.at(1040));
    EXPECT_EQ(0u, mManager->GetNodeInfo(0).mBounceMap.size()) << "node 0 bounces nothing itself";
    EXPECT_EQ(495, mManager->GetLocation(1, 1040, true));
    EXPECT_EQ(495, mManager->GetLocation(1, 4608, false));
    EXPECT_EQ(511, mManager->GetLocation(2, 4608, true));

    // Node 1's first output: received forward, sent on the bouncer, bounced back in reverse by
    // node 2, and taken in reverse into node 1's I/O slot.
    const auto& node1Requests = CME_TDM2::GetInstance().GetRequests(1);
    auto has = [](const std::vector<CME_TDM2::Request>& inRequests, const Part& inPart)
    {
        return std::any_of(inRequests.begin(), inRequests.end(),
                           [&](const CME_TDM2::Request& inRequest)
                           { return inRequest.mPart == inPart; });
    };
    EXPECT_TRUE(has(node1Requests, RxMem(1, 495, 479, 1)));
    EXPECT_TRUE(has(node1Requests, TxMem(1, 495, 220, 1)));
    EXPECT_TRUE(has(node1Requests, RxMem(1, 8, 33, -1)));
    EXPECT_TRUE(has(CME_TDM2::GetInstance().GetRequests(2), TxMem(2, 511, 33, -1, true)));
    // The stage inputs snooped to the first option card, and the returns turned round.
    EXPECT_EQ(8, mManager->GetLocation(3, 512, false));
    EXPECT_TRUE(has(CME_TDM2::GetInstance().GetRequests(3), RxMem(3, 8, 511, 1)));
    EXPECT_THAT(LastRequests(16, 2), ElementsAre(RxMem(16, 481, 278, 1), TxMem(16, 481, 234, -1)));
}

// A DSP's ROT ports: receives from the bus into TDM RAM, a second listener at the same node adds
// to the count without a second connection, and a talker of a single-talker signal is alone.
TEST_F(CME_SignalManagerTest, ROTPortsConnectSignals)
{
    const int32_t receive[] = {3, 512, 2560, 512, -1};
    const int32_t transmit[] = {2, 2048, 1536, -1};
    mManager->SetNodeROTPorts(5, receive, transmit);
    // Node 5 bounces node 4's 16 outputs at 511 to 496 first.
    EXPECT_THAT(LastRequests(5, 9),
                ElementsAre(RxMem(5, 495, 511, 1), Map(true, 5, 0, 495), RxMem(5, 494, 511, -1),
                            Map(true, 5, 1, 494), Map(true, 5, 2, 495), TxMem(5, 493, 1, 1),
                            Map(false, 5, 0, 493), TxMem(5, 492, 162, 1), Map(false, 5, 1, 492)));
    // Stage input 1's I/O node sends it both ways at each connection.
    EXPECT_THAT(LastRequests(0, 4), ElementsAre(TxMem(0, 0, 1, -1), TxMem(0, 0, 511, 1),
                                                TxMem(0, 0, 1, -1), TxMem(0, 0, 511, 1)));
    EXPECT_EQ(2, mManager->GetNodeInfo(5).mRAMInfo.at(495).mRxCount);
    EXPECT_EQ(512, mManager->GetReceivePortSignal(5, 2));
    EXPECT_EQ(2560, mManager->GetInputSignal(5, 494));
    EXPECT_EQ(-1, mManager->GetInputSignal(5, -1));
    EXPECT_EQ(5, mManager->GetSigInfo(2048).mTalkerNode);

    const int32_t none[] = {-1};
    const int32_t sharedTalk[] = {1, 1536, -1};
    mManager->SetNodeROTPorts(6, none, sharedTalk);
    EXPECT_EQ(6, mManager->GetSigInfo(1536).mTalkerNode);
    const int32_t secondTalker[] = {1, 2048, -1};
    EXPECT_THROW(mManager->SetNodeROTPorts(6, none, secondTalker), CLSTException);
    EXPECT_THROW(mManager->GetReceivePortSignal(5, 3), CLSTException);
    EXPECT_THROW(mManager->GetInputSignal(5, 200), CLSTException);
    const std::string log = mMark.Since();
    for (const char* check : {"sigInfo.mTalkerNode == eInvalidIndex", "rotIndex < rotVector.size()",
                              "ri != nodeInfo.mRAMInfo.end()"})
        EXPECT_THAT(log, HasSubstr(check));
}

// The routing applied when the bracket closes: every node of the layout takes its requests, the
// last ones being the output helper's turn-round.
TEST_F(CME_SignalManagerTest, TheBracketAppliesTheRouting)
{
    const uint64_t mark = TDMMark(16);
    CME_TDM2::GetInstance().Prepare(false, false);
    EXPECT_GT(TDMMark(16) - mark, 2u * 956u) << "every used slot passes, twice";
    EXPECT_THAT(TDMCallsSince(16, TDMMark(16) - 3),
                ElementsAre("Kuv_TDM2_RxSlotToMem(1, 278, 481, 0, 0) -> 0",
                            "Kuv_TDM2_TxMemToSlot(-1, 234, 481, 0, 0) -> 0",
                            "Kuv_TDM2_PrepareForConnections(0, 0, 0, 0, 0) -> 0"));
}

// The tables a DSP reads its routing from, in its image and in the DSP.
TEST_F(CME_SignalManagerTest, RoutingTablesInTheImages)
{
    const int32_t receive[] = {1, 512, -1};
    const int32_t transmit[] = {2, 2048, 1536, -1};
    mManager->SetNodeROTPorts(5, receive, transmit);
    for (int32_t node : {0, 1, 5})
        AttachImage(node);
    CME_RoutingImageWriter& writer = CME_RoutingImageWriter::GetInstance();
    writer.SetEntry(5, 3, 0x123);
    const int32_t none[] = {-1};
    writer.WriteRoutingImage(5, transmit, Image(5));
    writer.WriteRoutingImage(0, none, Image(0));
    writer.WriteRoutingImage(1, none, Image(1));
    using W = CME_RoutingImageWriter;

    struct Case
    {
        int32_t mNode;
        uint32_t mTable;
        int32_t mIndex;
        uint32_t mValue;
    };
    const Case entries[] = {
        {5, W::kDestinations, -1, 0xFFF},
        {5, W::kDestinations, 0, 1},
        {5, W::kDestinations, 16, 33},
        {5, W::kDestinations, 160, 0x201},
        {5, W::kDestinations, 370, 380},
        {5, W::kDestinations, 394, 511},
        {5, W::kDestinations, 315, 0x334},
        {5, W::kDestinations, 365, 0xFFF},
        {0, W::kDestinations, 0, 0x2DC},
        {5, W::kSources, 1, 0x3FF},
        {5, W::kSources, 97, 0x3BF},
        {5, W::kSources, 161, 0x30C},
        {0, W::kSources, 1, 0xFFF},
        {1, W::kBounceDestinations, 0, 0x5FF},
        {1, W::kBounceDestinations, 16, 0x3EF},
        {0, W::kBounceDestinations, 0, 0},
        {0, W::kBounceDestinations, 394, 0x800},
        {5, W::kBounceDestinations, 200, 0x800},
        {5, W::kDSPEntries, 3, 0x123},
        {5, W::kDSPEntries, 4, 0xFFF},
    };
    for (const Case& c : entries)
        EXPECT_EQ(c.mValue, Entry(c.mNode, c.mTable, c.mIndex))
            << "node " << c.mNode << " table " << c.mTable << " index " << c.mIndex;

    // The transmit ports' locations (stage input 1 is received at 495).
    EXPECT_EQ(494u, Field(5, W::kROTPorts, 24));
    EXPECT_EQ(493u, Field(5, W::kROTPorts + 24, 24));
    // Entry 0 is the DSP's own location, entry 1 stage input 1 where the DSP receives it.
    EXPECT_EQ((492u << 2) | 3, Field(5, W::kLocations + 10, 14));
    EXPECT_EQ((495u << 2) | 3, Field(5, W::kLocations + 10 + 24, 14));
    // The pool: a head, then the node's free locations linked by index, the last one ending it.
    EXPECT_EQ(0x801u, Field(5, W::kRAMPool, 24));
    EXPECT_EQ(2u | (491u << 12), Field(5, W::kRAMPool + 24, 24));
    EXPECT_EQ(0u, Field(5, W::kRAMPool + 24 * 254, 8));
    EXPECT_EQ(254u, Field(5, W::kRAMPoolCount, 24));
    EXPECT_EQ(1u, Field(5, W::kRAMPoolReady, 24));

    // What the DSP holds: the tables arrived.
    Plt_DSPSimBlock::Lock lock(sBlock);
    const auto& image = State(5).mImage[0];
    EXPECT_EQ(1u, image[(W::kDestinations + 12) / 24] >> 12 & 0xFFF);
    EXPECT_EQ(254u, image[W::kRAMPoolCount / 24]);
    EXPECT_EQ(1u, image[W::kRAMPoolReady / 24]);
}

TEST_F(CME_SignalManagerTest, TooManyROTPortsFail)
{
    AttachImage(7);
    std::vector<int32_t> ports{191};
    for (int32_t i = 0; i < 191; ++i)
        ports.push_back(3072 + i);
    ports.push_back(-1);
    EXPECT_THROW(CME_RoutingImageWriter::GetInstance().WriteRoutingImage(7, ports.data(), Image(7)),
                 CLSTException);
    EXPECT_THAT(mMark.Since(), HasSubstr("portIndex < eMI_MaxROTPorts"));
}
