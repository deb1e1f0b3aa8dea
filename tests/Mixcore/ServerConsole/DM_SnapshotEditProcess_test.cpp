// Snapshot edits across processes: a real Mixcore started stand-alone, a client (kt_dm_client, as
// the GUI) that asks edits and recalls by command record and prints what it is told, and a second
// client (kt_console_peer) that holds the counted snapshots lock as the GUI does while it reads
// records. The test makes the empty records of a small show in the "Snapshots" block itself,
// under the block's lock.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/Plt_ProcessLock.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using KtMixcore::kFirstTickDone;
using KtMixcore::kLineBound;

constexpr const char* kSnapshotsBlock = "Kestro Shared Memory - Snapshots";

// A program started by the test, one line in and out at a time.
class Kt_LineProgram
{
public:
    Kt_LineProgram(const std::string& inProgram, const std::vector<std::string>& inArguments)
        : mChild(std::make_unique<Kt::Child>(inProgram, inArguments))
    {
    }
    void Say(const std::string& inLine) { mChild->Write(inLine + "\n"); }
    std::string Answer()
    {
        std::string line;
        EXPECT_TRUE(mChild->ReadLine(line, kLineBound));
        return line;
    }
    // The lines up to the one given, which is read too. The client prints every change it is
    // told, and some never stop coming: the bound is on the whole wait, not on each line.
    std::vector<std::string> Until(const std::string& inLine)
    {
        std::vector<std::string> lines;
        std::string line;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBound);
        while (std::chrono::steady_clock::now() < deadline && mChild->ReadLine(line, kLineBound))
        {
            if (line == inLine)
                return lines;
            lines.push_back(line);
        }
        ADD_FAILURE() << "no line '" << inLine << "'";
        return lines;
    }
    Kt::Child& Process() { return *mChild; }

private:
    std::unique_ptr<Kt::Child> mChild;
};

// Mixcore runs stand-alone for each test; a thread keeps reading its trace lines, so that it never
// waits for the test to read them.
class DM_SnapshotEditProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        mMixcore = std::make_unique<Kt::Child>("Mixcore", std::vector<std::string>{"reset"});
        mReader = std::thread(
            [this]
            {
                std::string line;
                while (mMixcore->ReadLine(line, kLineBound * 10))
                {
                    std::lock_guard lock(mLock);
                    mLines.push_back(line);
                    mArrived.notify_all();
                }
            });
    }
    void TearDown() override
    {
        IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
        if (mReader.joinable())
            mReader.join();
        EXPECT_EQ(mMixcore->Wait(), 0);
        if (HasFailure())
            for (const std::string& line : mLines)
                std::fprintf(stderr, "Mixcore: %s\n", line.c_str());
    }
    // Waits for the event thread's first tick, then opens the console and writes the show.
    void StartShow(int32_t inSnapshots)
    {
        {
            std::unique_lock lock(mLock);
            ASSERT_TRUE(mArrived.wait_for(
                lock, std::chrono::milliseconds(kLineBound),
                [this]
                {
                    return std::any_of(mLines.begin(), mLines.end(),
                                       [](const std::string& inLine) {
                                           return inLine.find(kFirstTickDone) != std::string::npos;
                                       });
                }));
        }
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);

        IPC_SharedMemory block(kSnapshotsBlock);
        ASSERT_TRUE(block.Open(false));
        Plt_ProcessLock lock;
        ASSERT_TRUE(lock.Open(std::string(kSnapshotsBlock) + " - Mutex"));
        lock.Lock();
        auto& list = *static_cast<DM_SnapshotList*>(block.GetUserDataPtr());
        list.Resize(static_cast<uint32_t>(inSnapshots));
        lock.Unlock();
    }
    void Command(Kt_LineProgram& inClient, int32_t inDomain, int32_t inCommand, int32_t inA1,
                 int32_t inA2 = 0, int32_t inA3 = 0)
    {
        DM_Command record;
        record.mDomain = inDomain;
        record.mCommand = inCommand;
        record.mArguments[0] = inA1;
        record.mArguments[1] = inA2;
        record.mArguments[2] = inA3;
        inClient.Say("send " + Kt::Hex(DM_ClientRequest::Set(
                                   mConsole->mCommanders[0].GetPropertyID(), record)));
    }
    // A client is told nothing before its reply pipe is there and the sync has gone to it: what
    // it asks before the sync may be answered into nothing.
    void WaitForSync(Kt_LineProgram& inClient)
    {
        inClient.Until("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    }
    // Every message the client's earlier requests caused comes before the marker's echo.
    std::vector<std::string> UntilMarker(Kt_LineProgram& inClient, const std::string& inMarker)
    {
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        inClient.Say("send " + Kt::Hex(DM_ClientRequest::Text(messenger.GetPropertyID(),
                                                              kClientMask_GUI, inMarker.c_str())));
        return inClient.Until("text " + std::to_string(messenger.GetPropertyID()) + " '" +
                              inMarker + "'");
    }
    long ListMessages(const std::vector<std::string>& inLines) const
    {
        return std::count(inLines.begin(), inLines.end(),
                          "plain " +
                              std::to_string(mConsole->mSnapshotListTrigger.GetPropertyID()));
    }
    int32_t Tempo(int32_t inNumber) const
    {
        return mConsole->GetSnapshotRecord(inNumber)->GetTempo();
    }

    std::unique_ptr<Kt::Child> mMixcore;
    std::thread mReader;
    std::mutex mLock;
    std::condition_variable mArrived;
    std::vector<std::string> mLines;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
};

TEST_F(DM_SnapshotEditProcess, AnEditWaitsForTheLockAndTheClientIsToldOncePerOperation)
{
    ASSERT_NO_FATAL_FAILURE(StartShow(3));
    Kt_LineProgram gui("kt_dm_client", {"GUI"});
    ASSERT_EQ(gui.Answer(), "ready");
    WaitForSync(gui);
    UntilMarker(gui, "synced");

    // Snapshot 1 becomes current, 1 and 2 are selected: one list message each.
    Command(gui, 5, 8, 0);
    EXPECT_EQ(ListMessages(UntilMarker(gui, "current")), 1);
    Command(gui, 5, 37, 1, 2, 1);
    EXPECT_EQ(ListMessages(UntilMarker(gui, "selected")), 1);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 1);
    EXPECT_EQ(mConsole->mSnapshotSelectionRange.GetValue(), (DM_Range{1, 2}));

    // The GUI's lock holds the edit of the selection back: its records stay as they were, and
    // what the client asked after the edit waits behind it.
    Kt_LineProgram holder("kt_console_peer", {"snapshots"});
    holder.Say("lock");
    EXPECT_EQ(holder.Answer(), "locked 120000 120000 120000");
    Command(gui, 5, 41, 99000);
    holder.Say("peek");
    EXPECT_EQ(holder.Answer(), "tempos 120000 120000 120000");
    holder.Say("unlock");
    EXPECT_EQ(holder.Answer(), "unlocked");
    // Two records changed, one list message.
    EXPECT_EQ(ListMessages(UntilMarker(gui, "edited")), 1);
    EXPECT_EQ(Tempo(1), 99000);
    EXPECT_EQ(Tempo(2), 99000);
    EXPECT_EQ(Tempo(3), 120000);

    // A locked snapshot refuses its edit, and the clients are told of the list as it is.
    Command(gui, 5, 26, 2, 1);
    EXPECT_EQ(ListMessages(UntilMarker(gui, "locked")), 1);
    Command(gui, 5, 20, 2, 50);
    EXPECT_EQ(ListMessages(UntilMarker(gui, "refused")), 1);
    EXPECT_TRUE(mConsole->GetSnapshotRecord(2)->IsLocked());
    EXPECT_EQ(mConsole->GetSnapshotRecord(2)->GetXFadeTime(), 0);

    gui.Process().CloseInput();
    holder.Process().CloseInput();
    EXPECT_EQ(gui.Process().Wait(), 0);
    EXPECT_EQ(holder.Process().Wait(), 0);
}

TEST_F(DM_SnapshotEditProcess, ARecallBringsEveryStoredFaderAndMuteBackToTheClient)
{
    ASSERT_NO_FATAL_FAILURE(StartShow(1));
    Kt_LineProgram gui("kt_dm_client", {"GUI"});
    ASSERT_EQ(gui.Answer(), "ready");
    WaitForSync(gui);
    const auto set = [&](const DM_PropertyBase& inProperty, auto inValue)
    {
        gui.Say("send " + Kt::Hex(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue)));
    };
    const auto change = [&](int32_t inLevel, bool inMute)
    {
        for (int32_t i = 0; i < 20; ++i)
        {
            const DM_MicLineInputStrip& strip = mConsole->mStrips.mMicLineStrips[i];
            set(strip.mFader, int32_t{inLevel - 10 * i});
            set(strip.mIsMuted, inMute == (i % 2 == 0));
        }
    };
    // Snapshot 1 becomes current and selected, and stores the console under the default scopes
    // (faders, mutes and the tempo of every strip but the mains).
    change(-100, true);
    Command(gui, 5, 8, 0);
    Command(gui, 5, 37, 1, 1, 1);
    Command(gui, 5, 4, 0);
    UntilMarker(gui, "stored");
    change(-300, false);
    UntilMarker(gui, "changed");

    Command(gui, 5, 3, 0);
    const std::vector<std::string> told = UntilMarker(gui, "recalled");
    for (int32_t i = 0; i < 20; ++i)
    {
        const DM_MicLineInputStrip& strip = mConsole->mStrips.mMicLineStrips[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(mConsole->GetImageValue(strip.mFader), -100 - 10 * i);
        EXPECT_EQ(mConsole->GetImageValue(strip.mIsMuted), i % 2 == 0);
        const DM_PropertyBase* properties[] = {&strip.mFader, &strip.mIsMuted};
        for (const DM_PropertyBase* property : properties)
            EXPECT_NE(std::find(told.begin(), told.end(),
                                "plain " + std::to_string(property->GetPropertyID())),
                      told.end());
    }
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mLastRecalledSnapshotNumber), 1);
    // The client's copy, which reads the data model's image, agrees with what the data model
    // wrote into the snapshot.
    const DM_SnapshotStripData& stored = mConsole->GetSnapshotRecord(1)->GetStripData();
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(static_cast<int16_t>(*stored.GetStripVolume(i)),
                  mConsole->GetImageValue(mConsole->mStrips.mMicLineStrips[i].mFader));

    gui.Process().CloseInput();
    EXPECT_EQ(gui.Process().Wait(), 0);
}

TEST_F(DM_SnapshotEditProcess, AReaderUnderTheLockNeverSeesAHalfWrittenSelection)
{
    ASSERT_NO_FATAL_FAILURE(StartShow(2));
    Kt_LineProgram gui("kt_dm_client", {"GUI"});
    ASSERT_EQ(gui.Answer(), "ready");
    WaitForSync(gui);
    Command(gui, 5, 8, 0);
    Command(gui, 5, 37, 1, 2, 1);
    UntilMarker(gui, "selected");

    Kt_LineProgram holder("kt_console_peer", {"snapshots"});
    holder.Say("watch 90200");
    for (int32_t tempo = 90001; tempo <= 90200; ++tempo)
        Command(gui, 5, 41, tempo);
    const std::string seen = holder.Answer();
    EXPECT_THAT(seen, testing::StartsWith("seen ")) << seen;
    UntilMarker(gui, "done");

    gui.Process().CloseInput();
    holder.Process().CloseInput();
    EXPECT_EQ(gui.Process().Wait(), 0);
    EXPECT_EQ(holder.Process().Wait(), 0);
}
} // namespace
