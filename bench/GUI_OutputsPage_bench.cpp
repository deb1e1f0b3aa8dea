// The Outputs page over a console of 48 channels: a full repaint of the page with aux 2 its target
// (every pane drawn into the off-screen image, copied to the window and presented); a move of the
// aux's fader (its level changed in the data model, the page's hook, and the repaint of what the
// hook invalidates: the page's fader, its level entry, the aux's fader in the overview); and with
// matrix 1 its target, a change of one send's level (its knob and its entry). Each beside a bare
// copy of the page's frame of bytes, in alternating blocks (KtBench::Interleave); the goal is a
// value change under 1 ms.
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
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

class OutputsPageBench
{
public:
    OutputsPageBench() : mSystem(mDisplay), mConsole(DM_ServerConsole::CreateInBlock(mBlock))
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
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Outputs", kWS_Popup | kWS_Visible, 0, cPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        Retarget(Aux().GetStripType());
        mFrom.assign(static_cast<size_t>(cPageFrame.Width()) * cPageFrame.Height(), 0x12345678);
        mTo.resize(mFrom.size());
    }
    ~OutputsPageBench()
    {
        mPage.Destroy();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    OutputsPageBench(const OutputsPageBench&) = delete;
    OutputsPageBench& operator=(const OutputsPageBench&) = delete;

    void FullRepaint()
    {
        mPage.Plt_Window::Invalidate();
        Pump();
    }
    void Retarget(DM_StripType inTarget)
    {
        const DM_StripType previous = mConsole->mLastOutputTarget.GetValue();
        mConsole->mLastOutputTarget.SetValue(inTarget);
        mPage.OnOutputTargetChanged(previous, inTarget);
        mPage.Plt_Window::Invalidate();
        Pump();
    }
    // The aux's fader between two levels a step apart, as a drag moves it.
    void FaderMove()
    {
        mUp = !mUp;
        Aux().mFader.SetValue(mUp ? -95 : -100);
        mPage.OnStripLevelChanged(Aux().GetStripType(), eExtIntControlType_Fader);
        Pump();
    }
    // A matrix send's level between two values a step apart.
    void SendLevelChange()
    {
        mUp = !mUp;
        Matrix().mSends[1].mLevel.SetValue(mUp ? -95 : -100);
        mPage.OnStripLevelChanged(Matrix().GetStripType(), eExtIntControlType_FirstMatrixLevel + 1);
        Pump();
    }
    // The number of the screen's pixels a change makes: none would be a change that draws
    // nothing, and a figure of nothing.
    template <class Change> size_t PixelsChangedBy(Change inChange)
    {
        const Plt_Bitmap& screen = mDisplay.Screen();
        const std::vector<Plt_Pixel> before(screen.Pixels(),
                                            screen.Pixels() + screen.Width() * screen.Height());
        inChange();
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
public:
    DM_AuxMasterStrip& Aux() { return mConsole->mStrips.mAuxStrips[1]; }
    DM_MatrixMasterStrip& Matrix() { return mConsole->mStrips.mMatrixStrips[0]; }

private:
    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    GUIPage_Outputs mPage;
    std::vector<uint32_t> mFrom, mTo;
    bool mUp = false;
};

template <class Operation>
void BesideFrameCopy(benchmark::State& ioState, Operation inOperation, int inBlock)
{
    KtBench::Pin(false);
    OutputsPageBench bench;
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

void BM_OutputsPageFullRepaintBesideFrameCopy(benchmark::State& ioState)
{
    BesideFrameCopy(
        ioState, [](OutputsPageBench& ioBench) { ioBench.FullRepaint(); }, 5);
}
BENCHMARK(BM_OutputsPageFullRepaintBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(60));

// One value change and its repaint, counted once for the pixels it changes.
template <class Change> void ValueChange(benchmark::State& ioState, Change inChange, bool inMatrix)
{
    size_t changed = 0;
    BesideFrameCopy(
        ioState,
        [&](OutputsPageBench& ioBench)
        {
            if (changed == 0)
            {
                if (inMatrix)
                    ioBench.Retarget(ioBench.Matrix().GetStripType());
                changed = ioBench.PixelsChangedBy([&] { inChange(ioBench); });
            }
            else
                inChange(ioBench);
        },
        20);
    if (changed == 0)
        ioState.SkipWithError("the change changed nothing on the screen");
    ioState.counters["pixels_changed"] = static_cast<double>(changed);
}

void BM_OutputsPageFaderMoveBesideFrameCopy(benchmark::State& ioState)
{
    ValueChange(
        ioState, [](OutputsPageBench& ioBench) { ioBench.FaderMove(); }, false);
}
BENCHMARK(BM_OutputsPageFaderMoveBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));

void BM_OutputsPageSendLevelBesideFrameCopy(benchmark::State& ioState)
{
    ValueChange(
        ioState, [](OutputsPageBench& ioBench) { ioBench.SendLevelChange(); }, true);
}
BENCHMARK(BM_OutputsPageSendLevelBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
