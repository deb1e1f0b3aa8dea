// The data model under clients that do not behave: a real Mixcore, a hostile client process
// (kt_hostile_client) that writes frames of its own or misuses the pipes, and a well-behaved client
// (kt_dm_client) through which the test watches the console: the blink phase that the 20 ms tick
// turns every 200 ms reaches it as a notification, so the gaps between those notifications show
// whether the tick kept its period while the attack went on.
#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/Plt_Runtime.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace KtHostile
{
using KtMixcore::kLineBound;
using Clock = std::chrono::steady_clock;

// Blinks seen while an attack goes on, and the median gap between them that means the tick kept
// its period: the phase turns every 200 ms, and a tick that lags shows as a longer gap. Three
// periods leave room for a loaded machine; a tick held by a client shows as seconds.
constexpr size_t kBlinksWatched = 8;
constexpr double kMedianGapBoundMs = 600;

double Median(std::vector<double> inValues)
{
    if (inValues.empty())
        return 0;
    std::nth_element(inValues.begin(), inValues.begin() + inValues.size() / 2, inValues.end());
    return inValues[inValues.size() / 2];
}

// A well-behaved client whose lines are read as they come, each with the time it came.
class Kt_Observer
{
public:
    explicit Kt_Observer(const std::string& inClient)
        : mChild("kt_dm_client", std::vector<std::string>{inClient})
    {
        mReader = std::thread(
            [this]
            {
                std::string line;
                while (mChild.ReadLine(line, kLineBound * 10))
                {
                    std::lock_guard lock(mLock);
                    mLines.push_back({Clock::now(), line});
                    mArrived.notify_all();
                }
            });
        EXPECT_GE(WaitFor([](const std::string& inLine) { return inLine == "ready"; }), 0);
    }
    ~Kt_Observer()
    {
        mChild.CloseInput();
        mReader.join();
    }
    void Send(const DM_ClientRequest& inRequest)
    {
        mChild.Write("send " + Kt::Hex(inRequest) + "\n");
    }
    // The requests in one packed frame.
    void Burst(const std::vector<DM_ClientRequest>& inRequests)
    {
        std::string command = "burst";
        for (const DM_ClientRequest& request : inRequests)
            command += " " + Kt::Hex(request);
        mChild.Write(command + "\n");
    }
    // The index of the first line from inFrom on that matches; -1 when none came in time.
    template <class Match> long WaitFor(Match inMatch, size_t inFrom = 0)
    {
        std::unique_lock lock(mLock);
        long found = -1;
        mArrived.wait_for(lock, std::chrono::milliseconds(kLineBound),
                          [&]
                          {
                              for (size_t i = inFrom; i < mLines.size() && found < 0; ++i)
                                  if (inMatch(mLines[i].mText))
                                      found = static_cast<long>(i);
                              return found >= 0;
                          });
        return found;
    }
    long WaitForLine(const std::string& inLine, size_t inFrom = 0)
    {
        return WaitFor([&](const std::string& inText) { return inText == inLine; }, inFrom);
    }
    size_t LineCount()
    {
        std::lock_guard lock(mLock);
        return mLines.size();
    }
    // The gaps (ms) between the first kBlinksWatched notifications of the blink phases from line
    // inFrom on; fewer when they did not all come in time.
    std::vector<double> BlinkGaps(std::pair<uint32_t, uint32_t> inBlinks, size_t inFrom)
    {
        auto isBlink = [&](const std::string& inText)
        {
            for (uint32_t id : {inBlinks.first, inBlinks.second})
                if (inText == "plain " + std::to_string(id) ||
                    inText.rfind("value " + std::to_string(id) + " ", 0) == 0)
                    return true;
            return false;
        };
        std::vector<Clock::time_point> times;
        for (size_t from = inFrom; times.size() < kBlinksWatched; ++from)
        {
            const long at = WaitFor(isBlink, from);
            if (at < 0)
                break;
            std::lock_guard lock(mLock);
            times.push_back(mLines[size_t(at)].mTime);
            from = size_t(at);
        }
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(
                std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        return gaps;
    }

private:
    struct Line
    {
        Clock::time_point mTime;
        std::string mText;
    };
    Kt::Child mChild;
    std::thread mReader;
    std::mutex mLock;
    std::condition_variable mArrived;
    std::vector<Line> mLines;
};

// The hostile client, one line of report per command.
class Kt_Hostile
{
public:
    explicit Kt_Hostile(const std::vector<std::string>& inArguments)
        : mChild("kt_hostile_client", inArguments),
          mSquatter(!inArguments.empty() && inArguments[0].rfind("squat", 0) == 0)
    {
    }
    // A squatter removes the files it took once its input ends; killed, it would leave them, as
    // another user's, under the machine-wide names, where a later run whose namespace has the
    // same number (a reused pid) finds them taken.
    ~Kt_Hostile()
    {
        if (!mSquatter || !mChild.Running())
            return;
        mChild.CloseInput();
        mChild.Wait();
    }
    Kt_Hostile(const Kt_Hostile&) = delete;
    Kt_Hostile& operator=(const Kt_Hostile&) = delete;
    // A command, then the line it reports.
    std::string Ask(const std::string& inCommand)
    {
        Tell(inCommand);
        return Line();
    }
    void Tell(const std::string& inCommand) { mChild.Write(inCommand + "\n"); }
    std::string Line()
    {
        std::string line;
        EXPECT_TRUE(mChild.ReadLine(line, kLineBound));
        return line;
    }
    Kt::Child mChild;

private:
    bool mSquatter;
};

class DM_HostileClients : public testing::Test
{
protected:
    void StartMixcore()
    {
        ASSERT_TRUE(mMixcore.Start());
        mStarted = true;
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    }
    void TearDown() override
    {
        if (!mStarted)
            return;
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }

    std::string SyncText() const
    {
        return "text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''";
    }
    std::string PlainOf(const DM_PropertyBase& inProperty) const
    {
        return "plain " + std::to_string(inProperty.GetPropertyID());
    }
    DM_Strip& Channel(int32_t inIndex) { return mConsole->mStrips.mMicLineStrips[inIndex]; }
    // The two blink phases: between them a change every 200 ms (the fast phase's rise travels
    // with the slow phase's change).
    std::pair<uint32_t, uint32_t> Blinks() const
    {
        return {mConsole->mBlinkPhases[0].GetPropertyID(),
                mConsole->mBlinkPhases[1].GetPropertyID()};
    }
    // A connected, synchronised observer.
    std::unique_ptr<Kt_Observer> Observe(const std::string& inClient)
    {
        auto observer = std::make_unique<Kt_Observer>(inClient);
        EXPECT_GE(observer->WaitForLine(SyncText()), 0);
        return observer;
    }
    // Sets a fader through the observer and waits until the observer is told: every request
    // sent before it on the observer's pipe has been served.
    bool SetThrough(Kt_Observer& inObserver, int32_t inChannel, int32_t inLevel)
    {
        const DM_Control& fader = Channel(inChannel).mFader;
        const size_t from = inObserver.LineCount();
        inObserver.Send(DM_ClientRequest::Set(fader.GetPropertyID(), inLevel));
        return inObserver.WaitForLine(PlainOf(fader), from) >= 0;
    }

    KtMixcore::Process mMixcore;
    bool mStarted = false;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
};

// The first piece of a message arrives without the rest: the data model serves its other clients
// meanwhile, and applies the message whole once the rest comes.
TEST_F(DM_HostileClients, HalfAMessageWaitsForItsRestWhileOtherClientsAreServed)
{
    StartMixcore();
    auto observer = Observe("GUI");
    Kt_Hostile hostile({"CS"});
    ASSERT_EQ(hostile.Ask("raw"), "connected");
    const std::string request =
        Kt::Hex(DM_ClientRequest::Set(Channel(1).mFader.GetPropertyID(), int32_t(-321)));
    hostile.Tell("frame F " + request.substr(0, 10));

    EXPECT_TRUE(SetThrough(*observer, 2, -222));
    const size_t from = observer->LineCount();
    hostile.Tell("frame L " + request.substr(10));
    EXPECT_GE(observer->WaitForLine(PlainOf(Channel(1).mFader), from), 0);
    EXPECT_EQ(mConsole->GetImageValue<int32_t>(Channel(1).mFader), -321);
}

// Frames that no client of the console makes end the connection as a protocol error, and nothing
// in them is applied.
TEST_F(DM_HostileClients, ALoneLastPieceAndAnEmptyPackedFrameEndTheConnection)
{
    StartMixcore();
    const DM_Control& fader = Channel(3).mFader;
    const struct
    {
        const char* mLabel;
        std::string mFrame;
    } cases[] = {
        {"a lone last piece",
         "frame L " + Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-333)))},
        {"an empty packed frame", "frame P"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Kt_Hostile hostile({"CS"});
        ASSERT_EQ(hostile.Ask("raw"), "connected");
        hostile.Tell(c.mFrame);
        EXPECT_EQ(hostile.Ask("closed"), "closed");
        EXPECT_NE(mConsole->GetImageValue<int32_t>(fader), -333);
    }
    EXPECT_TRUE(
        mMixcore.WaitForTrace("IPC_NamedPipe::Read '\\\\.\\PIPE\\Kestro Pipe CS->DM' failed: "
                              "Protocol error"));
}

// Clients that announce themselves again and again on three pipes and never serve their reply
// pipes: the data model connects a reply pipe on a thread of its own, and its tick keeps its
// period.
TEST_F(DM_HostileClients, ClientsThatNeverServeTheirReplyPipesDoNotHoldTheTick)
{
    StartMixcore();
    auto observer = Observe("CS");
    Kt_Hostile hostile({"QAT"});
    hostile.Tell("reannounce GUI QLnk QAT");
    ASSERT_TRUE(mMixcore.WaitForTrace(
        "Background connection started for '\\\\.\\PIPE\\Kestro Pipe DM->QAT'"));
    const std::vector<double> gaps = observer->BlinkGaps(Blinks(), observer->LineCount());
    EXPECT_NE(hostile.Ask("stop"), "stopped 0");
    ASSERT_EQ(gaps.size(), kBlinksWatched - 1);
    EXPECT_LT(Median(gaps), kMedianGapBoundMs) << testing::PrintToString(gaps);
    EXPECT_TRUE(SetThrough(*observer, 0, -100));
}

// One client floods its pipe with requests, each of which moves the faders of many selected
// channels: the tick and the other clients still get their turn.
TEST_F(DM_HostileClients, AFloodOfRequestsLeavesTheTickAndTheOtherClientsTheirTurn)
{
    StartMixcore();
    auto observer = Observe("GUI");
    for (int32_t channel = 0; channel < 16; ++channel)
        observer->Send(DM_ClientRequest::Set(Channel(channel).mIsSelected.GetPropertyID(), true));
    auto move = [&](int32_t inLevel)
    {
        const DM_StripControlRequest body{1, 0, DM_StripType(eStripType_Input_MicLine, 0), 0,
                                          inLevel};
        return Kt::Hex(DM_ClientRequest::StripControl(eClientRequestKind_SetStripControlAbsolute,
                                                      Channel(0).mFader.GetPropertyID(), body));
    };
    Kt_Hostile hostile({"CS"});
    hostile.Tell("flood " + move(-100) + " " + move(-200));
    ASSERT_EQ(hostile.Line(), "flooding");
    const std::vector<double> gaps = observer->BlinkGaps(Blinks(), observer->LineCount());
    EXPECT_TRUE(SetThrough(*observer, 20, -110));
    EXPECT_NE(hostile.Ask("stop"), "stopped 0");
    ASSERT_EQ(gaps.size(), kBlinksWatched - 1);
    EXPECT_LT(Median(gaps), kMedianGapBoundMs) << testing::PrintToString(gaps);
}

// A client that never reads its reply pipe fills it and is dropped, again and again: dropping it
// does not wait for it to make room.
TEST_F(DM_HostileClients, AClientThatDoesNotReadItsReplyPipeIsDroppedWithoutHoldingTheTick)
{
    StartMixcore();
    auto observer = Observe("GUI");
    Kt_Hostile hostile({"QAT"});
    const std::string text(1000, 't');
    hostile.Tell("slow 4096 " +
                 Kt::Hex(DM_ClientRequest::Text(mConsole->mMessengers[0].GetPropertyID(),
                                                uint8_t(kClientMask_AutoTest), text.c_str())));
    ASSERT_TRUE(mMixcore.WaitForTrace("Write Timeout on pipe '\\\\.\\PIPE\\Kestro Pipe DM->QAT'"));
    const std::vector<double> gaps = observer->BlinkGaps(Blinks(), observer->LineCount());
    EXPECT_NE(hostile.Ask("stop"), "stopped 0");
    ASSERT_EQ(gaps.size(), kBlinksWatched - 1);
    EXPECT_LT(Median(gaps), kMedianGapBoundMs) << testing::PrintToString(gaps);
}

// A client whose reply pipe declares a read size of 2 GB gets the queue of the largest buffer a
// pipe of the console declares: the data model drops it once that is full, rather than holding
// whatever the client asks for.
TEST_F(DM_HostileClients, AReplyPipesDeclaredSizeDoesNotDecideWhatTheDataModelHolds)
{
    StartMixcore();
    auto observer = Observe("GUI");
    Kt_Hostile hostile({"QAT"});
    ASSERT_EQ(hostile.Ask("listen 2147483647"), "listening");
    ASSERT_EQ(hostile.Ask("connect"), "connected");
    ASSERT_EQ(hostile.Line(), "served");
    // Three megabytes of texts to itself, far beyond the largest buffer, then a change that the
    // observer is told of once all of them were served.
    const std::string text(1000, 't');
    EXPECT_EQ(hostile.Ask("send 3000 " + Kt::Hex(DM_ClientRequest::Text(
                                             mConsole->mMessengers[0].GetPropertyID(),
                                             uint8_t(kClientMask_AutoTest), text.c_str()))),
              "sent");
    const DM_Control& fader = Channel(6).mFader;
    const size_t from = observer->LineCount();
    EXPECT_EQ(hostile.Ask("send 1 " +
                          Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-160)))),
              "sent");
    ASSERT_GE(observer->WaitForLine(PlainOf(fader), from), 0);
    // The drop comes when a write to the full queue times out, which may be after the change was
    // served: a data model that held the whole queue would never drop the pipe.
    ASSERT_TRUE(mMixcore.WaitForTrace("Disconnecting '\\\\.\\PIPE\\Kestro Pipe DM->QAT'"));
    EXPECT_EQ(hostile.Ask("reply"), "reply dropped");
}

// A client that sends a change every half millisecond for eight seconds: the auto-saver's save,
// due three seconds after the first change, completes while it sends (its pauses between parts
// end at the first change, and its retry writes the show at once), so the file is there when the
// stream ends.
TEST_F(DM_HostileClients, ASteadyClientLeavesTheAutoSaveItsTurn)
{
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
    const Cmn_String autoSave = folder + kAutoSaveFileName;
    Cmn_FS::Delete(autoSave);
    StartMixcore();
    auto observer = Observe("GUI");
    const uint32_t fader = Channel(7).mFader.GetPropertyID();
    Kt_Hostile hostile({"CS"});
    hostile.Tell("steady 500 16000 " + Kt::Hex(DM_ClientRequest::Set(fader, int32_t(-100))) + " " +
                 Kt::Hex(DM_ClientRequest::Set(fader, int32_t(-200))));
    ASSERT_EQ(hostile.Line(), "streaming");
    ASSERT_EQ(hostile.Line(), "streamed 16000");

    LS_ShowFile show;
    show.SetPath(autoSave);
    EXPECT_TRUE(show.Load(false) == eSTResult_Success && show.IsUsable());
    EXPECT_TRUE(SetThrough(*observer, 0, -100));
}

// Every value a client sends is outside input: a bool byte other than 0 or 1 is stored as true
// (read as a bool, it ends a sanitizer build), and a path that fills its field without a
// terminator is read to the field's end only.
TEST_F(DM_HostileClients, OutsideBytesAreDecodedSafely)
{
    StartMixcore();
    auto observer = Observe("GUI");
    const DM_Property<bool>& mute = Channel(5).mIsMuted;
    const auto storedByte = [&]
    {
        return *reinterpret_cast<const uint8_t*>(&mute.GetConstRef());
    };
    for (const uint8_t byte : {uint8_t(2), uint8_t(127), uint8_t(255)})
    {
        SCOPED_TRACE(int(byte));
        observer->Send(DM_ClientRequest::Set(mute.GetPropertyID(), false));
        observer->Send(DM_ClientRequest::Set(mute.GetPropertyID(), byte));
        ASSERT_TRUE(SetThrough(*observer, 0, -100 - byte));
        EXPECT_EQ(storedByte(), 1);
    }

    DM_StoreCommand load;
    load.mCommand = 2;      // load
    load.mArguments[0] = 8; // a scope set
    std::memset(load.mText, 'a', sizeof load.mText);
    observer->Send(DM_ClientRequest::Set(mConsole->mStoreCommand.GetPropertyID(), load));
    EXPECT_TRUE(SetThrough(*observer, 1, -140));
}

// Values outside a setting's range are refused, with a report, and the setting keeps its value:
// the preview mode is off, online values or preview, the channels in use are one to the
// configuration's channels, and the settings that are short lists keep to them.
TEST_F(DM_HostileClients, ValuesOutsideTheirRangeAreRefused)
{
    StartMixcore();
    auto observer = Observe("GUI");
    const int32_t channels = mConsole->mNumberChannels.GetValue();
    ASSERT_GT(channels, 0);
    // Each setting, values outside its range, and the report that names the refusal.
    const auto request = [](const auto& inProperty, int32_t inValue)
    {
        using T = std::remove_cvref_t<decltype(inProperty.GetValue())>;
        return DM_ClientRequest::Set(inProperty.GetPropertyID(), T(inValue));
    };
    const auto stored = [this](const auto& inProperty)
    {
        return static_cast<int32_t>(mConsole->GetImageValue(inProperty));
    };
    const DM_SharedConsole& c = *mConsole;
    const struct
    {
        const char* mName;
        std::function<DM_ClientRequest(int32_t)> mRequest;
        std::function<int32_t()> mStored;
        std::vector<int32_t> mValues;
        std::string mReport;
    } rows[] = {
        {"preview mode",
         [&](int32_t v) { return request(c.mPreviewMode, v); },
         [&] { return stored(c.mPreviewMode); },
         {3, -1, 2147483647},
         "inMode >= ePreviewMode_Off && inMode <= ePreviewMode_Preview"},
        {"channels in use",
         [&](int32_t v) { return request(c.mNumberChannels, v); },
         [&] { return stored(c.mNumberChannels); },
         {0, -1, 1000},
         "Refused 1000 channels in use"},
        {"tap-tempo format",
         [&](int32_t v) { return request(c.mTapTempoFormat, v); },
         [&] { return stored(c.mTapTempoFormat); },
         {2, -1},
         "Refused 2 for the tap-tempo format: it lies outside 0 to 1."},
        {"control-surface test",
         [&](int32_t v) { return request(c.mDiagnosticType, v); },
         [&] { return stored(c.mDiagnosticType); },
         {3, -2147483647},
         "Refused 3 for the control-surface test"},
        {"group-routing indicators",
         [&](int32_t v) { return request(c.mGroupRoutingIndicatorsMode, v); },
         [&] { return stored(c.mGroupRoutingIndicatorsMode); },
         {3, -1},
         "Refused 3 for the group-routing indicators mode"},
        {"MIDI-list row",
         [&](int32_t v) { return request(c.mSelectedMIDIRow, v); },
         [&] { return stored(c.mSelectedMIDIRow); },
         {20, -2, 1000000},
         "Refused 20 for the selected MIDI-list row: it lies outside -1 to 19."},
        {"plug-in-list row",
         [&](int32_t v) { return request(c.mSelectedPlugInRow, v); },
         [&] { return stored(c.mSelectedPlugInRow); },
         {100, -2},
         "Refused 100 for the selected plug-in-list row: it lies outside -1 to 99."},
    };
    int32_t level = -1;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mName);
        const int32_t before = row.mStored();
        for (const int32_t value : row.mValues)
        {
            SCOPED_TRACE(value);
            observer->Send(row.mRequest(value));
            ASSERT_TRUE(SetThrough(*observer, 2, --level));
            EXPECT_EQ(row.mStored(), before);
        }
        EXPECT_TRUE(mMixcore.WaitForTrace(row.mReport));
    }
}

// Valid requests that would keep the event thread busy: a banking record whose counts are out of
// their range (the banking walked two billion sidecars, each a failed check) is cut to its range,
// and forty requests of a channel's stereo flag in a row, each of which would rebuild the console,
// leave one rebuild waiting, which makes what was asked last (here: mono, what it is).
TEST_F(DM_HostileClients, RequestsThatWouldKeepTheDataModelBusyCostOneStepEach)
{
    StartMixcore();
    auto observer = Observe("GUI");
    DM_FaderBankingInfo banking = mConsole->GetImageValue(mConsole->mNumberFadersInBank);
    banking.mNumberActiveSidecars = 2147483647;
    banking.mNumberActiveFaderBanks = -5;
    observer->Send(DM_ClientRequest::Set(mConsole->mNumberFadersInBank.GetPropertyID(), banking));
    ASSERT_TRUE(SetThrough(*observer, 0, -150));
    const DM_FaderBankingInfo stored = mConsole->GetImageValue(mConsole->mNumberFadersInBank);
    EXPECT_LE(stored.mNumberActiveSidecars, int32_t{eFOHUnit_SidecarCount});
    EXPECT_GE(stored.mNumberActiveFaderBanks, 0);

    std::vector<DM_ClientRequest> toggles;
    for (int i = 0; i < 40; ++i)
        toggles.push_back(DM_ClientRequest::Set(Channel(0).mIsStereo.GetPropertyID(), i % 2 == 0));
    observer->Burst(toggles);
    EXPECT_TRUE(mMixcore.WaitForTrace("Channel 1 is not a stereo channel in use to make mono."));
    EXPECT_TRUE(SetThrough(*observer, 1, -160));
    EXPECT_EQ(mMixcore.CountTraces("made stereo on its own"), 0);
}

// A connection that never announces itself, or sends the first piece of its service word and
// nothing more, holds the GUI's pipe only for a bounded time: the data model drops it, and the GUI
// gets in.
TEST_F(DM_HostileClients, AnUnannouncedConnectionIsDroppedAndTheClientGetsIn)
{
    StartMixcore();
    uint32_t word = IPC_NamedPipe::kClientServiceWord;
    const std::string firstPiece =
        "frame F " + Kt::Hex(&word, sizeof word).substr(0, 4); // two of its four bytes
    int32_t level = -130;
    for (const char* sent : {"", firstPiece.c_str()})
    {
        SCOPED_TRACE(sent);
        Kt_Hostile hostile({"GUI"});
        ASSERT_EQ(hostile.Ask("silent"), "connected");
        if (*sent != '\0')
            hostile.Tell(sent);
        EXPECT_EQ(hostile.Ask("closed"), "closed");
        auto observer = Observe("GUI");
        EXPECT_TRUE(SetThrough(*observer, 0, --level));
    }
    EXPECT_TRUE(mMixcore.WaitForTrace("did not announce itself within"));
}

// Another local user cannot take the console's pipe names before the data model and the GUI do:
// they are files in this user's private folder.
TEST_F(DM_HostileClients, AnotherUserCannotTakeThePipeNamesFirst)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a process under a second user id needs root";
    Kt_Hostile squatter({"squat", "Kestro Pipe GUI->DM", "Kestro Pipe DM->GUI"});
    const std::string first = squatter.Line();
    if (!squatter.mChild.Running())
        GTEST_SKIP() << "this system would not let the squatter change to the user nobody";
    EXPECT_EQ(first, "refused Kestro Pipe GUI->DM");
    EXPECT_EQ(squatter.Line(), "refused Kestro Pipe DM->GUI");
    StartMixcore();
    auto observer = Observe("GUI");
    EXPECT_TRUE(SetThrough(*observer, 0, -120));
}

// Nor the names of its shared memory: those are files in this user's private folder, and the
// machine-wide names that another user can make first are not the console's.
TEST_F(DM_HostileClients, AnotherUserCannotTakeTheSharedMemoryNamesFirst)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a process under a second user id needs root";
    Plt_RuntimeFolder memory;
    ASSERT_TRUE(memory.Open(true));
    Kt_Hostile squatter({"squat-memory", cDataModelDataName, "Kestro Shared Memory - GUI Update"});
    std::vector<std::string> lines{squatter.Line()};
    if (!squatter.mChild.Running())
        GTEST_SKIP() << "this system would not let the squatter change to the user nobody";
    for (int i = 1; i < 8; ++i)
        lines.push_back(squatter.Line());
    // Where the console keeps them, then under the machine-wide name, for each block and mutex.
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string expected =
            i % 2 == 0 ? "refused " + memory.Path() + "/" : std::string("taken /dev/shm/kestro-");
        EXPECT_EQ(0u, lines[i].rfind(expected, 0)) << lines[i];
    }
    StartMixcore();
    auto observer = Observe("GUI");
    EXPECT_TRUE(SetThrough(*observer, 0, -120));
}

// A name of the console's that another user's file holds (an administrator's doing) keeps the data
// model from starting, and its run log says whose it is, not merely "Operation not permitted".
TEST(DM_HostileNames, ABlockThatBelongsToAnotherUserIsNamedInTheRunLog)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of a second user id needs root";
    Plt_RuntimeFolder memory;
    ASSERT_TRUE(memory.Open(true));
    const std::string file = Plt_NamedObjectPath(ePlt_ObjectKind_Block, cDataModelDataName);
    const int fd = open(file.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(0, fchown(fd, 65534, 65534));
    close(fd);
    KtMixcore::Process mixcore;
    mixcore.Launch();
    EXPECT_TRUE(mixcore.WaitForTrace(std::string("The shared memory '") + cDataModelDataName +
                                     "' cannot be made: '" + file +
                                     "' belongs to another user (user 65534)"));
    EXPECT_NE(0, mixcore.Wait());
    unlink(file.c_str());
}
} // namespace KtHostile
