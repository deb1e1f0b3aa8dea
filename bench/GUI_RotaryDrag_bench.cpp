// A knob dragged across its range in the GUI against the data model as its program, end to end:
// the GUI's application runs in this process on a screen in memory, in sync with a Mixcore
// started for the run; one drag is a press on a knob bound to channel 1's EQ high gain, 60 moves
// of one pixel up (one strip request each) and the release, through the window system's input,
// timed until the notification of the top value has reached the knob. Beside it in alternating
// blocks, the same 60 requests sent straight through the GUI's request writer, without window
// system and knob, timed until the same notification arrived. The goal is a ratio of at most 1.3.
#include "GUI/App/GUIApp.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"
#include "tests/GUI/Kt_ServeUntil.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{
constexpr auto cSettleTime = std::chrono::seconds(10);
constexpr Plt_Point cKnobAt{300, 200};
constexpr int32_t cPageTop = 48;
constexpr int32_t cControlNumber = 4;
constexpr int32_t cSteps = 60;
constexpr double cFullTravel = 4294967294.0;

// The strip page's hook: a notification of the control updates its knob; the value is kept.
class KnobHook : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit KnobHook(GUI_RotaryPane* inKnob) : mKnob(inKnob) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        mNotified = *inValue;
        mKnob->Update(false);
    }
    int32_t mNotified = 0;

private:
    GUI_RotaryPane* mKnob;
};

class Console
{
public:
    bool Start(const std::string& inBin)
    {
        // Mixcore runs on the peers' CPUs, this process on the measuring one.
        KtBench::Pin(true);
        const bool spawned = mMixcore.Spawn({inBin + "Mixcore", "reset"});
        KtBench::Pin(false);
        if (!spawned)
            return false;
        auto display = std::make_unique<Plt_HeadlessDisplay>();
        mDisplay = display.get();
        theApp.UseDisplay(std::move(display));
        if (theApp.InitInstance(false) != eGUI_StartResult_Running)
            return false;
        mChannel = &theApp.GetConsole()->mStrips.mMicLineStrips[0];
        mControl = DM_GetStripIntControl(*mChannel, cControlNumber);
        CGUIPage* page = theApp.GetActivePage();
        if (mControl == nullptr || page == nullptr)
            return false;
        mKnob = new GUI_RotaryPane(page, page->GetRootPane(), cKnobAt, -517, 16, &mBinding, false);
        mBinding.SetStrip(mKnob, mChannel);
        mHook = new KnobHook(mKnob);
        mControl->AddValueChangedBehavior(mHook);
        return true;
    }
    void Stop()
    {
        theApp.Teardown();
        // Mixcore's own orderly exit leaves no blocks behind.
        mMixcore.RequestExit(0);
        if (mMixcore.WaitGone(10000) != 0)
            mMixcore.Kill();
    }

    // Untimed: the control at the bottom, in the data model and in the GUI.
    bool AtBottom()
    {
        mControl->RequestValue(mControl->mMinimum);
        return ServeUntil([this] { return mHook->mNotified == mControl->mMinimum; });
    }
    double TimeKnobDrag()
    {
        if (!AtBottom())
            return -1;
        const auto start = std::chrono::steady_clock::now();
        const int32_t x = cKnobAt.x + mKnob->GetWidth() / 2;
        const int32_t y = cPageTop + cKnobAt.y + mKnob->GetHeight() / 2;
        Inject(Plt_RawInput::eKind_Motion, x, y);
        Inject(Plt_RawInput::eKind_ButtonDown, x, y);
        for (int32_t up = 1; up <= cSteps; ++up)
            Inject(Plt_RawInput::eKind_Motion, x, y - up);
        Inject(Plt_RawInput::eKind_ButtonUp, x, y - cSteps);
        return Settled(start);
    }
    double TimeBareRequests()
    {
        if (!AtBottom())
            return -1;
        const auto start = std::chrono::steady_clock::now();
        DM_SharedConsole* console = theApp.GetConsole();
        for (int32_t up = 1; up <= cSteps; ++up)
        {
            const auto delta = static_cast<int64_t>(cFullTravel / cSteps * up);
            const int32_t position = DM_SaturatingAdd(-2147483647 - 1, delta);
            console->RequestStripControlRelative(mChannel, mControl, cControlNumber,
                                                 mControl->ExtIntToValue(position));
        }
        return Settled(start);
    }

private:
    double Settled(std::chrono::steady_clock::time_point inStart)
    {
        if (!ServeUntil([this] { return mHook->mNotified == mControl->mMaximum; }))
            return -1;
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - inStart;
        return spent.count();
    }
    template <class Condition> bool ServeUntil(Condition inCondition)
    {
        return KtGUI::ServeUntil(inCondition, cSettleTime, 1);
    }
    void Inject(Plt_RawInput::EKind inKind, int32_t inX, int32_t inY)
    {
        mDisplay->Inject(Plt_RawInput::Pointer(inKind, inX, inY));
    }

    Plt_Process mMixcore;
    Plt_HeadlessDisplay* mDisplay = nullptr;
    DM_Strip* mChannel = nullptr;
    DM_Control* mControl = nullptr;
    GUI_PlainStripRotaryControlInterface mBinding{cControlNumber};
    GUI_RotaryPane* mKnob = nullptr;
    KnobHook* mHook = nullptr;
};

Console* gConsole = nullptr;

void BM_KnobDragBesideBareRequests(benchmark::State& ioState)
{
    KtBench::InterleaveTimed(
        ioState, [] { return gConsole->TimeKnobDrag(); },
        [] { return gConsole->TimeBareRequests(); });
}
BENCHMARK(BM_KnobDragBesideBareRequests)->UseRealTime()->Iterations(KtBench::Runs(40));
} // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/kestro-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("KESTRO_HOME", home, 1);
    KtBench::OwnNamespace ownNamespace;
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    const std::string bin = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    // The GUI program's pack, not one named after this program.
    gBitmapMap.SetPackPath((bin + "GUIRes.pack").c_str());
    Console console;
    int code = 1;
    if (console.Start(bin))
    {
        gConsole = &console;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        code = 0;
    }
    console.Stop();
    fs::remove_all(home);
    return code;
}
