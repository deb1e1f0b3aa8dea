// A text list of 999 rows (the snapshot list's size) in a scroll pane, scrolled through by its
// scroll bar line by line and page by page, each step painted by the page into its off-screen
// image, copied to the window and shown; beside it, the same visible rows blitted from a prepared
// image of the whole list, copied to the window and shown the same way. The two run in
// alternating blocks (KtBench::Interleave); the goal is a ratio of at most 2.
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t cRows = 999;
constexpr Plt_Rect cPaneFrame{10, 10, 310, 410}; // 20 rows
constexpr int32_t cRowHeight = GUI_ListTable::cRowHeight;

class SnapshotNames : public GUI_TextListSource
{
public:
    Cmn_String GetRowText(int32_t inRow) override
    {
        return Cmn_String().Printf("%03d Snapshot of scene %d", inRow + 1, inRow / 4 + 1);
    }
    void SelectRow(int32_t, uint32_t) override {}
    bool IsRowSelected(int32_t inRow) override { return inRow % 7 == 0; }
    bool FindRow(const Cmn_String&, bool, int32_t, int32_t&) override { return false; }
    int32_t GetRowCount() override { return cRows; }
    int32_t GetSelectedRow() override { return 0; }
    int32_t GetSelectedCount() override { return cRows / 7 + 1; }
};

void PumpMessages()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

class ListPage
{
public:
    ListPage() : mSystem(mDisplay), mPrepared(cPaneFrame.Width(), cRows * cRowHeight)
    {
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "List", kWS_Popup | kWS_Visible, 0, {0, 0, 400, 500},
                     nullptr);
        mPage.AttachOffscreenDC();
        auto* root = new GUI_Pane(&mPage, nullptr, {0, 0}, {400, 500});
        mPage.SetRootPane(root);
        mPane = new GUI_ScrollPane(&mPage, root, {cPaneFrame.left, cPaneFrame.top},
                                   {cPaneFrame.Width(), cPaneFrame.Height()});
        auto* list =
            new GUI_TextListTable(&mPage, mPane, {0, 0}, {cPaneFrame.Width(), 0}, 0, 1, &mSource);
        list->SyncRowCount();
        mBar = new GUI_VScrollBar(&mPage, root, {cPaneFrame.right + 2, cPaneFrame.top},
                                  {20, cPaneFrame.Height()});
        mBar->AttachScrollPane(mPane);
        mPage.Invalidate();
        PumpMessages();
        Prepare();
    }

    // The list scrolled by the bar and painted; at the end it starts again from the top.
    bool Scroll(int32_t inSteps, int32_t inCount)
    {
        for (int32_t i = 0; i < inCount; ++i)
        {
            if (mBar->GetValue() == mBar->GetMaximum())
                mBar->ScrollToStart();
            else
                mBar->ScrollBy(inSteps);
            PumpMessages();
        }
        return true;
    }
    // The same rows from the prepared image, into the off-screen image and to the window, whose
    // frame is then shown as a step's is: a blit left in the frame buffer is not on the screen
    // yet, and the list's next step would pay for showing it.
    bool Blit(int32_t inSteps, int32_t inCount)
    {
        const int32_t last = (cRows - cPaneFrame.Height() / cRowHeight) * cRowHeight;
        for (int32_t i = 0; i < inCount; ++i)
        {
            mBlitOffset =
                mBlitOffset == last ? 0 : std::min(last, mBlitOffset + inSteps * cRowHeight);
            {
                CGUIPage::OffscreenCopy scope(&mPage, cPaneFrame, true);
                Plt_DC* dc = mPage.GetDrawingDC();
                dc->SetViewportOrg(0, 0);
                dc->BitBlt(cPaneFrame.left, cPaneFrame.top, cPaneFrame.Width(), cPaneFrame.Height(),
                           mPreparedDC, 0, mBlitOffset);
            }
            PumpMessages();
        }
        return true;
    }
    int32_t Page() const { return mBar->GetPage(); }

private:
    // The whole list drawn once, a pane's height at a time.
    void Prepare()
    {
        for (int32_t top = 0; top < cRows * cRowHeight; top += cPaneFrame.Height())
        {
            mPane->ScrollToPixels(0, std::min(top, cRows * cRowHeight - cPaneFrame.Height()));
            PumpMessages();
            Plt_Bitmap screen = mDisplay.Screen();
            Plt_DC from(&screen);
            const int32_t offset = mPane->GetScrollOffset().y;
            mPreparedDC.BitBlt(0, offset, cPaneFrame.Width(), cPaneFrame.Height(), from,
                               cPaneFrame.left, cPaneFrame.top);
        }
        mBar->ScrollToStart();
        PumpMessages();
    }

    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    CGUIPage mPage;
    SnapshotNames mSource;
    GUI_ScrollPane* mPane = nullptr;
    GUI_VScrollBar* mBar = nullptr;
    Plt_Bitmap mPrepared;
    Plt_DC mPreparedDC{&mPrepared};
    int32_t mBlitOffset = 0;
};

void Run(benchmark::State& ioState, bool inByPage)
{
    KtBench::Pin(false);
    ListPage page;
    const int32_t steps = inByPage ? page.Page() - 1 : 1;
    KtBench::Interleave(
        ioState, 50, [&](int inCount) { return page.Scroll(steps, inCount); },
        [&](int inCount) { return page.Blit(steps, inCount); });
}

void BM_ListScrollLineByLine(benchmark::State& ioState)
{
    Run(ioState, false);
}
BENCHMARK(BM_ListScrollLineByLine)->Iterations(KtBench::Runs(40))->Unit(benchmark::kMicrosecond);

void BM_ListScrollPageByPage(benchmark::State& ioState)
{
    Run(ioState, true);
}
BENCHMARK(BM_ListScrollPageByPage)->Iterations(KtBench::Runs(40))->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
