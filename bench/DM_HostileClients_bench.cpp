// The data model's 20 ms tick under clients that do not behave: a real Mixcore, the hostile
// client of the tests (kt_hostile_client) and this program as a well-behaved GUI client that
// watches the tick. The tick turns the console's blink phases every 200 ms and the GUI is told of
// each turn, so the gaps between those notifications show the tick: a tick that comes d late makes
// a gap of 200 ms + d, and the worst gap less 200 ms is the worst tick gap that it shows (20 ms for
// a tick that keeps its period). Each iteration watches 25 turns (about five seconds) while the
// attack goes on, then 25 with the attack stopped: the idle console under the same load (when the
// tests run it briefly: two turns each, and the stall lasts until the port is off). Reported
// over all iterations (ms): the worst, the 95th percentile and the median gap, and the worst tick
// gap, each beside its idle figure (on a loaded machine the worst gaps of both are the machine's).
//   Flood: 16-channel fader moves written without pause on the control surface's pipe.
//   SteadyStream: a fader change every half millisecond for eight seconds, while the auto-saver
//     saves; UnreadReplies: the same from a client whose reply pipe is served and never read.
//   BankingRecord: a banking record of two billion sidecars every 10 ms.
//   SlowClient: a client that never reads its reply pipe, dropped and back again and again.
//   NeverServesReply: clients that announce themselves on three pipes again and again and never
//     serve their reply pipes.
//   HalfMessage: a client that sends the first piece of a message and never the rest.
//   KilledMidMessage: a client killed right after the first piece of a message, again and again.
//   EndlessScript: a command script that never ends, started and stopped by script commands.
//   MasterDSPStall (on simulated cards): the master DSP stops taking its FIFO for 12 s, long enough
//     for the failure to turn its host port off, and goes on again; the second figures (after_)
//     are the 25 turns that follow, while the port comes back.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Client/DM_ClientConnection.h"
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "bench/Kt_EngineCards.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_Waker.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kLineBound = 60000;
constexpr uint32_t kBound = 30000;
constexpr double kBlinkStepMs = 200;
constexpr size_t kStallTurns = 60; // 12 s
// What the meter thread reports once the stall has turned the master DSP's port off.
constexpr const char* kPortOff =
    "Meter thread caught a host port exception 'GotTimeout' on node 0.";
// The auto-saver's save comes due three seconds after the first change: a stream watched this
// long has the save within it.
constexpr size_t kSaveTurns = 20;

// The turns watched in each phase: fewer when the tests run the benchmark only to see it work.
size_t TurnsWatched()
{
    return KtBench::Brief() ? 2 : 25;
}

std::string HexOf(const DM_ClientRequest& inRequest)
{
    std::string hex;
    char pair[3];
    for (int32_t i = 0; i < inRequest.Size(); ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(inRequest.Data()[i]));
        hex += pair;
    }
    return hex;
}

// The GUI's reply pipe, stamping every notification of the blink phases.
class Kt_BlinkWatch : public DM_ValueChangedReader
{
public:
    Kt_BlinkWatch(DM_UpdateBits* inBits, uint32_t inFast, uint32_t inSlow)
        : DM_ValueChangedReader(inBits), mFast(inFast), mSlow(inSlow)
    {
    }
    // The gaps (ms) between the next inCount turns; empty when they did not come in time.
    std::vector<double> Gaps(size_t inCount)
    {
        std::unique_lock lock(mLock);
        const size_t from = mTurns.size();
        if (!mTurned.wait_for(lock, std::chrono::milliseconds(kLineBound),
                              [&] { return mTurns.size() >= from + inCount + 1; }))
            return {};
        return GapsBetween(from, from + inCount + 1);
    }
    // The turns so far, to take the gaps since then with GapsSince.
    size_t Mark()
    {
        std::lock_guard lock(mLock);
        return mTurns.size();
    }
    std::vector<double> GapsSince(size_t inMark)
    {
        std::lock_guard lock(mLock);
        return GapsBetween(inMark, mTurns.size());
    }

protected:
    void OnNotification(const DM_Notification& inNotification) override
    {
        if (inNotification.mKind == eDM_Notification_Plain)
            ClearPending(inNotification.mPropertyID);
        if (inNotification.mPropertyID != mFast && inNotification.mPropertyID != mSlow)
            return;
        std::lock_guard lock(mLock);
        mTurns.push_back(Clock::now());
        mTurned.notify_all();
    }

private:
    // The gaps between the turns [inFrom, inTo) (under the lock).
    std::vector<double> GapsBetween(size_t inFrom, size_t inTo) const
    {
        std::vector<double> gaps;
        for (size_t i = inFrom + 1; i < inTo; ++i)
            gaps.push_back(
                std::chrono::duration<double, std::milli>(mTurns[i] - mTurns[i - 1]).count());
        return gaps;
    }

    uint32_t mFast;
    uint32_t mSlow;
    std::mutex mLock;
    std::condition_variable mTurned;
    std::vector<Clock::time_point> mTurns;
};

// A Mixcore serving, with this program connected to it as its GUI.
class Kt_Console
{
public:
    // inOnCards: the program lies beside the simulated cards' library.
    bool Start(const std::string& inProgram, bool inOnCards = false)
    {
        mMixcore =
            std::make_unique<Kt::Child>(inProgram, std::vector<std::string>{"reset"}, "/dev/null");
        // The tests' lines: they keep them current with the program's trace.
        const char* firstTick = inOnCards ? KtMixcore::kStageOpened : KtMixcore::kFirstTickDone;
        std::string line;
        do
            if (!mMixcore->ReadLine(line, kLineBound))
                return false;
        while (line.find(firstTick) == std::string::npos);
        mReading = std::thread(
            [this]
            {
                std::string rest;
                while (mMixcore->ReadLine(rest, kLineBound * 10))
                {
                    std::lock_guard lock(mLineLock);
                    if (!mAwaited.empty() && rest.find(mAwaited) != std::string::npos)
                    {
                        mAwaited.clear();
                        mLineCame.notify_all();
                    }
                }
            });
        const void* image = DM_OpenConsoleImage(mBlock);
        if (image == nullptr)
            return false;
        mConsole = std::make_unique<DM_SharedConsole>(image);
        if (!mConnection.OpenUpdateBlock())
            return false;
        mWatch = std::make_unique<Kt_BlinkWatch>(mConnection.GetUpdateBits(),
                                                 mConsole->mBlinkPhases[0].GetPropertyID(),
                                                 mConsole->mBlinkPhases[1].GetPropertyID());
        mConnection.ServeReplies(*mWatch);
        mManager.RegisterHandler(&mWaker);
        mManager.RegisterHandler(mWatch.get());
        mManager.StartEventThread(Cmn_ThreadPriority());
        return mConnection.ConnectRequests(kBound);
    }
    ~Kt_Console()
    {
        mManager.StopEventThread();
        mWaker.Wake();
        mManager.WaitForEventThread(kBound);
        if (mWatch)
            mManager.UnregisterHandler(mWatch.get());
        mWatch.reset();
        if (mMixcore)
        {
            IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
            mMixcore->Wait();
            mReading.join();
        }
    }
    DM_Strip& Channel(int32_t inIndex) { return mConsole->mStrips.mMicLineStrips[inIndex]; }
    DM_SharedConsole& Console() { return *mConsole; }
    void Send(const DM_ClientRequest& inRequest) { mConnection.Send(inRequest); }
    Kt_BlinkWatch& Watch() { return *mWatch; }
    // The program's next line that holds the text is awaited from now on.
    void Await(const std::string& inText)
    {
        std::lock_guard lock(mLineLock);
        mAwaited = inText;
    }
    // False when the awaited line did not come within the bound.
    bool WaitForAwaited()
    {
        std::unique_lock lock(mLineLock);
        return mLineCame.wait_for(lock, std::chrono::milliseconds(kLineBound),
                                  [&] { return mAwaited.empty(); });
    }

private:
    std::unique_ptr<Kt::Child> mMixcore;
    std::thread mReading;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    DM_ClientConnection mConnection{eDM_Client_GUI};
    Cmn_EventManager mManager;
    Kt::Kt_Waker mWaker;
    std::unique_ptr<Kt_BlinkWatch> mWatch;
    std::mutex mLineLock;
    std::condition_variable mLineCame;
    std::string mAwaited;
};

// The hostile client, one line of report per command.
class Kt_Hostile
{
public:
    explicit Kt_Hostile(const std::string& inClient) : mChild("kt_hostile_client", {inClient}) {}
    std::string Ask(const std::string& inCommand)
    {
        mChild.Write(inCommand + "\n");
        std::string line;
        mChild.ReadLine(line, kLineBound);
        return line;
    }
    void Tell(const std::string& inCommand) { mChild.Write(inCommand + "\n"); }
    Kt::Child mChild;
};

// An attack, started and stopped in turn with the watch, which watches mTurns turns under it.
struct Attack
{
    std::function<void()> mStart;
    std::function<void()> mStop;
    size_t mTurns = TurnsWatched();
};

void Report(benchmark::State& ioState, const char* inPrefix, std::vector<double> inGaps)
{
    if (inGaps.empty())
        return;
    std::sort(inGaps.begin(), inGaps.end());
    const std::string prefix = inPrefix;
    ioState.counters[prefix + "worst_gap_ms"] = inGaps.back();
    ioState.counters[prefix + "median_gap_ms"] = inGaps[inGaps.size() / 2];
    ioState.counters[prefix + "p95_gap_ms"] = inGaps[inGaps.size() * 95 / 100];
    ioState.counters[prefix + "worst_tick_gap_ms"] = std::max(0.0, inGaps.back() - kBlinkStepMs);
}

void Watch(benchmark::State& ioState, const std::function<Attack(Kt_Console&)>& inAttack,
           const std::string& inProgram = "Mixcore")
{
    Kt_Console console;
    if (!console.Start(inProgram))
    {
        ioState.SkipWithError("the console did not start");
        return;
    }
    const Attack attack = inAttack(console);
    std::vector<double> attacked, idle;
    auto watch = [&](std::vector<double>& outGaps, size_t inTurns)
    {
        const std::vector<double> gaps = console.Watch().Gaps(inTurns);
        outGaps.insert(outGaps.end(), gaps.begin(), gaps.end());
        return !gaps.empty();
    };
    for (auto _ : ioState)
    {
        attack.mStart();
        const bool blinked = watch(attacked, attack.mTurns);
        attack.mStop();
        if (!blinked || !watch(idle, TurnsWatched()))
        {
            ioState.SkipWithError("the blink stopped");
            break;
        }
    }
    Report(ioState, "", attacked);
    Report(ioState, "idle_", idle);
}

void BM_Flood(benchmark::State& ioState)
{
    Kt_Hostile hostile("CS");
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              for (int32_t channel = 0; channel < 16; ++channel)
                  ioConsole.Send(DM_ClientRequest::Set(
                      ioConsole.Channel(channel).mIsSelected.GetPropertyID(), true));
              auto move = [&](int32_t inLevel)
              {
                  const DM_StripControlRequest body{1, 0, DM_StripType(eStripType_Input_MicLine, 0),
                                                    0, inLevel};
                  return HexOf(DM_ClientRequest::StripControl(
                      eClientRequestKind_SetStripControlAbsolute,
                      ioConsole.Channel(0).mFader.GetPropertyID(), body));
              };
              const std::string command = "flood " + move(-100) + " " + move(-200);
              return Attack{[&, command] { hostile.Ask(command); },
                            [&]
                            {
                                hostile.Ask("stop");
                            }};
          });
}

// A change every half millisecond on the control surface's pipe, for eight seconds: the console
// changes all the time, and the auto-saver's save comes due three seconds in (a brief run watches
// the stream until then too). With inUnreadReplies the client serves its reply pipe and never
// reads it: there the pipe that fills is what is watched, however briefly.
void SteadyStream(benchmark::State& ioState, bool inUnreadReplies)
{
    Kt_Hostile hostile("CS");
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              const uint32_t fader = ioConsole.Channel(7).mFader.GetPropertyID();
              const std::string command = "steady 500 16000 " +
                                          HexOf(DM_ClientRequest::Set(fader, int32_t(-100))) + " " +
                                          HexOf(DM_ClientRequest::Set(fader, int32_t(-200)));
              if (inUnreadReplies)
                  hostile.Ask("listen 4096");
              return Attack{[&, command] { hostile.Ask(command); }, [&] { hostile.Ask("stop"); },
                            inUnreadReplies ? TurnsWatched()
                                            : std::max(TurnsWatched(), kSaveTurns)};
          });
}

void BM_SteadyStream(benchmark::State& ioState)
{
    SteadyStream(ioState, false);
}

void BM_SteadyStreamUnreadReplies(benchmark::State& ioState)
{
    SteadyStream(ioState, true);
}

// A banking record whose sidecar count is two billion, sent every 10 ms with the count moving by
// one, so that each request is a change: valid bytes whose counts are out of range.
void BM_BankingRecord(benchmark::State& ioState)
{
    std::atomic<bool> stop{false};
    std::thread sender;
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              return Attack{
                  [&]
                  {
                      stop = false;
                      sender = std::thread(
                          [&]
                          {
                              DM_SharedConsole& console = ioConsole.Console();
                              DM_FaderBankingInfo banking =
                                  console.GetImageValue(console.mNumberFadersInBank);
                              for (int32_t i = 0; !stop; ++i)
                              {
                                  banking.mNumberActiveSidecars = 2147483647 - i % 2;
                                  ioConsole.Send(DM_ClientRequest::Set(
                                      console.mNumberFadersInBank.GetPropertyID(), banking));
                                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                              }
                          });
                  },
                  [&]
                  {
                      stop = true;
                      sender.join();
                  }};
          });
}

void BM_SlowClient(benchmark::State& ioState)
{
    Kt_Hostile hostile("QAT");
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              const std::string text(1000, 't');
              const std::string command =
                  "slow 4096 " +
                  HexOf(DM_ClientRequest::Text(ioConsole.Console().mMessengers[0].GetPropertyID(),
                                               uint8_t(kClientMask_AutoTest), text.c_str()));
              return Attack{[&, command] { hostile.Tell(command); },
                            [&]
                            {
                                hostile.Ask("stop");
                            }};
          });
}

void BM_NeverServesReply(benchmark::State& ioState)
{
    Kt_Hostile hostile("QAT");
    Watch(ioState,
          [&](Kt_Console&)
          {
              return Attack{[&] { hostile.Tell("reannounce CS QLnk QAT"); },
                            [&]
                            {
                                hostile.Ask("stop");
                            }};
          });
}

// The first five bytes of a fader request.
std::string FirstPiece(Kt_Console& inConsole)
{
    return HexOf(DM_ClientRequest::Set(inConsole.Channel(1).mFader.GetPropertyID(), int32_t(-1)))
        .substr(0, 10);
}

void BM_HalfMessage(benchmark::State& ioState)
{
    Kt_Hostile hostile("CS");
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              const std::string piece = "frame F " + FirstPiece(ioConsole);
              return Attack{[&, piece]
                            {
                                hostile.Ask("raw");
                                hostile.Tell(piece);
                            },
                            [&]
                            {
                                hostile.Ask("drop");
                            }};
          });
}

void BM_KilledMidMessage(benchmark::State& ioState)
{
    std::atomic<bool> stop{false};
    std::thread killer;
    Watch(ioState,
          [&](Kt_Console& ioConsole)
          {
              const std::string piece = "frame F " + FirstPiece(ioConsole);
              return Attack{[&, piece]
                            {
                                stop = false;
                                killer = std::thread(
                                    [&, piece]
                                    {
                                        while (!stop)
                                        {
                                            Kt_Hostile hostile("CS");
                                            hostile.Ask("raw");
                                            hostile.Tell(piece);
                                            hostile.mChild.Kill(SIGKILL);
                                            hostile.mChild.Wait();
                                        }
                                    });
                            },
                            [&]
                            {
                                stop = true;
                                killer.join();
                            }};
          });
}

void BM_MasterDSPStall(benchmark::State& ioState)
{
    const std::string program = KtBench::PrepareEngineCards();
    Kt_Console console;
    if (program.empty() || !console.Start(program, true))
    {
        ioState.SkipWithError("the console did not start on the cards");
        return;
    }
    const auto stall = [](const char* inOnOff)
    {
        Kt::Child inject("kestro-dspsim", {"inject", "--node", "0", "stall", inOnOff});
        return inject.Wait() == 0;
    };
    // Briefly: the stall lasts until the port is off, which is what the stall is for.
    auto watchStall = [&]
    {
        if (!KtBench::Brief())
            return console.Watch().Gaps(kStallTurns);
        // The turn after the report shows the tick going on with the port off.
        const size_t mark = console.Watch().Mark();
        if (!console.WaitForAwaited() || console.Watch().Gaps(1).empty())
            return std::vector<double>{};
        return console.Watch().GapsSince(mark);
    };
    std::vector<double> stalled, after;
    for (auto _ : ioState)
    {
        console.Await(kPortOff);
        const bool stalledOn = stall("on");
        const std::vector<double> during = watchStall();
        const bool stalledOff = stall("off");
        const std::vector<double> then = console.Watch().Gaps(TurnsWatched());
        if (!stalledOn || !stalledOff || during.empty() || then.empty())
        {
            ioState.SkipWithError("the stall was not made, or the blink stopped");
            break;
        }
        stalled.insert(stalled.end(), during.begin(), during.end());
        after.insert(after.end(), then.begin(), then.end());
    }
    Report(ioState, "", stalled);
    Report(ioState, "after_", after);
    Kt::Child("kestro-dspsim", {"remove"}).Wait();
}

// A command script that never ends, loaded and started by the GUI's script commands and stopped
// by the stop command: its lines run in the engine's slices on the event thread, beside the tick.
void BM_EndlessScript(benchmark::State& ioState)
{
    // The program runs from a folder of the home, whose script folder holds the script.
    KtMixcore::WriteScript("KtLoop.txt", "Repeat\nUntil 0\n");
    Watch(
        ioState,
        [&](Kt_Console& ioConsole)
        {
            const uint32_t commander = ioConsole.Console().mCommanders[0].GetPropertyID();
            auto script = [&ioConsole, commander](int32_t inCommand, const char* inText)
            {
                ioConsole.Send(DM_ClientRequest::Text(
                    commander, kClientMask_DataModel,
                    DM_Commander::ConvertToString(DM_Command{9, inCommand, {0, 0, 0}},
                                                  Cmn_String(inText))
                        .c_str()));
            };
            return Attack{[script]
                          {
                              script(0, "KtLoop.txt");
                              script(6, "");
                          },
                          [script]
                          {
                              script(10, "");
                          }};
        },
        KtMixcore::ProgramInHome());
}
} // namespace

BENCHMARK(BM_Flood)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyStream)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyStreamUnreadReplies)
    ->Iterations(KtBench::Runs(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankingRecord)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlowClient)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeverServesReply)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalfMessage)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KilledMidMessage)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndlessScript)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterDSPStall)->Iterations(KtBench::Runs(3))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A console home and a namespace of its own: never the user's console, nor another bench's.
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
    setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1);
    Cmn_Log::TraceInTerminal = false;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Kt::RemoveNamespaceObjects();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
