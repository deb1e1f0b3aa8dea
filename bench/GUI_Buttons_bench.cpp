// A page of 200 buttons of the toolkit (action, two-state, push, latching, setting-bound, check box
// and indicator), drawn through the pane tree into the page's off-screen image, beside the bare
// blits of the same pictures at the same places into the same image: what the toolkit adds to
// drawing its images. The two run in alternating blocks (KtBench::Interleave); the goal is a ratio
// of at most 1.5.
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Kt_Interleaved.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Twenty to a row gives ten rows. With the steps of 50 and 60 used below, the last button, 199,
// lands at (960, 550), inside the page's 1024 by 675, so a larger count or step has to be checked
// against the frame.
constexpr int32_t cButtons = 200;
constexpr int32_t cColumns = 20;
constexpr Plt_Rect cPageFrame = {0, 48, 1024, 723};

// Reports a fixed state, so the button holding it shows the same picture on every draw.
class ColumnAction : public GUI_ButtonAction
{
public:
    explicit ColumnAction(int32_t inColumn) : mColumn(inColumn) {}
    int32_t GetState() override { return mColumn; }

private:
    int32_t mColumn;
};

class PlainPush : public GUI_PushButton
{
public:
    using GUI_PushButton::GUI_PushButton;
    void Fire() override {}
};

// Its bitmap, -737, is fixed in this constructor, and Add has to record the same number for the
// bare blit.
class PlainLatch : public GUI_LatchingButton
{
public:
    PlainLatch(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inAt, bool inValue)
        : GUI_LatchingButton(inOwner, inParent, inAt, {28, 24}, -737, false, 3), mValue(inValue)
    {
    }
    void SetValue(bool inValue) override { mValue = inValue; }
    bool GetValue() override { return mValue; }

private:
    bool mValue;
};

// Always checked: SetValue drops what it is given, so the picture cannot change between blocks.
struct Box : GUI_CheckboxControlInterface
{
    bool GetValue() override { return true; }
    void SetValue(bool) override {}
};

// One picture as the bare blit draws it.
struct Blit
{
    GUI_Bitmap* bitmap;
    int32_t x, y, width, height, sourceX;
};

// Returns once the queue is empty, since peeking does not wait for a message.
void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
        Plt_DispatchMessage(message);
}

// The page with its 200 buttons, seven kinds in turn, on the headless display.
class ButtonPage
{
public:
    ButtonPage() : mSystem(mDisplay)
    {
        // The pack path is set before any bitmap is fetched, and the window class is registered
        // before Create names it.
        gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
        CGUIPage::RegisterWindowClass();
        mPage.Create(CGUIPage::cWindowClass, "Buttons", kWS_Popup | kWS_Visible, 0, cPageFrame,
                     nullptr);
        mPage.AttachOffscreenDC();
        mRoot = new GUI_Pane(&mPage, nullptr, {0, 0}, {cPageFrame.Width(), cPageFrame.Height()});
        mPage.SetRootPane(mRoot);
        for (int32_t i = 0; i < cButtons; ++i)
            Add(i, {10 + (i % cColumns) * 50, 10 + (i / cColumns) * 60});
        mPage.Invalidate();
        // Handles the messages that creating and invalidating the page left queued, before the
        // panes' places and states are read.
        Pump();
        for (GUI_Pane* pane : mRoot->GetSubPanes())
        {
            // The cast is unchecked: every direct child of the root has to be a multi-state pane.
            auto* button = static_cast<GUI_MultiStatePane*>(pane);
            // The number of blits so far is the index of this pane's bitmap ID, so the IDs must be
            // in the order of the sub-panes.
            GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(mBitmapIDs[mBlits.size()]);
            const int32_t width = button->GetStateWidth();
            // State and place are read once, here. A button 28 wide in state 2 is copied from x
            // 56; if its state changed later, the bare side would go on drawing the old picture.
            mBlits.push_back({bitmap, button->GetWindowRect().left,
                              button->GetWindowRect().top + button->mVerticalOffset, width,
                              button->GetStateHeight(), button->GetCurrentState() * width});
        }
    }

    // Every button drawn through the tree into the off-screen image.
    void DrawPanes()
    {
        // Lifts any clip left on the shared DC, which could otherwise cut buttons off and make
        // this side cheaper.
        mPage.GetDrawingDC()->SelectClipRgn(nullptr);
        mRoot->Draw(mRoot->GetWindowRect(), false);
    }
    // The same pictures blitted straight into the same image.
    void DrawBare()
    {
        Plt_DC* dc = mPage.GetDrawingDC();
        dc->SelectClipRgn(nullptr);
        // The recorded places are window coordinates, so an origin left by the pane tree would
        // shift every blit.
        dc->SetViewportOrg(0, 0);
        for (const Blit& blit : mBlits)
            blit.bitmap->Draw(dc, blit.x, blit.y, blit.width, blit.height, blit.sourceX, 0);
    }

private:
    // Each case makes one pane under the root and records one bitmap ID, the one that pane draws.
    // A missing or extra ID would pair all later panes with the wrong pictures.
    void Add(int32_t inIndex, Plt_Point inAt)
    {
        switch (inIndex % 7)
        {
        case 0:
            // Indices 0, 7, 14 and so on alternate between states 0 and 1.
            new GUI_ActionButton(&mPage, mRoot, inAt, -737, new ColumnAction(inIndex % 2), 2,
                                 false);
            mBitmapIDs.push_back(-737);
            break;
        case 1:
            new GUI_TwoStateActionButton(&mPage, mRoot, inAt, -632, new ColumnAction(0));
            mBitmapIDs.push_back(-632);
            break;
        case 2:
            new PlainPush(&mPage, mRoot, inAt, {28, 24}, -737, 3);
            mBitmapIDs.push_back(-737);
            break;
        case 3:
            new PlainLatch(&mPage, mRoot, inAt, inIndex % 2 == 1);
            mBitmapIDs.push_back(-737);
            break;
        case 4:
            new GUI_SettingLatchingButton(&mPage, mRoot, inAt, {36, 29}, &mSetting);
            mBitmapIDs.push_back(GUI_SettingLatchingButton::cBitmap);
            break;
        case 5:
            new GUI_CheckboxButton(&mPage, mRoot, inAt, {20, 24}, &mBox, nullptr);
            mBitmapIDs.push_back(GUI_CheckboxButton::cDefaultBitmap);
            break;
        // Remainder 6 falls here; indices 6, 13 and 20 get indicator states 6, 4 and 2.
        default:
            (new GUI_IndicatorPane(&mPage, mRoot, inAt))->mIndicatorState = inIndex % 9;
            mBitmapIDs.push_back(-797);
            break;
        }
    }

    Plt_HeadlessDisplay mDisplay;
    Plt_WindowSystem mSystem;
    // The setting and the box are declared before the page because buttons hold their addresses:
    // members are destroyed in reverse order, so both outlive it.
    GUI_SettingValue<bool> mSetting{true};
    Box mBox;
    CGUIPage mPage;
    GUI_Pane* mRoot = nullptr;
    std::vector<int32_t> mBitmapIDs;
    std::vector<Blit> mBlits;
};

void BM_ButtonPageBesideBareBlits(benchmark::State& ioState)
{
    // Built once, ahead of the blocks, so both sides draw into one image and setup stays out of
    // the comparison.
    ButtonPage page;
    KtBench::Interleave(
        ioState, 20,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                page.DrawPanes();
            // Drawing reports no failure here, so both sides return true.
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                page.DrawBare();
            return true;
        });
    ioState.counters["buttons"] = cButtons;
}
BENCHMARK(BM_ButtonPageBesideBareBlits)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(200));
} // namespace

BENCHMARK_MAIN();
