// A fader of the strips overview against the data model as its program: the GUI's application
// starts in this process on a screen in memory, connects its pipes to a running Mixcore and syncs;
// a strips overview stands on a page window of the test's own above the GUI's pages. A drag of a
// fader's cap through the window system's input moves the console's fader in Mixcore; a second
// client of the data model (its own process) then sets the fader, and the cap moves on screen.
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The test's page window: the strips overview's height, low on the screen.
constexpr Plt_Rect cTestPageFrame{0, 500, 1024, 744};

// What the Outputs page does when a strip's fader or touched flag changes: it refreshes the fader.
template <class T> class FaderHook : public DM_ValueChangedBehavior<T>
{
public:
    FaderHook(GUI_StripsPane* inPane, DM_StripType inStrip) : mPane(inPane), mStrip(inStrip) {}
    void OnValueChanged(DM_Property<T>*, const T*) override { mPane->RefreshFader(mStrip, 0); }

private:
    GUI_StripsPane* mPane;
    DM_StripType mStrip;
};

// The cap's white index line crosses its middle.
bool IsIndexLine(Plt_Pixel inPixel)
{
    const Plt_Colour colour = Plt_PixelToColour(inPixel);
    return Plt_GetRValue(colour) > 200 && Plt_GetGValue(colour) > 200 &&
           Plt_GetBValue(colour) > 200;
}

class GUIStripsDrag : public KtGUI::AppWithDataModel
{
protected:
    void SetUp() override
    {
        KtGUI::AppWithDataModel::SetUp();
        if (HasFatalFailure())
            return;
        CGUIPage::RegisterWindowClass();
        mPage = std::make_unique<CGUIPage>();
        mPage->Create(CGUIPage::cWindowClass, "Test Page", kWS_Popup | kWS_Visible, 0,
                      cTestPageFrame, nullptr);
        mPage->AttachOffscreenDC();
        mPage->SetRootPane(new GUI_Pane(mPage.get(), nullptr, {0, 0},
                                        {cTestPageFrame.Width(), cTestPageFrame.Height()}));
    }
    void TearDown() override
    {
        mPage.reset();
        KtGUI::AppWithDataModel::TearDown();
    }

    // The screen shows the cap's index line where the cap stands at inPosition.
    bool CapShownAt(GUI_StripFader& inFader, int32_t inPosition)
    {
        const Plt_Rect& r = inFader.GetWindowRect();
        const int32_t y = cTestPageFrame.top + r.top + inFader.CapTopForPosition(inPosition) + 14;
        return IsIndexLine(mDisplay->Screen().GetPixel(cTestPageFrame.left + r.left + 7, y));
    }

    std::unique_ptr<CGUIPage> mPage;
};
} // namespace

TEST_F(GUIStripsDrag, ADragMovesTheConsolesFaderAndASecondClientsChangeMovesTheCap)
{
    DM_Strip& aux = mConsole->mStrips.mAuxStrips[0];
    const DM_StripType type = aux.GetStripType();
    auto* pane = new GUI_StripsPane(mPage.get(), mPage->GetRootPane(), {0, 0}, {1024, 244}, false,
                                    true, false);
    GUI_StripFader* fader = pane->FindFader(type);
    ASSERT_NE(fader, nullptr);
    aux.mFader.AddValueChangedBehavior(new FaderHook<int32_t>(pane, type));
    aux.mSkipMultiEdit.AddValueChangedBehavior(new FaderHook<bool>(pane, type));
    mPage->Invalidate();
    const int32_t start = aux.mFader.GetNormalizedValue();
    ASSERT_TRUE(ServeUntil([&] { return CapShownAt(*fader, start); })) << "no cap on screen";

    // A drag from the cap to well above the travel: the console's fader goes to its top.
    const Plt_Rect& r = fader->GetWindowRect();
    const int32_t x = cTestPageFrame.left + r.left + 7;
    const int32_t y = cTestPageFrame.top + r.top + fader->CapTopForPosition(start) + 10;
    Pointer(Plt_RawInput::eKind_Motion, x, y);
    Pointer(Plt_RawInput::eKind_ButtonDown, x, y);
    ASSERT_TRUE(ServeUntil([&] { return aux.mSkipMultiEdit.GetValue(); }))
        << "the press did not touch the fader";
    for (int32_t up = 4; up <= 120; up += 4)
        Pointer(Plt_RawInput::eKind_Motion, x, y - up);
    Pointer(Plt_RawInput::eKind_ButtonUp, x, y - 120);
    ASSERT_TRUE(ServeUntil(
        [&]
        { return aux.mFader.GetValue() == aux.mFader.mMaximum && !aux.mSkipMultiEdit.GetValue(); }))
        << "Mixcore holds " << aux.mFader.GetValue() << ", the top is " << aux.mFader.mMaximum;
    EXPECT_TRUE(ServeUntil([&] { return CapShownAt(*fader, aux.mFader.GetNormalizedValue()); }));

    // A second client sets the fader to its bottom: the cap follows on screen.
    StartSecondClient();
    ASSERT_NO_FATAL_FAILURE(SetBySecondClient<int32_t>(aux.mFader, aux.mFader.mMinimum));
    ASSERT_TRUE(ServeUntil([&] { return aux.mFader.GetValue() == aux.mFader.mMinimum; }))
        << "the second client's change did not reach the console";
    EXPECT_TRUE(ServeUntil([&] { return CapShownAt(*fader, aux.mFader.GetNormalizedValue()); }))
        << "the cap did not move to the bottom";
    EXPECT_FALSE(CapShownAt(*fader, aux.mFader.ValueToExtInt(aux.mFader.mMaximum)));
}
