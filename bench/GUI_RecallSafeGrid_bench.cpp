// The recall-safe grid of 96 channels painted by a left drag: each step is one mouse move that
// rebuilds the painted path from the press (down the first column to row 95 and back, the grid
// scrolling to keep the path's end in view) and the repaint it causes. Beside a bare copy of the
// page's frame of bytes, in alternating blocks (KtBench::Interleave); the goal is a step under
// 2 ms.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeGrid.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafePanel.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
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
constexpr Plt_Rect cSafePageFrame = {0, 48, 1024, 723};
constexpr int32_t cChannels = 96;

void PumpSafePage()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

// Pages take presses only while the shell has a console.
class ConsoleShell : public GUI_Shell
{
public:
    bool HasConsole() const override { return true; }
};

class RecallSafeGridBench
{
public:
    RecallSafeGridBench() : mSystem(mDisplay), mConsole(DM_ServerConsole::CreateInBlock(mBlock))
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        GUI_Shell::Install(&mShell);
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = cChannels;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(cChannels);
        GUI_RecallSafeSettings::ForSide(eRecallSafePanel_Input).mStripGroups->Set(1);
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Snapshots", kWS_Popup | kWS_Visible, 0,
                     cSafePageFrame, nullptr);
        mPage.AttachOffscreenDC();
        GUI_GlobalSnapshotSafe* view = mPage.GetGlobalSnapshotSafe();
        view->BringToFront();
        view->SetVisible(true, true);
        mGrid = view->GetPanel(eRecallSafePanel_Input)->GetGrid();
        mGrid->RefreshAll();
        mPage.Plt_Window::Invalidate();
        PumpSafePage();
        const Plt_Rect& cell = mGrid->GetWindowRect();
        mX = cell.left + cSafePageFrame.left + 10;
        mTop = cell.top + cSafePageFrame.top + 10;
        mDisplay.Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_Motion, mX, mTop));
        mDisplay.Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_ButtonDown, mX, mTop));
        PumpSafePage();
        mFrom.assign(static_cast<size_t>(cSafePageFrame.Width()) * cSafePageFrame.Height(),
                     0x12345678);
        mTo.resize(mFrom.size());
    }
    ~RecallSafeGridBench()
    {
        mPage.Destroy();
        GUI_Shell::Install(nullptr);
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    RecallSafeGridBench(const RecallSafeGridBench&) = delete;
    RecallSafeGridBench& operator=(const RecallSafeGridBench&) = delete;

    // The pointer one row further along the drag; the path follows it and the page repaints.
    // The grid scrolls under the pointer, so the pointer goes where that row now lies.
    void DragStep()
    {
        mRow += mDown ? 1 : -1;
        if (mRow >= cChannels - 1 || mRow <= 0)
            mDown = !mDown;
        const int32_t y = mGrid->GetWindowRect().top + cSafePageFrame.top + mRow * 20 + 10;
        mDisplay.Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_Motion, mX, y));
        PumpSafePage();
    }
    size_t PathLength() const { return mGrid->GetPaintedPath().size(); }
    void FrameCopy()
    {
        std::memcpy(mTo.data(), mFrom.data(), mFrom.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(mTo.data());
    }

private:
    ConsoleShell mShell;
    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    GUIPage_Snapshots mPage;
    GUI_RecallSafeGrid* mGrid = nullptr;
    int32_t mX = 0;
    int32_t mTop = 0;
    int32_t mRow = 0;
    bool mDown = true;
    std::vector<uint32_t> mFrom, mTo;
};

void BM_RecallSafeDragStepBesideFrameCopy(benchmark::State& ioState)
{
    KtBench::Pin(false);
    RecallSafeGridBench bench;
    size_t longest = 0;
    KtBench::Interleave(
        ioState, 20,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                bench.DragStep();
                longest = std::max(longest, bench.PathLength());
            }
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                bench.FrameCopy();
            return true;
        });
    if (longest < 2)
        ioState.SkipWithError("the drag painted no path");
    ioState.counters["longest_path"] = static_cast<double>(longest);
}
BENCHMARK(BM_RecallSafeDragStepBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
