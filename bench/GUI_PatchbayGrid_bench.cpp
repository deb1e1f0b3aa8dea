// The patchbay grid of a 96 x 96 patchbay in a view of 40 x 30 cells: one step of its scrolling
// (the scroll bar moves the grid a row, which moves what stays in view and draws the row that
// comes in: cells, grid lines and crosshair), beside a bare copy of the page's frame of bytes, in
// alternating blocks (KtBench::Interleave); the goal is a step under 2 ms.
#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// The four numbers are edges, not a size: the frame is 1024 wide and 723 - 48 = 675 high, which is
// the size given to the root pane below.
constexpr Plt_Rect cGridPageFrame = {0, 48, 1024, 723};
constexpr int32_t cGridSize = 96;

// Peeking returns at once on an empty queue, so this handles what is pending, including messages
// posted meanwhile, and then ends instead of waiting.
void PumpGrid()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

// 96 rows and columns.
class DenseLabels : public GUI_PatchbayRows, public GUI_PatchbayColumns
{
public:
    void RebuildRows() override {}
    int32_t GetNumberRows() const override { return cGridSize; }
    DM_StripType GetRowStrip(int32_t) const override { return DM_StripType(); }
    void RebuildColumns() override {}
    int32_t GetNumberColumns() const override { return cGridSize; }
    DM_PatchBayIO GetColumnIO(int32_t) const override { return DM_PatchBayIO(); }
};

// Every seventh cell connected.
class DensePatchbay : public GUIPatchbayGrid
{
public:
    DensePatchbay(CGUIPage* inOwner, GUI_Pane* inParent, DenseLabels* inLabels,
                  GUI_PatchbaySettings* inSettings)
        : GUIPatchbayGrid(inOwner, inParent, {0, 0}, inLabels, inLabels, inSettings)
    {
    }
    bool IsConnected(int32_t inRow, int32_t inColumn) override
    {
        // 96 leaves 5 when divided by 7, so the pattern shifts from row to row: row 0 connects
        // columns 0, 7, 14, row 1 columns 2, 9, 16. Neighbouring rows therefore differ, and a
        // scroll by one row moves visible marks.
        return (inRow * cGridSize + inColumn) % 7 == 0;
    }
};

class PatchbayGridBench
{
public:
    PatchbayGridBench() : mSystem(mDisplay)
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Routing", kWS_Popup | kWS_Visible, 0, cGridPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        auto* root = new GUI_Pane(&mPage, nullptr, {0, 0}, {1024, 675});
        mPage.SetRootPane(root);
        mScroller = new GUI_ScrollPane(&mPage, root, {194, 56}, {800, 600});
        new DensePatchbay(&mPage, mScroller, &mLabels, &mSettings);
        mBar = new GUI_VScrollBar(&mPage, root, {996, 56}, {22, 600});
        mBar->AttachScrollPane(mScroller);
        mSettings.mPosition.Set({10, 10});
        // The first whole paint happens here, so that the measured steps start from a finished
        // picture.
        mPage.Plt_Window::Invalidate();
        PumpGrid();
        // 1024 x 675 pixels of four bytes make 2,764,800 bytes. Filling both vectors here touches
        // their memory before the first measured copy.
        mFrom.assign(static_cast<size_t>(cGridPageFrame.Width()) * cGridPageFrame.Height(),
                     0x12345678);
        mTo.resize(mFrom.size());
    }
    // The body runs before any member is destroyed, so the labels and settings that the grid was
    // given still exist while the window goes.
    ~PatchbayGridBench() { mPage.Destroy(); }
    PatchbayGridBench(const PatchbayGridBench&) = delete;
    PatchbayGridBench& operator=(const PatchbayGridBench&) = delete;

    // One row down, until the end, then one row up, until the start.
    void ScrollStep()
    {
        // The turn is decided before the move, so a step that starts at an end leads away from it
        // and any number of steps can follow.
        if (mBar->GetValue() >= mBar->GetMaximum())
            mDown = false;
        else if (mBar->GetValue() <= mBar->GetMinimum())
            mDown = true;
        mBar->ScrollBy(mDown ? 1 : -1);
        PumpGrid();
    }
    size_t PixelsChangedByStep()
    {
        const Plt_Bitmap& screen = mDisplay.Screen();
        // The screen is a reference to the live bitmap, so the old pixels have to be copied before
        // the step overwrites them.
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
        // Nothing reads the copy, and without this the compiler could drop it.
        benchmark::DoNotOptimize(mTo.data());
    }

private:
    // Members are built in this order: the window system takes the display in its constructor, so
    // the display has to stand before it.
    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    CGUIPage mPage;
    GUI_PatchbaySettings mSettings{3, 15};
    DenseLabels mLabels;
    GUI_ScrollPane* mScroller = nullptr;
    GUI_VScrollBar* mBar = nullptr;
    std::vector<uint32_t> mFrom, mTo;
    bool mDown = true;
};

void BM_PatchbayGridScrollStepBesideFrameCopy(benchmark::State& ioState)
{
    KtBench::Pin(false);
    PatchbayGridBench bench;
    size_t changed = 0;
    KtBench::Interleave(
        ioState, 20,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                // Steps are compared pixel by pixel until one has changed something; that count is
                // kept, and later steps skip the copy and comparison of the screen.
                if (changed == 0)
                    changed = bench.PixelsChangedByStep();
                else
                    bench.ScrollStep();
            }
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                bench.FrameCopy();
            return true;
        });
    if (changed == 0)
        ioState.SkipWithError("the scroll step changed nothing on the screen");
    ioState.counters["pixels_changed"] = static_cast<double>(changed);
}
// The fixed iteration count replaces the library's own search for one.
BENCHMARK(BM_PatchbayGridScrollStepBesideFrameCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
