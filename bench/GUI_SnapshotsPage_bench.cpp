// The Snapshots page with 999 snapshots: one step of the list's scrolling (the scroll bar moves
// the list a row, which moves what stays in view and draws the row that comes in, each visible
// row reading its snapshot under the snapshots lock) and, for scale, a full repaint of the page.
// Each beside a bare copy of the page's frame of bytes, in alternating blocks
// (KtBench::Interleave); the goal is a scroll step under 2 ms.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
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
#include <string>
#include <vector>

namespace
{
constexpr Plt_Rect cPageFrame = {0, 48, 1024, 723};
constexpr int32_t cSnapshots = 999;

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

class SnapshotsPageBench
{
public:
    SnapshotsPageBench() : mSystem(mDisplay), mConsole(DM_ServerConsole::CreateInBlock(mBlock))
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
        {
            DM_SnapshotsLock lock;
            DM_SnapshotList& list = *mConsole->GetSnapshotList();
            list.Resize(cSnapshots);
            for (uint32_t i = 0; i < cSnapshots; ++i)
                list[i].SetName(Cmn_String(("Song " + std::to_string(i + 1)).c_str()));
        }
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Snapshots", kWS_Popup | kWS_Visible, 0, cPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        mPage.RefreshPanes();
        FullRepaint();
        mFrom.assign(static_cast<size_t>(cPageFrame.Width()) * cPageFrame.Height(), 0x12345678);
        mTo.resize(mFrom.size());
    }
    ~SnapshotsPageBench()
    {
        mPage.Destroy();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    SnapshotsPageBench(const SnapshotsPageBench&) = delete;
    SnapshotsPageBench& operator=(const SnapshotsPageBench&) = delete;

    void FullRepaint()
    {
        mPage.Plt_Window::Invalidate();
        Pump();
    }
    // One row down, until the end of the list, then one row up, until its start.
    void ScrollStep()
    {
        GUI_ScrollBar* bar = mPage.GetListScrollBar();
        if (bar->GetValue() >= bar->GetMaximum())
            mDown = false;
        else if (bar->GetValue() <= bar->GetMinimum())
            mDown = true;
        bar->ScrollBy(mDown ? 1 : -1);
        Pump();
    }
    // The number of the screen's pixels a step changes: none would be a step that draws
    // nothing, and a figure of nothing.
    size_t PixelsChangedByStep()
    {
        const Plt_Bitmap& screen = mDisplay.Screen();
        const std::vector<Plt_Pixel> before(screen.Pixels(),
                                            screen.Pixels() + screen.Width() * screen.Height());
        ScrollStep();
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
    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    GUIPage_Snapshots mPage;
    std::vector<uint32_t> mFrom, mTo;
    bool mDown = true;
};

template <class Operation>
void BesideFrameCopy(benchmark::State& ioState, Operation inOperation, int inBlock)
{
    KtBench::Pin(false);
    SnapshotsPageBench bench;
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

void BM_SnapshotListScrollStepBesideFrameCopy(benchmark::State& ioState)
{
    size_t changed = 0;
    BesideFrameCopy(
        ioState,
        [&](SnapshotsPageBench& ioBench)
        {
            if (changed == 0)
                changed = ioBench.PixelsChangedByStep();
            else
                ioBench.ScrollStep();
        },
        20);
    if (changed == 0)
        ioState.SkipWithError("the scroll step changed nothing on the screen");
    ioState.counters["pixels_changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_SnapshotListScrollStepBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));

void BM_SnapshotsPageFullRepaintBesideFrameCopy(benchmark::State& ioState)
{
    BesideFrameCopy(
        ioState, [](SnapshotsPageBench& ioBench) { ioBench.FullRepaint(); }, 5);
}
BENCHMARK(BM_SnapshotsPageFullRepaintBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(60));
} // namespace

BENCHMARK_MAIN();
