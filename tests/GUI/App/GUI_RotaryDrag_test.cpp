// A knob dragged in the GUI against the data model as its program: the GUI's application starts
// in this process on a screen in memory, connects its pipes to a running Mixcore and syncs; a knob
// on the page on screen, bound to a channel's control, is dragged through the window system's
// input one pixel at a time. Mixcore applies each strip request, and the knob shows the value
// that the data model settles on once the notifications are back.
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The knob's place on the page, and the page's top on the screen.
constexpr Plt_Point cKnobAt{300, 200};
constexpr int32_t cPageTop = 48;
// The strip-control number of the channel's EQ high gain.
constexpr int32_t cControlNumber = 4;

// What a strip page does when a control's notification arrives: it updates the control's knob.
class KnobHook : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit KnobHook(GUI_RotaryPane* inKnob) : mKnob(inKnob) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override { mKnob->Update(false); }

private:
    GUI_RotaryPane* mKnob;
};

using GUIRotaryDrag = KtGUI::AppWithDataModel;
} // namespace

TEST_F(GUIRotaryDrag, ADragOf60PixelsTakesTheChannelsControlToItsTopAndTheKnobShowsIt)
{
    DM_Strip& channel = mConsole->mStrips.mMicLineStrips[0];
    DM_Control* control = DM_GetStripIntControl(channel, cControlNumber);
    ASSERT_NE(control, nullptr);
    CGUIPage* page = theApp.GetActivePage();
    ASSERT_NE(page, nullptr);
    GUI_PlainStripRotaryControlInterface binding(cControlNumber);
    auto* knob = new GUI_RotaryPane(page, page->GetRootPane(), cKnobAt, -517, 16, &binding, false);
    binding.SetStrip(knob, &channel);
    control->AddValueChangedBehavior(new KnobHook(knob));

    // From the bottom of the control's range.
    control->RequestValue(control->mMinimum);
    ASSERT_TRUE(ServeUntil([&] { return control->GetValue() == control->mMinimum; }));
    knob->Update(false);

    const int32_t x = cKnobAt.x + knob->GetWidth() / 2;
    const int32_t y = cPageTop + cKnobAt.y + knob->GetHeight() / 2;
    Pointer(Plt_RawInput::eKind_Motion, x, y);
    Pointer(Plt_RawInput::eKind_ButtonDown, x, y);
    ASSERT_TRUE(ServeUntil([&] { return knob->IsDragging(); })) << "the press did not start a drag";
    for (int32_t up = 1; up <= 60; ++up)
        Pointer(Plt_RawInput::eKind_Motion, x, y - up);
    Pointer(Plt_RawInput::eKind_ButtonUp, x, y - 60);

    // The data model settles on the top; once its notification is back the knob's ring shows
    // that value. (The cap's frame follows the position the knob last noted, which a notification
    // that moves the ring does not renew: it is not checked here.)
    ASSERT_TRUE(ServeUntil([&] { return control->GetValue() == control->mMaximum; }))
        << "Mixcore holds " << control->GetValue() << ", the top is " << control->mMaximum;
    const int32_t top = control->GetNormalizedValue();
    const int32_t ring = DM_GetEncoderRingPosition(false, top, control->GetLEDRingMode(), false);
    EXPECT_TRUE(ServeUntil([&] { return knob->GetCurrentState() == ring; }))
        << "the knob shows ring " << knob->GetCurrentState() << ", the top is " << ring;
    EXPECT_FALSE(knob->IsDragging());
}
