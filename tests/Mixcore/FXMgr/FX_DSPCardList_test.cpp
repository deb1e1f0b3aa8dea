// The DSP card list over a driver library of the tests' making (cards of two DSPs, the console's
// DSPs up to node 2) and the host's card information: what the host may and may not rename, what
// counts as a change, a host that knows fewer cards, and the reservation request's bytes.
#include "Mixcore/FXMgr/FX_DSPCardList.h"

#include "IPC/IPC_MessageClasses.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Card c (1-based) is the handle c, its DSP d (0-based) the handle 16 c + d + 1, on node
// 2 (c - 1) + d + 1. The console holds every DSP up to the partition, node 2.
int32_t sLibraryCards = 2;
// A made-up address that serves as an identity. The fake library hands it out but nothing here
// reads through it, so it must not be dereferenced.
QelClientRecord* const cConsoleClient = reinterpret_cast<QelClientRecord*>(uintptr_t(8));

// Turns a fake handle back into its number, so that the library's functions can calculate with it.
uintptr_t Handle(const void* inHandle)
{
    return reinterpret_cast<uintptr_t>(inHandle);
}

// The handles are plain numbers cast to pointers: card 1 has the DSPs 17 and 18, card 2 has 33 and
// 34. The lambdas capture nothing. The number of cards is read from sLibraryCards whenever the
// next card is asked for, so a test sets it before it builds the list.
FX_DSPLibrary FakeLibrary()
{
    FX_DSPLibrary library;
    library.mGetPartition = [](int32_t* outNode) -> QelStatus
    {
        // The comma operator stores the result first and then returns the status. The functions
        // below use the same form.
        return *outNode = 2, eQelNoErr;
    };
    library.mGetCardList = [](QelCard** outCard) -> QelStatus
    {
        return *outCard = reinterpret_cast<QelCard*>(uintptr_t(1)), eQelNoErr;
    };
    library.mGetNextCard = [](QelCard** ioCard) -> QelStatus
    {
        // After the last card the handle becomes null while the status stays eQelNoErr, so the
        // null is what ends a walk over the cards.
        const uintptr_t next = Handle(*ioCard) + 1;
        *ioCard = next > uintptr_t(sLibraryCards) ? nullptr : reinterpret_cast<QelCard*>(next);
        return eQelNoErr;
    };
    library.mGetNumDSPsOnCard = [](QelCard*, uint32_t* outCount) -> QelStatus
    {
        return *outCount = 2, eQelNoErr;
    };
    library.mGetFirstDSPOnCard = [](QelCard* inCard, QelDSP** outDSP) -> QelStatus
    {
        return *outDSP = reinterpret_cast<QelDSP*>(16 * Handle(inCard) + 1), eQelNoErr;
    };
    library.mGetNextDSP = [](QelDSP** ioDSP) -> QelStatus
    {
        // This step has no end of its own: after 18 it would give 19, which belongs to no card. A
        // caller has to stop by the count from mGetNumDSPsOnCard.
        return *ioDSP = reinterpret_cast<QelDSP*>(Handle(*ioDSP) + 1), eQelNoErr;
    };
    library.mGetNodeNumber = [](QelDSP* inDSP, int32_t* outNode) -> QelStatus
    {
        // Handle 18 is card 1 with remainder 2, so node 0 + 1 + 1 = 2. Handle 33 is card 2 with
        // remainder 1, so node 2 + 0 + 1 = 3.
        const uintptr_t card = Handle(inDSP) / 16;
        *outNode = static_cast<int32_t>(2 * (card - 1) + (Handle(inDSP) % 16 - 1) + 1);
        return eQelNoErr;
    };
    library.mGetDSPClient = [](QelDSP*, QelClientRecord** outClient) -> QelStatus
    {
        return *outClient = cConsoleClient, eQelNoErr;
    };
    library.mGetDSPCodeInfo = [](QelDSP* inDSP, uint16_t, void* outInfo) -> QelStatus
    {
        // The name is written as a length byte followed by the characters, without a terminating
        // zero. For handle 18 that is 6 and then "Mix 18".
        const std::string name = "Mix " + std::to_string(Handle(inDSP));
        auto* info = static_cast<uint8_t*>(outInfo);
        info[0] = static_cast<uint8_t>(name.size());
        std::memcpy(info + 1, name.data(), name.size());
        return eQelNoErr;
    };
    return library;
}

struct HostDSP
{
    uint32_t mNode;
    uint8_t mInUse;
    const char* mName;
    uint32_t mPercent;
};

// The host's card information: cards of the given DSPs.
std::unique_ptr<IPC_MessageClass_DSPCardInfo>
CardInfo(const std::vector<std::vector<HostDSP>>& inCards)
{
    // The puts must stay in this order, because the chunk carries no field names: the number of
    // cards, then for each card its name and DSP count, then the fields of its DSPs.
    auto message = std::make_unique<IPC_MessageClass_DSPCardInfo>(0);
    message->Put(static_cast<uint32_t>(inCards.size()));
    for (size_t c = 0; c < inCards.size(); ++c)
    {
        message->PutString(("Card " + std::to_string(c + 1)).c_str(), 31);
        message->Put(static_cast<uint32_t>(inCards[c].size()));
        for (const HostDSP& dsp : inCards[c])
        {
            message->Put(dsp.mNode);
            message->Put(dsp.mInUse);
            message->Put(uint8_t(0));
            message->PutString(dsp.mName, 31);
            message->PutString("Palisk", 31);
            message->Put(dsp.mPercent);
        }
    }
    // The checksum is set last, once the content is complete. A change to the message after this
    // would no longer agree with it.
    message->SetChecksum();
    return message;
}

// Nodes 1 and 2 lie within the console's partition and nodes 3 and 4 beyond it, so one message
// covers both the names the host may set and those it may not.
const std::vector<std::vector<HostDSP>> cTwoCards = {{{1, 0, "Host 1", 0}, {2, 0, "Host 2", 0}},
                                                     {{3, 1, "Reverbs", 40}, {4, 0, "Idle", 0}}};

TEST(FX_DSPCardList, TheConsolesDSPsKeepTheirCodeNamesAndARepeatChangesNothing)
{
    sLibraryCards = 2;
    FX_DSPCardList cards(FakeLibrary());
    EXPECT_TRUE(cards.Update(*CardInfo(cTwoCards)));
    ASSERT_EQ(cards.size(), 2u);
    const FX_IF_DSP* consoleDSP = cards[0]->GetNthDSP(2);
    // The host called node 2 "Host 2", but the name made from the library's code information for
    // handle 18 has to win.
    EXPECT_STREQ(consoleDSP->GetName().c_str(), "Mix 18") << "node 2 is the partition";
    EXPECT_TRUE(consoleDSP->IsUsedByConsole());
    const FX_IF_DSP* hostDSP = cards[1]->GetNthDSP(1);
    EXPECT_STREQ(hostDSP->GetName().c_str(), "Reverbs");
    // The fake library names the console's client for whichever DSP it is asked about. Node 3 is
    // above the partition, so it must still not count as the console's.
    EXPECT_FALSE(hostDSP->IsUsedByConsole());
    EXPECT_TRUE(hostDSP->IsInUse());
    EXPECT_EQ(hostDSP->GetPercent(), 40u);
    EXPECT_STREQ(cards[1]->GetName().c_str(), "Card 2");

    // Update answers whether something changed, not whether the message was good: equal
    // information gives false. Below, one DSP's load going from 40 to 55 is enough for true.
    EXPECT_FALSE(cards.Update(*CardInfo(cTwoCards)));
    std::vector<std::vector<HostDSP>> busier = cTwoCards;
    busier[1][0].mPercent = 55;
    EXPECT_TRUE(cards.Update(*CardInfo(busier)));
}

TEST(FX_DSPCardList, AHostThatListsFewerCardsThanTheLibraryIsRefused)
{
    sLibraryCards = 3;
    FX_DSPCardList cards(FakeLibrary());
    KtLog::Mark mark;
    // The library has three cards and the host lists two, so the check 2 >= 3 fails. The update is
    // refused, and the list keeps the three cards it got from the library.
    EXPECT_FALSE(cards.Update(*CardInfo(cTwoCards)));
    EXPECT_EQ(KtLog::Count(mark.Since(), "cardCount >= size()"), 1u);
    EXPECT_EQ(cards.size(), 3u);
    // The count is shared by the tests of this file, so it is put back to its initial value.
    sLibraryCards = 2;
}

TEST(FX_DSPCardList, AReservationNamesCardAndDSPFromZeroAndOnlyKnownOnes)
{
    sLibraryCards = 2;
    FX_DSPCardList cards(FakeLibrary());
    cards.Update(*CardInfo(cTwoCards));
    std::vector<uint8_t> chunk;
    // Stands in for the sending side. It copies the chunk out, so the bytes can be compared after
    // ReserveDSP has returned.
    auto post = [&chunk](IPC_MessageBase& inMessage)
    {
        const auto& info = static_cast<const IPC_MessageClass_DSPCardInfo&>(inMessage);
        EXPECT_EQ(info.GetID(), IPC_MessageClass_DSPCardInfo::eReserveDSP);
        chunk.assign(info.GetChunk(), info.GetChunk() + info.GetChunkSize());
        return true;
    };
    ASSERT_TRUE(cards.ReserveDSP(true, 1, 1, post));
    // The chunk is one byte for reserve or release, then the card and the DSP as 32-bit
    // little-endian words. The caller counts both from 1 and the message from 0, so card 1, DSP 1
    // becomes 0, 0.
    EXPECT_EQ(chunk, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(cards.ReserveDSP(false, 2, 2, post));
    // A release of card 2, DSP 2: the first byte is 0 and both words are 1.
    EXPECT_EQ(chunk, (std::vector<uint8_t>{0, 1, 0, 0, 0, 1, 0, 0, 0}));

    KtLog::Mark mark;
    // Emptied so that a request posted in spite of a bad number would show up below.
    chunk.clear();
    EXPECT_FALSE(cards.ReserveDSP(true, 3, 1, post));
    EXPECT_FALSE(cards.ReserveDSP(true, 1, 3, post));
    EXPECT_TRUE(chunk.empty());
    // Card 3 becomes index 2, which fails against two cards. DSP 3 on card 1 becomes index 2 as
    // well and fails against that card's two DSPs. Each is caught by its own check, and nothing is
    // posted.
    EXPECT_EQ(KtLog::Count(mark.Since(), "cardIndex < size()"), 1u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "DSPIndex < (*this)[cardIndex]->GetDSPList().size()"), 1u);
}

TEST(FX_DSPCardList, TheRackTellsItsListenerOnlyOfChangedCardLists)
{
    sLibraryCards = 2;
    KtFX::Hardware hardware;
    FX_Mgr manager;
    KtFX::RecordingRack rack(manager, hardware, FakeLibrary());
    KtFX::Listener listener;
    rack.SetNotification(&listener);
    KtFX::Deliver(rack, *CardInfo(cTwoCards));
    KtFX::Deliver(rack, *CardInfo(cTwoCards));
    // The same information is delivered twice. The second delivery changes nothing, so the
    // listener hears of one change.
    EXPECT_EQ(listener.mCardListChanges, 1);
    ASSERT_NE(rack.GetNthCard(2), nullptr);
    EXPECT_STREQ(rack.GetNthCard(2)->GetName().c_str(), "Card 2");
    EXPECT_EQ(rack.GetNthCard(3), nullptr);
    ASSERT_TRUE(rack.ReserveDSP(true, 2, 1));
    EXPECT_EQ(rack.mSent.back().mClass, eMessageClass_DSPCardInfo);
}
} // namespace
