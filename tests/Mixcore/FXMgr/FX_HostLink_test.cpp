// The link to a real plug-in host process (the tests' stand-in): its declarations fill the
// catalogue, damaged messages are dropped and counted, and a slot's settings reported by the host
// are saved as a preset and loaded back equal.
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/FXMgr/FX_FromHostPipe.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_Waker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The data model's end of the host's pipe, served by an event manager's thread as the data model
// serves it; the rack's part is the test's, which keeps what it hears under the lock.
class DataModelEnd : public FX_IF_HostListener
{
public:
    // Both tests build this object before they start the host, so the pipe is already being served
    // when the new process looks for it.
    DataModelEnd() : mFromHost(mCatalogue, *this), mToHost(eReconnectMode_None, 50)
    {
        EXPECT_TRUE(mFromHost.Serve());
        // This just prepares the sending direction. A test that wants to send calls Connect once
        // the host is up.
        mToHost.InitClient("Kestro Pipe DM->PH", IPC_MessagePipe::cBufferSize);
        mManager.RegisterHandler(&mWaker);
        mManager.RegisterHandler(&mFromHost);
        mManager.StartEventThread(Cmn_ThreadPriority());
    }
    ~DataModelEnd() override
    {
        // The order matters: the stop is requested first, then the waker gets the thread out of
        // its wait so that it can see the request. The handlers are taken out after the thread has
        // ended, when nothing can be using them.
        mManager.StopEventThread();
        mWaker.Wake();
        EXPECT_TRUE(mManager.WaitForEventThread(10000));
        mManager.UnregisterHandler(&mFromHost);
        mManager.UnregisterHandler(&mWaker);
    }

    void HostStatusReceived(const IPC_MessageClass_HostStatus& inMessage) override
    {
        std::lock_guard lock(mLock);
        mStatuses.push_back(inMessage.GetID());
        mChanged.notify_all();
    }
    void PluginControlReceived(const IPC_MessageClass_PluginControl& inMessage) override
    {
        std::lock_guard lock(mLock);
        if (inMessage.GetID() == IPC_MessageClass_PluginControl::eSettings)
        {
            // An acknowledgement is told from a settings report by -1 in both fields. It is tested
            // first, because one with a slot number would otherwise be stored as that slot's
            // settings.
            if (inMessage.mTypeReference == -1 && inMessage.mInstanceID == -1)
                ++mAcknowledged;
            else if (inMessage.mPosition >= 1)
                mSlotSettings[inMessage.mPosition].SetData(
                    inMessage.GetChunk(), static_cast<uint32_t>(inMessage.GetChunkSize()));
        }
        mChanged.notify_all();
    }

    // The condition runs with mLock held, so it reads the fields directly and must not lock again,
    // as std::mutex is not recursive. The result is false if the condition still fails after 30
    // seconds.
    template <class Condition> bool WaitUntil(Condition inCondition)
    {
        std::unique_lock lock(mLock);
        return mChanged.wait_for(lock, 30s, inCondition);
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<int32_t> mStatuses;
    // Filled on the event thread before the host's status "type list complete", read after it.
    FX_Mgr mCatalogue;
    // Indexed by slot number from 1, so slot 7 is entry 7 and entry 0 stays unused.
    FX_EffectSetting mSlotSettings[101];
    int mAcknowledged = 0;
    FX_FromHostPipe mFromHost;
    IPC_MessagePipe mToHost;

private:
    Cmn_EventManager mManager;
    Kt::Kt_Waker mWaker;
};

// Does not lock by itself. It is called as a condition of WaitUntil, which holds the lock.
bool HostStarted(const DataModelEnd& inEnd)
{
    return std::find(inEnd.mStatuses.begin(), inEnd.mStatuses.end(),
                     IPC_MessageClass_HostStatus::eTypeListComplete) != inEnd.mStatuses.end();
}

TEST(FX_HostLink, TheHostsDeclarationsFillTheCatalogueAndDamagedMessagesAreDropped)
{
    DataModelEnd dataModel;
    Kt::Child host("kt_standin_host", {"--damaged"});
    ASSERT_TRUE(dataModel.WaitUntil([&] { return HostStarted(dataModel); }));

    // Taken after WaitUntil has released it, and held to the end so that the event thread can't
    // change the lists while they are compared.
    std::lock_guard lock(dataModel.mLock);
    EXPECT_EQ(dataModel.mStatuses,
              (std::vector<int32_t>{IPC_MessageClass_HostStatus::eStarted,
                                    IPC_MessageClass_HostStatus::eTypeListComplete}));
    const FX_Mgr& catalogue = dataModel.mCatalogue;
    ASSERT_EQ(catalogue.GetNumberEffectTypes(), 3);
    const char* const names[] = {"Hall", "Plate", "Spring"};
    for (int32_t i = 0; i < 3; ++i)
    {
        const FX_EffectType* type = catalogue.GetPaliskEffectType(i * 2);
        ASSERT_NE(type, nullptr) << i;
        EXPECT_STREQ(type->GetName(31).c_str(), names[i]);
        EXPECT_EQ(catalogue.GetEffectTypeNumber(type->GetTypeID()), i + 1);
    }
    const IPC_MessagePipe& pipe = dataModel.mFromHost;
    // Each kind of damage is counted once under its own verdict. The statuses and types checked
    // above show that the whole messages still got through.
    for (EIPC_MessageVerdict verdict :
         {eIPC_Message_BadChecksum, eIPC_Message_UnknownClass, eIPC_Message_SizeMismatch,
          eIPC_Message_BadText, eIPC_Message_BadSlot, eIPC_Message_UnknownID,
          eIPC_Message_TooShort})
        EXPECT_EQ(pipe.GetDroppedCount(verdict), 1u) << IPC_GetVerdictText(verdict);
}

TEST(FX_HostLink, ASlotsSettingsFromTheHostSavedAsAPresetLoadBackEqual)
{
    DataModelEnd dataModel;
    Kt::Child host("kt_standin_host", {});
    ASSERT_TRUE(dataModel.WaitUntil([&] { return HostStarted(dataModel); }));
    // The sending direction is opened once the host has finished its type list, that is, when its
    // process is known to be running.
    ASSERT_TRUE(dataModel.mToHost.Connect(10000));

    // The settings the console sends to the plug-in in slot 7, which the host reports back.
    SZubPlugInChunkHeader header{
        24 + 6, 1, KtFX::Code("Kstr"), KtFX::Code("Verb"), KtFX::Code("Typ1"), KtFX::Code("PARM")};
    // The header's first word is 24 + 6 = 30: the header itself and the six data bytes added
    // below. It has to agree with the final size of the chunk.
    std::vector<uint8_t> chunk(sizeof(header));
    std::memcpy(chunk.data(), &header, sizeof(header));
    for (uint8_t value : {9, 8, 7, 6, 5, 4})
        chunk.push_back(value);
    auto request = std::make_unique<IPC_MessageClass_PluginControl>(
        IPC_MessageClass_PluginControl::eSettings, 7, 0, 3);
    request->mParameter = 1;
    ASSERT_TRUE(request->SetChunk(chunk.data(), static_cast<int32_t>(chunk.size())));
    ASSERT_TRUE(dataModel.mToHost.PostAMessage(*request));
    // Waiting for the acknowledgement is enough only because the host reports the slot's settings
    // before it. If it came first, the entry read below could still be empty.
    ASSERT_TRUE(dataModel.WaitUntil([&] { return dataModel.mAcknowledged == 1; }));

    std::lock_guard lock(dataModel.mLock);
    const FX_EffectSetting& reported = dataModel.mSlotSettings[7];
    ASSERT_FALSE(reported.IsEmpty());
    // The type is read from the reported data, whose header carries the same three codes as the
    // one sent.
    EXPECT_EQ(reported.GetTypeID(),
              (FX_EffectTypeID{KtFX::Code("Kstr"), KtFX::Code("Verb"), KtFX::Code("Typ1")}));
    const std::string path = Kt::HomeFolder() + "/Presets/slot7.kpr";
    ASSERT_EQ(reported.SaveToFile(path.c_str(), false), eFX_Preset_Success);
    FX_EffectSetting loaded;
    ASSERT_EQ(loaded.LoadFromFile(path.c_str()), eFX_Preset_Success);
    ASSERT_EQ(loaded.GetDataSize(), chunk.size());
    // Compared with the bytes first sent, so the way to the host, back through the pipe, into the
    // file and out again must leave them all unchanged.
    EXPECT_EQ(0, std::memcmp(loaded.GetDataPtr(), chunk.data(), chunk.size()));
}
} // namespace
