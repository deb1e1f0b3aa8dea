// MIDI between a real Mixcore and outside peers on a JACK server of the test's own: the test plays
// the MIDI interface; jack_midi_dump shows what the console sends. A program change from the
// interface recalls its snapshot (a second client is told); the generator's quarter frames go out
// in order, a cycle two frames on from the one before, across a drop-frame minute too; and a
// quarter-frame sequence fed in sets the console's time code and rate.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MIDI/MTC_Generator.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/Plt_MIDI.h"
#include "Platform/Plt_ProcessLock.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Mixcore/MIDI/Kt_JackMIDI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using KtMixcore::kLineBound;

constexpr const char* kSnapshotsBlock = "Kestro Shared Memory - Snapshots";

DM_TimeCode TC(uint32_t inHours, uint32_t inMinutes, uint32_t inSeconds, uint32_t inFrames)
{
    return DM_TimeCode{inFrames | inSeconds << 8 | inMinutes << 16 | inHours << 24};
}

class MIDI_JackProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        mJack = std::make_unique<Kt::JackServer>();
        ASSERT_TRUE(mJack->IsUp()) << "jackd -d dummy did not start";
        mInterface = std::make_unique<Kt::JackInterface>();
        ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
        ASSERT_TRUE(Cmn_Preferences::Registry.Write("MIDI System", Cmn_String("JACK")));
        mStarted = true;
        ASSERT_TRUE(mMixcore.Start());
        ASSERT_TRUE(mMixcore.WaitForTrace("Using 'MIDISPORT Uno In' as MIDI input device."));
        ASSERT_TRUE(mMixcore.WaitForTrace("Using 'MIDISPORT Uno Out' as MIDI output device."));
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
        mGUI = std::make_unique<Kt::DMClientPeer>("GUI");
        ASSERT_TRUE(mGUI->IsReady());
        mGUI->ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    }
    void TearDown() override
    {
        mGUI.reset();
        if (!mStarted)
            return;
        EXPECT_EQ(0, mMixcore.Quit());
        if (HasFailure())
            mMixcore.PrintLines();
    }
    // The client's requests, and a marker whose echo says the event thread handled them.
    template <class T> void Set(const DM_Property<T>& inProperty, T inValue)
    {
        ASSERT_TRUE(mGUI->Send(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue)));
    }
    void Handled()
    {
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        const std::string marker = "marker " + std::to_string(++mMarker);
        ASSERT_TRUE(mGUI->Send(
            DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, marker.c_str())));
        mGUI->ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " '" + marker + "'");
    }
    void Command(int32_t inDomain, int32_t inCommand)
    {
        Set(mConsole->mCommanders[0], DM_Command{inDomain, inCommand, {0, 0, 0}});
    }

    std::unique_ptr<Kt::JackServer> mJack;
    std::unique_ptr<Kt::JackInterface> mInterface;
    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::DMClientPeer> mGUI;
    int32_t mMarker = 0;
    bool mStarted = false;
};

TEST_F(MIDI_JackProcess, AProgramChangeFromTheInterfaceRecallsItsSnapshot)
{
    {
        IPC_SharedMemory block(kSnapshotsBlock);
        ASSERT_TRUE(block.Open(false));
        Plt_ProcessLock lock;
        ASSERT_TRUE(lock.Open(std::string(kSnapshotsBlock) + " - Mutex"));
        lock.Lock();
        static_cast<DM_SnapshotList*>(block.GetUserDataPtr())->Resize(3);
        lock.Unlock();
    }
    Set(mConsole->mMIDIControlSwitch, true);
    Set(mConsole->mMIDIControlChannel, int32_t{3});
    Handled();

    // The client, a peer of the interface, is told of the recall.
    mInterface->Send({0xC3, 0x01});
    const std::string id = std::to_string(mConsole->mLastRecalledSnapshotNumber.GetPropertyID());
    mGUI->ReadUntilMatch(
        [&](const std::string& inLine)
        { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
        "no recall");
    EXPECT_EQ(2, mConsole->mLastRecalledSnapshotNumber.GetValue());
}

// The quarter frames that reach jack_midi_dump: "  <frame>: f1 <data> ..." lines.
std::vector<uint32_t> QuarterFramesOf(const std::vector<std::string>& inLines)
{
    std::vector<uint32_t> data;
    for (const std::string& line : inLines)
    {
        unsigned frame = 0, status = 0, byte = 0;
        if (std::sscanf(line.c_str(), " %u: %x %x", &frame, &status, &byte) == 3 && status == 0xF1)
            data.push_back(byte);
    }
    return data;
}

// The time codes of the whole cycles (pieces 0 to 7 in order) among the quarter frames, each with
// its piece 7 (which carries the rate). A cycle cut short by a change of state is left out.
std::vector<std::pair<uint32_t, uint32_t>> CyclesOf(const std::vector<uint32_t>& inData)
{
    std::vector<std::pair<uint32_t, uint32_t>> cycles;
    for (size_t first = 0; first + 8 <= inData.size(); ++first)
    {
        bool whole = true;
        uint32_t nibbles = 0;
        for (size_t i = 0; i < 8 && whole; ++i)
        {
            whole = inData[first + i] >> 4 == i;
            nibbles |= (inData[first + i] & 0xF) << (4 * i);
        }
        if (!whole)
            continue;
        cycles.emplace_back(nibbles & 0x1F3F3F1F, inData[first + 7]);
        first += 7;
    }
    return cycles;
}

TEST_F(MIDI_JackProcess, TheGeneratorsQuarterFramesReachAJackPeerInOrderAcrossADropFrameMinute)
{
    struct Run
    {
        const char* mName;
        int32_t mRate;
        DM_TimeCode mStart;
        DM_TimeCode mSecond; // what the second cycle carries
    };
    const Run runs[] = {
        {"25 fps", 1, TC(1, 0, 0, 0), TC(1, 0, 0, 2)},
        {"30 fps drop frame across a minute", 2, TC(0, 0, 59, 28), TC(0, 1, 0, 2)},
    };
    for (const Run& run : runs)
    {
        const std::string dumpName = Plt_MIDI::JackClientName("kt-dump");
        Kt::Child dump("/usr/bin/jack_midi_dump", {"-a", dumpName});
        // The console's output port, under whatever name the server gave its client.
        const auto connect = [&]
        {
            return Kt::ConnectMIDIOutput("Kestro MIDI Out", dumpName + ":input");
        };
        ASSERT_TRUE(Kt::WaitUntil(connect, kLineBound)) << run.mName;
        Set(mConsole->mMTCFrameRate, run.mRate);
        Set(mConsole->mMTCStartTime, run.mStart);
        Set(mConsole->mMTCMode, int32_t{2});
        Command(7, 1); // start
        Handled();
        const auto stepsOnFrom = [&](uint32_t inFrom, uint32_t inTo)
        {
            DM_TimeCode next{inFrom};
            for (int32_t steps = 1; steps <= 64; ++steps)
            {
                next.Offset(eTimeCodeField_Frames, 2, run.mRate);
                if (next.mValue == inTo)
                    return steps;
            }
            return 0;
        };
        // Generating begins stopped at the start time: read until three cycles have come after the
        // first that carries another time code, two of them in a row (the bound is on the whole
        // wait: a loaded server that loses pieces makes it longer).
        const auto running = [&](const std::vector<std::string>& inLines)
        {
            const auto cycles = CyclesOf(QuarterFramesOf(inLines));
            const auto moved = std::find_if(cycles.begin(), cycles.end(),
                                            [&](const auto& inCycle)
                                            { return inCycle.first != run.mStart.mValue; });
            if (moved == cycles.end() || cycles.end() - moved < 3)
                return false;
            for (auto cycle = moved; cycle + 1 != cycles.end(); ++cycle)
                if (stepsOnFrom(cycle->first, (cycle + 1)->first) == 1)
                    return true;
            return false;
        };
        std::vector<std::string> lines;
        std::string line;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBound);
        while (!running(lines) && std::chrono::steady_clock::now() < deadline &&
               dump.ReadLine(line, kLineBound))
            lines.push_back(line);
        Command(7, 0); // stop
        Set(mConsole->mMTCMode, int32_t{0});
        Handled();
        const std::vector<uint32_t> data = QuarterFramesOf(lines);
        // Stopped at the start time, then running from it: every later cycle is two frames on from
        // the one before. A loaded server may lose an event now and then (a cycle then misses a
        // piece and is left out), so a cycle may be 2k frames on, but never out of order and never
        // off the rate's frame arithmetic (the drop-frame run crosses the minute: 59;28, 00;02).
        const auto cycles = CyclesOf(data);
        const auto start =
            std::find_if(cycles.begin(), cycles.end(),
                         [&](const auto& inCycle) { return inCycle.first != run.mStart.mValue; });
        ASSERT_NE(start, cycles.end()) << run.mName << ": " << lines.size() << " lines";
        EXPECT_NE(0, stepsOnFrom(run.mStart.mValue, start->first)) << run.mName;
        size_t exact = 0;
        for (auto cycle = start; cycle + 1 != cycles.end(); ++cycle)
        {
            const int32_t steps = stepsOnFrom(cycle->first, (cycle + 1)->first);
            EXPECT_NE(0, steps) << run.mName << ": " << std::hex << cycle->first << " then "
                                << (cycle + 1)->first;
            exact += steps == 1 ? 1 : 0;
            // Piece 7 carries the rate.
            EXPECT_EQ(static_cast<uint32_t>(0x70 | run.mRate * 2), cycle->second) << run.mName;
        }
        EXPECT_GT(exact, 0u) << run.mName << ": no two cycles in a row";
        // The minute's first two frames are skipped at 30 fps drop frame.
        if (run.mRate == 2)
            EXPECT_EQ(1, stepsOnFrom(run.mStart.mValue, run.mSecond.mValue));
        // An interrupt is the dump's own way to end: it closes its client. Any other signal ends
        // it in the middle of the graph, which the server then waits for (see Kt::JackServer).
        dump.Kill(SIGINT);
        dump.Wait();
    }
}

TEST_F(MIDI_JackProcess, AFedQuarterFrameSequenceSetsTheConsolesTimeCodeAndRate)
{
    Set(mConsole->mMTCMode, int32_t{1});
    Set(mConsole->mMTCFrameRate, int32_t{3});
    Handled();
    // The eight pieces go in one event, so that they reach the console together: the reader
    // starts again when pieces come more than 40 ms apart, as they may when separate sends fall
    // into JACK cycles that a loaded machine runs far apart.
    std::vector<unsigned char> sequence;
    for (int32_t piece = 0; piece < 8; ++piece)
    {
        const uint32_t word = MTC_Generator::MakeQuarterFrame(TC(1, 2, 3, 4), piece, 1);
        sequence.insert(sequence.end(), {0xF1, static_cast<unsigned char>(word >> 8)});
    }
    mInterface->Send(sequence);
    // Two frames on: the sequence ended two frames after the time it carries. Without it the rate
    // cannot come either, and a second whole wait would carry the test past ctest's bound: killed,
    // its server would keep its entry in the machine's registry of servers, which holds few.
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return mConsole->GetCurrentTimeCode() == TC(1, 2, 3, 6); }, kLineBound))
        << std::hex << mConsole->GetCurrentTimeCode().mValue;
    EXPECT_TRUE(Kt::WaitUntil([&] { return mConsole->mMTCFrameRate.GetValue() == 1; }, kLineBound));
    EXPECT_TRUE(DM_MTCRateDetected(*mConsole).GetValue());
}

// Clients of one name on two servers at once take each other's socket: every JACK client of the
// console and of these tests carries the name of a server other than the default one, whole, even
// where the name must be cut to fit.
TEST(MIDI_JackClientName, CarriesTheNameOfAServerOtherThanTheDefault)
{
    const std::string longBase(80, 'x');
    const auto limit = static_cast<size_t>(jack_client_name_size() - 1);
    const struct
    {
        const char* mServer;
        std::string mBase;
        std::string mExpected;
    } cases[] = {
        {nullptr, "Kestro MIDI In", "Kestro MIDI In"},
        {"", "Kestro MIDI In", "Kestro MIDI In"},
        {"default", "Kestro MIDI In", "Kestro MIDI In"},
        {"kt-12-0", "Kestro MIDI In", "Kestro MIDI In kt-12-0"},
        {"kt-12-0", longBase, longBase.substr(0, limit - 8) + " kt-12-0"},
    };
    for (const auto& test : cases)
    {
        Kt::ScopedEnv server("JACK_DEFAULT_SERVER", test.mServer);
        EXPECT_EQ(test.mExpected, Plt_MIDI::JackClientName(test.mBase))
            << (test.mServer ? test.mServer : "(unset)");
    }
}
} // namespace
