// The small panes pages are built from: captions that fit their fonts, text panes that shorten
// their texts, image panes, editor panels, colour fills and collapsible panels, and one golden
// picture of every kind (text edit panes selected and edited among them).
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Panes/GUI_CollapsiblePane.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_PropertyTextPane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
// Builds panes on a test desk, pumps it so that they paint, and checks them by pixels, by geometry
// or by logged text. Where pixels are compared, the expected picture mostly comes from the same
// toolkit: a second pane is given the expected text and the two areas of the screen are compared.
// The last test compares with a stored picture instead. Panes made with new hang in the page's
// tree below the desk's root, while those with a null parent live on the stack and are only asked
// for their answers.
constexpr Plt_Colour cBack = Plt_RGB(40, 44, 52);
constexpr Plt_Colour cInk = Plt_RGB(250, 250, 250);
// Given to the captions and to TextsHeight alike, so measured and drawn texts break their lines by
// the same rule.
constexpr uint32_t cWordBreak = 0x10;

class GUI_PanesTest : public KtLog::ReportTest<>
{
protected:
    // The body runs after mDesk is constructed, so page and root exist. The backdrop is made
    // before a test adds its own panes, which therefore lie in front of it.
    GUI_PanesTest() { new GUI_ColourPane(&mDesk.Page(), mDesk.Root(), {0, 0}, {400, 300}, cBack); }

    void Draw()
    {
        mDesk.Page().Invalidate();
        mDesk.Pump();
    }
    // A part of the screen as its own picture.
    Plt_Bitmap Shot(const Plt_Rect& inArea)
    {
        // Pixel (0, 0) of the result is the area's top-left corner, and right and bottom are
        // exclusive: {10, 60, 110, 100} copies 100 x 40 pixels starting at screen (10, 60).
        Plt_Bitmap shot = Plt_DC::CreateCompatibleBitmap(inArea.Width(), inArea.Height());
        Plt_DC dc(&shot);
        Plt_DC source;
        // SelectBitmap wants a non-const bitmap, but the screen is only the source of the copy and
        // is not drawn on here.
        source.SelectBitmap(const_cast<Plt_Bitmap*>(&mDesk.Display().Screen()));
        dc.BitBlt(0, 0, inArea.Width(), inArea.Height(), source, inArea.left, inArea.top);
        return shot;
    }
    bool SameShots(const Plt_Rect& inA, const Plt_Rect& inB)
    {
        const Plt_Bitmap a = Shot(inA);
        const Plt_Bitmap b = Shot(inB);
        // The bounds come from inA alone, so both areas must have the same size. The mask compares
        // the three colour bytes and ignores the top one.
        for (int32_t y = 0; y < inA.Height(); ++y)
            for (int32_t x = 0; x < inA.Width(); ++x)
                if ((a.GetPixel(x, y) & 0xFFFFFF) != (b.GetPixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }
    // The height two texts take in a box of the width, each in Arial of its height.
    static int32_t TextsHeight(const char* inFirst, const char* inSecond, int32_t inWidth,
                               int32_t inFirstHeight, int32_t inSecondHeight)
    {
        // Only gives the context something to hold. The texts are measured and not drawn, so 4 x 4
        // pixels are enough for any width.
        Plt_Bitmap scratch = Plt_DC::CreateCompatibleBitmap(4, 4);
        Plt_DC dc(&scratch);
        int32_t total = 0;
        for (auto [text, height] : {std::pair{inFirst, inFirstHeight}, {inSecond, inSecondHeight}})
        {
            GUI_Font font;
            font.Create(-height, "Arial", false, 0);
            dc.SelectFont(font.Get());
            // With CalcRect, DrawText writes the needed size back into the box, so the 1000 is
            // only a starting value and box.Height() below is the height of the wrapped text. The
            // box is made anew for each text because the call changes it.
            Plt_Rect box{0, 0, inWidth, 1000};
            dc.DrawText(text, box, cWordBreak | cPlt_DT_CalcRect | cPlt_DT_NoPrefix);
            total += box.Height();
        }
        return total;
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
};
} // namespace

TEST_F(GUI_PanesTest, ACaptionShrinksBothFontsToTheLargestHeightsThatFit)
{
    struct Case
    {
        const char* first;
        const char* second;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        {"Main", "Left", 80, 60},                             // fits at 20 and 20
        {"Monitor Wedge", "Stage Left", 70, 40},              // wraps and shrinks
        {"Matrix", "Out", 200, 16},                           // one line each will not fit
        {"Effects Return Seven", "Long Second Line", 30, 12}, // never fits: 7 and 7
    };
    // Stacks the captions without overlap: the four boxes start at 0, 60, 100 and 116.
    int32_t y = 0;
    for (const Case& c : cases)
    {
        auto* caption = new GUI_CaptionPane(&mDesk.Page(), mDesk.Root(), {0, y},
                                            {c.width, c.height}, cInk, 20, "Arial", cWordBreak);
        caption->SetText(c.first);
        caption->SetSecondText(c.second);
        y += c.height;
        Draw();
        // Read only after Draw, when the caption has been painted with both texts set.
        const int32_t first = caption->GetFontHeight();
        const int32_t second = caption->GetSecondFontHeight();
        EXPECT_EQ(first, second) << c.first << ": both shrink together from the same height";
        // At 7, the smallest height, the texts may still be too tall for the box, as in the last
        // case, so fitting is only demanded above it.
        if (first > 7)
        {
            EXPECT_LE(TextsHeight(c.first, c.second, c.width, first, second), c.height) << c.first;
        }
        // Together with the check above this pins the largest height: a result of 13 must fit at
        // 13 and 13 but not at 14 and 14. At 20 there is nothing to prove, since the caption was
        // made with that height and does not grow past it.
        if (first < 20)
        {
            EXPECT_GT(TextsHeight(c.first, c.second, c.width, first + 1, second + 1), c.height)
                << c.first << ": one pixel larger would not fit";
        }
        EXPECT_GE(first, 7) << c.first;
    }
    // Heights never grow back by themselves; a set height starts again from it.
    auto* caption = static_cast<GUI_CaptionPane*>(mDesk.Root()->GetSubPanes().back());
    // This is the 30 x 12 caption of the last case, left at 7. The short text would have room for
    // more, as the 9 below shows, yet the height stays where shrinking left it.
    caption->SetText("A");
    caption->SetSecondText("");
    Draw();
    EXPECT_EQ(caption->GetFontHeight(), 7);
    caption->SetFontHeight(9, true);
    Draw();
    EXPECT_EQ(caption->GetFontHeight(), 9);
}

TEST_F(GUI_PanesTest, ACaptionWithAnEmptyFirstTextDrawsTheSecondFromTheTop)
{
    // The first text is never set here, while the reference has the same word as its first text.
    // If the empty text still took up a line, "Bus" would sit lower in this box and the pictures
    // would differ.
    auto* caption =
        new GUI_CaptionPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {100, 40}, cInk, 14, "Arial", 0);
    caption->SetSecondText("Bus");
    auto* reference =
        new GUI_CaptionPane(&mDesk.Page(), mDesk.Root(), {10, 60}, {100, 40}, cInk, 14, "Arial", 0);
    reference->SetText("Bus");
    Draw();
    EXPECT_TRUE(SameShots({10, 10, 110, 50}, {10, 60, 110, 100}));
}

TEST_F(GUI_PanesTest, AShortenedTextLosesItsBlanksBeforeItsLetters)
{
    GUI_Font font;
    font.Create(-14, "Arial", false, 0);
    Plt_Bitmap scratch = Plt_DC::CreateCompatibleBitmap(4, 4);
    Plt_DC measure(&scratch);
    measure.SelectFont(font.Get());
    // Measured in the font the panes use, so the cases below sit exactly on the limits: at this
    // width only the blank has to go, and one pixel less costs a letter as well.
    const int32_t unspaced = measure.GetTextExtent("KickDrum").cx;
    struct Case
    {
        int32_t width;
        std::string shown;
    };
    const Case cases[] = {
        {measure.GetTextExtent("Kick Drum").cx, "Kick Drum"}, // fits as it is
        {unspaced, "KickDrum"},                               // the blank goes first
        {unspaced - 1, std::string(Cmn_String("Kick Drum").Shrink(7).c_str())},
        {1, ""},
    };
    int32_t y = 0;
    for (const Case& c : cases)
    {
        // The shrinking pane stands at x = 0 and a plain pane with the expected text at x = 200,
        // both with the same width, font and flags. Each case has its own 20 pixel row, so earlier
        // cases stay out of the comparison.
        auto* shrinking = new GUI_TextPane(&mDesk.Page(), mDesk.Root(), {0, y}, {c.width, 20},
                                           "Kick Drum", cInk, 14, "Arial", 0x20);
        shrinking->SetShrinkToFit(true);
        new GUI_TextPane(&mDesk.Page(), mDesk.Root(), {200, y}, {c.width, 20}, c.shown.c_str(),
                         cInk, 14, "Arial", 0x20);
        Draw();
        EXPECT_TRUE(SameShots({0, y, c.width, y + 20}, {200, y, 200 + c.width, y + 20}))
            << c.width << " shows " << c.shown;
        y += 20;
    }
}

TEST_F(GUI_PanesTest, ABitmapFontTextShrinksByItsOwnWidths)
{
    GUI_FontStrip strip(862);
    // The strip measures its own glyphs. The pane is exactly as wide as the text without its
    // blank, so a width taken from another font could drop too much or too little.
    const int32_t width = strip.Measure("INPUT1").cx;
    auto* shrinking = new GUI_TextPane(&mDesk.Page(), mDesk.Root(), {0, 0}, {width, 16}, "INPUT 1",
                                       cInk, &strip, 0x20);
    shrinking->SetShrinkToFit(true);
    new GUI_TextPane(&mDesk.Page(), mDesk.Root(), {0, 40}, {width, 16}, "INPUT1", cInk, &strip,
                     0x20);
    Draw();
    EXPECT_TRUE(SameShots({0, 0, width, 16}, {0, 40, width, 56}));
}

TEST_F(GUI_PanesTest, APropertyTextPaneShowsItsControlsTextForTheCurrentValue)
{
    struct Delay : DM_Control
    {
        // The third argument, 10, is the value the pane shows first, as "10 ms".
        Delay() : DM_Control(0, 100, 10, 0) {}
        Cmn_String GetValueText(int32_t inValue) const override
        {
            Cmn_String text("");
            text += inValue;
            text += " ms";
            return text;
        }
    } delay;
    GUI_FontStrip strip(862);
    // Declared after the control and the strip it points to, so it is destroyed before them.
    GUI_PropertyTextPane bound(&mDesk.Page(), nullptr, {0, 0}, {80, 16}, &delay, "Delay", cInk,
                               &strip, 0x24);
    EXPECT_STREQ(bound.GetText().c_str(), "10 ms");
    // Nothing is pumped between the change and the next GetText, so the text has to follow the
    // value at once.
    delay.SetValue(42);
    EXPECT_STREQ(bound.GetText().c_str(), "42 ms");
    // Without a control the pane keeps the text it was given, which the bound pane replaces by the
    // value's text.
    GUI_PropertyTextPane unbound(&mDesk.Page(), nullptr, {0, 0}, {80, 16}, nullptr, "Delay", cInk,
                                 &strip, 0x24);
    EXPECT_STREQ(unbound.GetText().c_str(), "Delay");
}

TEST_F(GUI_PanesTest, AnImagePaneMadeZeroWideTakesThePicturesSizeWhenShown)
{
    auto* image = new GUI_ImagePane(&mDesk.Page(), mDesk.Root(), {10, 10}, {0, 0}, 661);
    // The size is read right after this call, with no paint between, so being shown is enough to
    // give the pane its picture's size.
    mDesk.Root()->NotifyPageShown();
    EXPECT_EQ(image->GetWidth(), gBitmapMap.GetBitmap(661)->GetWidth());
    EXPECT_EQ(image->GetHeight(), gBitmapMap.GetBitmap(661)->GetHeight());
}

TEST_F(GUI_PanesTest, TheEditorBaseReportsTheOperationsItDoesNotProvide)
{
    GUI_EditorPane editor(&mDesk.Page(), nullptr, {0, 0}, {50, 50});
    editor.OpenEditor();
    editor.ApplyChanges();
    editor.CloseEditor();
    EXPECT_FALSE(editor.HasChanges());
    const std::string reports = mMark.Since();
    size_t count = 0;
    // Each search starts one character behind the last hit, so no report is counted twice. The
    // four calls above must leave one report each; HasChanges reports and still answers false.
    for (size_t at = reports.find("'false' failed"); at != std::string::npos;
         at = reports.find("'false' failed", at + 1))
        ++count;
    EXPECT_EQ(count, 4u) << reports;
}

TEST_F(GUI_PanesTest, ACollapsiblePaneFollowsItsSettingAndItsTitleDoubleClicks)
{
    GUI_SettingValue<bool> expanded(true);
    auto* panel = new GUI_Pane(&mDesk.Page(), mDesk.Root(), {20, 20}, {360, 260});
    auto* companion = new GUI_ColourPane(&mDesk.Page(), panel, {0, 200}, {360, 60}, cInk);
    auto* sibling = new GUI_ColourPane(&mDesk.Page(), panel, {0, 0}, {360, 260}, cBack);
    // The two rectangles are relative to the panel at (20, 20): expanded {0, 0} with 300 x 200
    // gives {20, 20, 320, 220} on the page, collapsed {10, 150} with 200 x 40 gives {30, 170, 230,
    // 210}.
    auto* pane = new GUI_CollapsiblePane(&mDesk.Page(), panel, {0, 0}, {300, 200}, companion,
                                         {0, 0}, {300, 200}, {10, 150}, {200, 40}, &expanded);
    // Puts another pane in front first. Otherwise the collapsible pane, made last, would already
    // be at the end of the list and the check after collapsing would prove nothing.
    sibling->BringToFront();
    EXPECT_FALSE(companion->IsVisible(false));

    // Setting the value is all it takes: the pane moves, comes to the front and shows its
    // companion without a call to ApplySetting.
    expanded.Set(false);
    EXPECT_FALSE(pane->IsExpanded());
    EXPECT_EQ(pane->GetWindowRect(), (Plt_Rect{30, 170, 230, 210}));
    EXPECT_EQ(panel->GetSubPanes().back(), pane) << "in front of its siblings";
    EXPECT_TRUE(companion->IsVisible(false));
    const Plt_Rect& toggle = pane->GetToggleButton()->GetWindowRect();
    EXPECT_EQ(toggle, (Plt_Rect{230 - 36 - 1, 171, 230 - 1, 171 + 29}))
        << "in its top-right corner";

    expanded.Set(true);
    EXPECT_TRUE(pane->IsExpanded());
    EXPECT_EQ(pane->GetWindowRect(), (Plt_Rect{20, 20, 320, 220}));
    EXPECT_FALSE(companion->IsVisible(false));

    // A double click on the title toggles the panel and leaves the setting alone.
    for (auto [y, toggles] : {std::pair{34, true}, {35, false}})
    {
        // Read anew in each round: y = 34 collapses the panel, and y = 35 must then leave it
        // collapsed.
        const bool before = pane->IsExpanded();
        EXPECT_EQ(pane->OnDoubleClick(0, 50, y), toggles) << y;
        EXPECT_EQ(pane->IsExpanded(), toggles ? !before : before) << y;
    }
    // The panel is collapsed by now while the setting still says expanded, so the two may differ
    // after a double click.
    EXPECT_TRUE(expanded.Get());
}

TEST_F(GUI_PanesTest, EveryPaneKindMatchesTheGoldenPicture)
{
    CGUIPage& page = mDesk.Page();
    GUI_Pane* root = mDesk.Root();
    new GUI_EditorPane(&page, root, {4, 4}, {190, 140});
    auto* caption = new GUI_CaptionPane(&page, root, {12, 12}, {80, 40}, cInk, 16, "Arial",
                                        cWordBreak | cPlt_DT_Center);
    caption->SetText("Monitor");
    caption->SetSecondText("Wedge 3");
    caption->SetSecondColour(Plt_RGB(255, 200, 64), false);
    new GUI_ImagePane(&page, root, {100, 12}, {80, 50}, 661);
    new GUI_ColourPane(&page, root, {12, 70}, {40, 20}, Plt_RGB(200, 40, 40));
    new GUI_TextPane(&page, root, {60, 70}, {120, 20}, "Plain text", cInk, 14, "Arial", 0x20 | 0x4);
    // Static, so the strip outlives the test body and mDesk, whose page holds the pane drawn with
    // it.
    static GUI_FontStrip strip(862);
    new GUI_TextPane(&page, root, {12, 100}, {120, 16}, "BITMAP FONT", cInk, &strip, 0x20);
    auto* selected = new GUI_TextEditPane(&page, root, {12, 120}, {80, 20}, "Selected", cInk, 14,
                                          "Arial", 0x20, false, 16, false);
    selected->SetSelected(true);
    new GUI_ColourPane(&page, root, {200, 4}, {190, 140}, Plt_RGB(64, 64, 72));
    auto* edited = new GUI_TextEditPane(&page, root, {220, 30}, {120, 20}, "Edited", cInk, 14,
                                        "Arial", 0x20, false, 16, false);
    GUI_SettingValue<bool> expanded(false);
    auto* collapsible =
        new GUI_CollapsiblePane(&page, root, {200, 150}, {190, 140}, nullptr, {200, 150},
                                {190, 140}, {200, 230}, {190, 60}, &expanded);
    new GUI_ColourPane(&page, collapsible, {0, 0}, {190, 140}, Plt_RGB(30, 90, 60));
    // The colour pane just added covers the whole panel and was made after the toggle button, so
    // the button has to be brought forward again to be seen.
    collapsible->GetToggleButton()->BringToFront();
    // The setting is false from the start and never set here, so no change of it would make the
    // panel take its collapsed place at (200, 230).
    collapsible->ApplySetting();
    edited->BeginEditOnPage();
    Draw();
    // The area is exactly the fixture's backdrop, so nothing of the page beyond it gets into the
    // picture.
    EXPECT_TRUE(Kt::MatchesGolden(Shot({0, 0, 400, 300}), "panes"));
}
