// The Inputs page over a console of 48 channels, channel 1 its target with its EQ graph shown: a
// full repaint of the page (every pane drawn into the off-screen image, copied to the window and
// presented), and a move of the target's fader (its level changed in the data model, the page's
// hook, and the repaint of what the hook invalidates: the page's fader, its level entry, the
// strip's fader in the overview), each beside a bare copy of the page's frame of bytes. Each
// figure and the copy run in alternating blocks (KtBench::Interleave); the goal is a fader move
// under 1 ms.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr Plt_Rect cPageFrame = {0, 48, 1024, 723};

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

class InputsPageBench
{
public:
    InputsPageBench() : mSystem(mDisplay), mConsole(DM_ServerConsole::CreateInBlock(mBlock))
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(configuration.mNumChannels);
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < 48; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        layout.mCount = 48;
        mConsole->mInputStripLayout.SetValue(layout);
        DM_MicLineInputStrip& channel = Channel();
        channel.mEQBands[0].mGain.SetValue(60);
        channel.mEQBands[1].mGain.SetValue(-45);
        channel.mHPF.mIsIn.SetValue(true);
        mConsole->mLastInputTarget.SetValue(channel.GetStripType());

        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Inputs", kWS_Popup | kWS_Visible, 0, cPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        mPage.OnInputTargetChanged(DM_StripType(), channel.GetStripType());
        mPage.Plt_Window::Invalidate();
        Pump();
        mFrom.assign(static_cast<size_t>(cPageFrame.Width()) * cPageFrame.Height(), 0x12345678);
        mTo.resize(mFrom.size());
    }
    ~InputsPageBench()
    {
        mPage.Destroy();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    InputsPageBench(const InputsPageBench&) = delete;
    InputsPageBench& operator=(const InputsPageBench&) = delete;

    void FullRepaint()
    {
        mPage.Plt_Window::Invalidate();
        Pump();
    }
    // The fader between two levels a step apart, as a drag moves it.
    void FaderMove()
    {
        DM_MicLineInputStrip& channel = Channel();
        mUp = !mUp;
        channel.mFader.SetValue(mUp ? -95 : -100);
        mPage.OnStripLevelChanged(channel.GetStripType(), 0);
        Pump();
    }
    // The number of the screen's pixels a fader move changes: none would be a move that draws
    // nothing, and a figure of nothing.
    size_t PixelsAFaderMoveChanges()
    {
        const Plt_Bitmap& screen = mDisplay.Screen();
        const std::vector<Plt_Pixel> before(screen.Pixels(),
                                            screen.Pixels() + screen.Width() * screen.Height());
        FaderMove();
        size_t changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += before[i] != screen.Pixels()[i] ? 1 : 0;
        return changed;
    }
    void FrameCopy()
    {
        std::memcpy(mTo.data(), mFrom.data(), mFrom.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(mTo.data());
    }
    size_t FrameBytes() const { return mFrom.size() * sizeof(uint32_t); }

private:
    DM_MicLineInputStrip& Channel() { return mConsole->mStrips.mMicLineStrips[0]; }

    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    GUIPage_Inputs mPage;
    std::vector<uint32_t> mFrom, mTo;
    bool mUp = false;
};

template <class Operation>
void BesideFrameCopy(benchmark::State& ioState, Operation inOperation, int inBlock)
{
    KtBench::Pin(false);
    InputsPageBench bench;
    KtBench::Interleave(
        ioState, inBlock,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                inOperation(bench);
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                bench.FrameCopy();
            return true;
        });
    ioState.counters["frame_bytes"] = static_cast<double>(bench.FrameBytes());
}

void BM_InputsPageFullRepaintBesideFrameCopy(benchmark::State& ioState)
{
    BesideFrameCopy(
        ioState, [](InputsPageBench& ioBench) { ioBench.FullRepaint(); }, 5);
}
BENCHMARK(BM_InputsPageFullRepaintBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(60));

void BM_InputsPageFaderMoveBesideFrameCopy(benchmark::State& ioState)
{
    size_t changed = 0;
    BesideFrameCopy(
        ioState,
        [&changed](InputsPageBench& ioBench)
        {
            if (changed == 0)
                changed = ioBench.PixelsAFaderMoveChanges();
            else
                ioBench.FaderMove();
        },
        20);
    if (changed == 0)
        ioState.SkipWithError("a fader move changed nothing on the screen");
    ioState.counters["pixels_changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_InputsPageFaderMoveBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
