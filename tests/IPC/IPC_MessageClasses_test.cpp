// The plug-in host messages: chunk bounds, the check every received message passes, and the
// message pipe's dispatch of what passed.
#include "IPC/IPC_MessageCheck.h"
#include "IPC/IPC_MessageClasses.h"
#include "IPC/IPC_MessagePipe.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(IPC_MessageClasses, FixedPartsLieWhereThePeerReadsThem)
{
    IPC_MessageClass_PluginControl control(IPC_MessageClass_PluginControl::eSetBypass, 7, 12, 99);
    control.mParameter = 1;
    control.mRequestStatus = eIPC_PIControlStatus_Success;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&control);
    int32_t words[8];
    std::memcpy(words, bytes, sizeof(words));
    EXPECT_EQ(words[1], 4 | 7 << 16); // class 4, ID 7
    EXPECT_EQ(words[2], 32);          // a new message has no chunk
    EXPECT_EQ(words[3], 7);
    EXPECT_EQ(words[4], 12);
    EXPECT_EQ(words[5], 99);
    EXPECT_EQ(words[6], 1);
    EXPECT_EQ(words[7], 3);

    IPC_MessageClass_EffectType declaration;
    declaration.mTypeID[2] = 0x11223344;
    declaration.mGate = 0x5A;
    const auto* declared = reinterpret_cast<const uint8_t*>(&declaration);
    EXPECT_EQ(declared[88], 0x44);
    EXPECT_EQ(declared[115], 0x5A);
    EXPECT_EQ(declaration.GetSize(), 116);
}

TEST(IPC_MessageClasses, ChunksStopAtTheirClassLimit)
{
    auto control = std::make_unique<IPC_MessageClass_PluginControl>();
    std::vector<uint8_t> bytes(65537, 0xAB);
    const KtLog::Mark log;
    EXPECT_FALSE(control->SetChunk(bytes.data(), 65537));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inSize <= sizeof(mChunk)"));
    EXPECT_EQ(control->GetSize(), 32);
    EXPECT_TRUE(control->SetChunk(bytes.data(), 65536));
    EXPECT_EQ(control->GetSize(), 32 + 65536);
    const uint8_t one = 1;
    EXPECT_FALSE(control->Put(one)); // full
    EXPECT_EQ(control->GetSize(), 32 + 65536);

    // An empty chunk without bytes empties it.
    EXPECT_TRUE(control->SetChunk(nullptr, 0));
    EXPECT_EQ(control->GetSize(), 32);

    auto service = std::make_unique<IPC_MessageClass_Service>(4);
    EXPECT_FALSE(service->SetChunk(bytes.data(), 64513));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inSize <= sizeof(mBuffer)"));
    EXPECT_TRUE(service->SetChunk(bytes.data(), 64512));
}

TEST(IPC_MessageClasses, CookieReadsFailOutsideTheChunkAndAdvanceInside)
{
    auto control = std::make_unique<IPC_MessageClass_PluginControl>();
    ASSERT_TRUE(control->Put(uint32_t(0x01020304)));
    ASSERT_TRUE(control->PutString("Hall of fame", 4)); // cut to "Hall"
    ASSERT_TRUE(control->Put(uint8_t(9)));
    EXPECT_EQ(control->GetChunkSize(), 4 + 5 + 1);

    int32_t cookie = 0;
    uint32_t word = 0;
    const char* text = nullptr;
    uint8_t byte = 0;
    ASSERT_TRUE(control->Get(cookie, &word));
    EXPECT_EQ(word, 0x01020304u);
    ASSERT_TRUE(control->GetString(cookie, text));
    EXPECT_STREQ(text, "Hall");
    ASSERT_TRUE(control->Get(cookie, &byte));
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(cookie, 10);

    EXPECT_FALSE(control->GetString(cookie, text)); // at the chunk's end
    EXPECT_FALSE(control->Get(cookie, &byte));
    int32_t negative = -1;
    EXPECT_FALSE(control->Get(negative, &byte));
    int32_t late = 8;
    EXPECT_FALSE(control->Get(late, &word)); // 2 of the 4 bytes lie beyond
    EXPECT_EQ(late, 8);

    // A text whose zero byte is missing from the chunk is not read.
    auto open = std::make_unique<IPC_MessageClass_DSPCardInfo>();
    ASSERT_TRUE(open->Put("abc", 3));
    int32_t start = 0;
    EXPECT_FALSE(open->GetString(start, text));
}

// A checksummed copy of the message's bytes, as it arrives.
template <class T> std::vector<uint8_t> Wire(T& inMessage)
{
    inMessage.SetChecksum();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&inMessage);
    return std::vector<uint8_t>(bytes, bytes + inMessage.GetSize());
}

EIPC_MessageVerdict Check(const std::vector<uint8_t>& inBytes)
{
    return IPC_CheckMessage(inBytes.data(), static_cast<int32_t>(inBytes.size()));
}

std::vector<uint8_t> Control(int32_t inID, int32_t inPosition, int32_t inReference)
{
    IPC_MessageClass_PluginControl message(inID, inPosition, inReference, 5);
    return Wire(message);
}

TEST(IPC_MessageCheck, TellsEachKindOfDamage)
{
    IPC_MessageClass_HostStatus status(IPC_MessageClass_HostStatus::eStarted, 1234);
    const std::vector<uint8_t> good = Wire(status);
    ASSERT_EQ(Check(good), eIPC_Message_Valid);

    std::vector<uint8_t> flipped = good;
    flipped[15] ^= 0x40;
    std::vector<uint8_t> cut = good;
    cut.pop_back();
    std::vector<uint8_t> longer = good;
    longer.push_back(0);

    IPC_MessageClass_HostStatus unknownStatus(1);
    IPC_MessageClass_Tempo tempo(120);
    std::vector<uint8_t> wrongClass = Wire(tempo);
    wrongClass[4] = 9; // class 9
    std::vector<uint8_t> tempoAsDeclaration = Wire(tempo);
    tempoAsDeclaration[4] = 3;
    IPC_MessageClass_EffectType declaration;
    std::memset(declaration.mProductName, 'x', sizeof(declaration.mProductName));

    const struct
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
        EIPC_MessageVerdict mVerdict;
    } cases[] = {
        {"a flipped bit", flipped, eIPC_Message_BadChecksum},
        {"a byte missing", cut, eIPC_Message_SizeMismatch},
        {"a byte too many", longer, eIPC_Message_SizeMismatch},
        {"less than a header", std::vector<uint8_t>(good.begin(), good.begin() + 11),
         eIPC_Message_TooShort},
        {"class 9", wrongClass, eIPC_Message_UnknownClass},
        {"16 bytes as a declaration", tempoAsDeclaration, eIPC_Message_BadClassSize},
        {"host status 1", Wire(unknownStatus), eIPC_Message_UnknownID},
        {"plug-in control 16", Control(16, 1, 0), eIPC_Message_UnknownID},
        {"slot 101", Control(0, 101, 0), eIPC_Message_BadSlot},
        {"slot -2", Control(7, -2, 0), eIPC_Message_BadSlot},
        {"slot 100", Control(7, 100, 0), eIPC_Message_Valid},
        {"no slot", Control(6, -1, -1), eIPC_Message_Valid},
        {"type reference 10000", Control(0, 1, 10000), eIPC_Message_BadTypeNumber},
        {"type reference -2", Control(11, 0, -2), eIPC_Message_BadTypeNumber},
        {"an observer index is no type", Control(5, 1, 12345), eIPC_Message_Valid},
        {"product name without its end", Wire(declaration), eIPC_Message_BadText},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Check(item.mBytes), item.mVerdict) << item.mWhat;
}

// A pipe never connected: ProcessARead is fed as the server end would feed it.
class Recorder : public IPC_IF_MessageHandler
{
public:
    void HandleMessage(IPC_Buffer* inBuffer) override
    {
        mSizes.push_back(inBuffer->GetUsedSize());
        inBuffer->Recycle();
    }
    std::vector<int32_t> mSizes;
};

void Feed(IPC_MessagePipe& ioPipe, const std::vector<uint8_t>& inBytes)
{
    IPC_Buffer buffer(cIPC_MaxMessageSize);
    std::memcpy(buffer.Data(), inBytes.data(), inBytes.size());
    buffer.SetUsedSize(static_cast<int32_t>(inBytes.size()));
    ioPipe.ProcessARead(&buffer);
    EXPECT_EQ(buffer.GetUsedSize(), 0) << "every message is given back";
}

TEST(IPC_MessagePipe, HandsCheckedMessagesToTheirClassAndDropsTheRest)
{
    IPC_MessagePipe pipe(eReconnectMode_OnDemand, 50);
    Recorder status;
    ASSERT_TRUE(pipe.SetHandler(eMessageClass_HostStatus, &status));
    KtLog::Mark mark;
    EXPECT_FALSE(pipe.SetHandler(eMessageClass_End, &status));
    EXPECT_FALSE(pipe.SetHandler(-1, &status));

    IPC_MessageClass_HostStatus started(IPC_MessageClass_HostStatus::eStarted, 77);
    std::vector<uint8_t> good = Wire(started);
    Feed(pipe, good);
    std::vector<uint8_t> bad = good;
    bad[15] ^= 0x40;
    Feed(pipe, bad);
    Feed(pipe, std::vector<uint8_t>(good.begin(), good.begin() + 5));
    IPC_MessageClass_Tempo tempo(90);
    std::vector<uint8_t> noHandler = Wire(tempo);
    Feed(pipe, noHandler);
    noHandler[4] = 5; // class 5 carries nothing and has no handler either
    IPC_MessageClass_Tempo* asClass5 = reinterpret_cast<IPC_MessageClass_Tempo*>(noHandler.data());
    asClass5->SetChecksum();
    Feed(pipe, noHandler);

    EXPECT_EQ(status.mSizes, std::vector<int32_t>{16});
    EXPECT_EQ(pipe.GetDroppedCount(eIPC_Message_BadChecksum), 1u);
    EXPECT_EQ(pipe.GetDroppedCount(eIPC_Message_TooShort), 1u);
    EXPECT_EQ(pipe.GetDroppedCount(), 2u);
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "inMessageClass >= eMessageClass_First && inMessageClass < "
                                "eMessageClass_End"),
              2u);
    EXPECT_EQ(KtLog::Count(log, "Dropped a message of 16 bytes (class 2)"), 1u);
    EXPECT_EQ(KtLog::Count(log, "bad checksum"), 1u);
    EXPECT_EQ(KtLog::Count(log, "Received message which has no installed handler for its class!"),
              2u);
}
} // namespace
