// A blinking button of the Inputs page in the real GUI: the data model (Mixcore) and the GUI run
// as their programs, the GUI in its window on a private X server. With the target channel's input
// direct on, its button follows the console's slow blink phase: at the turns of the phase, which
// a second client of the data model is told of, the screen changes in that button and nowhere
// else, lit and dark by turns.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// The input direct button on the screen: the strip options image stands at (872, 4) of the page,
// the button (30 x 20) at (9, 2) in it, and the page below the 48-pixel header.
constexpr Plt_Rect cInputDirectButton{881, 54, 911, 74};
// Turns of the slow phase the test watches at most; a GUI that keeps up shows a blink in three.
constexpr int32_t cTurnsWatched = 40;

// The smallest rectangle that holds every pixel where the two screens differ; empty when none.
Plt_Rect DifferenceOf(const Plt_Bitmap& inA, const Plt_Bitmap& inB)
{
    Plt_Rect bounds{inA.Width(), inA.Height(), 0, 0};
    for (int32_t y = 0; y < inA.Height(); ++y)
        for (int32_t x = 0; x < inA.Width(); ++x)
            if (inA.GetPixel(x, y) != inB.GetPixel(x, y))
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                          std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
    return bounds.IsEmpty() ? Plt_Rect{} : bounds;
}

// The button's summed brightness: its lit picture is the brighter.
int64_t BrightnessOf(const Plt_Bitmap& inScreen, const Plt_Rect& inRect)
{
    int64_t sum = 0;
    for (int32_t y = inRect.top; y < inRect.bottom; ++y)
        for (int32_t x = inRect.left; x < inRect.right; ++x)
        {
            const Plt_Colour colour = Plt_PixelToColour(inScreen.GetPixel(x, y));
            sum += Plt_GetRValue(colour) + Plt_GetGValue(colour) + Plt_GetBValue(colour);
        }
    return sum;
}

class GUIBlinkingButton : public Kt::GUIProgramsTest
{
protected:
    GUIBlinkingButton() : Kt::GUIProgramsTest(true) {}

    // Until the second client is told of a change of the property.
    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
};
} // namespace

TEST_F(GUIBlinkingButton, TheInputDirectButtonBlinksWithTheSlowPhaseAndNothingElseChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    ASSERT_EQ(Screen().Width(), 1024) << "the GUI came up";
    const DM_StripType target = mConsole->GetImageValue(mConsole->mLastInputTarget);
    ASSERT_EQ(target.GetType(), eStripType_Input_MicLine) << "the Inputs page shows a channel";
    DM_Property<bool>* direct =
        DM_GetStripBoolControl(*mConsole->GetStrip(target), eBoolControlType_InputDirect);
    ASSERT_NE(direct, nullptr);
    ASSERT_TRUE(mClient->Send(DM_ClientRequest::Set(direct->GetPropertyID(), true)));
    ASSERT_TRUE(ClientIsToldOf(*direct));

    // A screen at each turn of the slow phase, half a blink apart: consecutive screens differ in
    // the button alone, and a blink is the button changing twice running, lit and dark by turns.
    const DM_Property<bool>& slowPhase = mConsole->mBlinkPhases[1];
    Plt_Bitmap previous;
    int32_t turns = 0;
    int32_t changesRunning = 0;
    bool lastBrighter = false;
    for (; turns < cTurnsWatched && changesRunning < 2; ++turns)
    {
        ASSERT_TRUE(ClientIsToldOf(slowPhase));
        Plt_Bitmap screen = Screen();
        ASSERT_EQ(screen.Width(), 1024);
        if (previous.IsEmpty())
        {
            previous = std::move(screen);
            continue;
        }
        const Plt_Rect changed = DifferenceOf(previous, screen);
        const bool brighter =
            BrightnessOf(screen, cInputDirectButton) > BrightnessOf(previous, cInputDirectButton);
        previous = std::move(screen);
        if (changed.IsEmpty())
        {
            changesRunning = 0;
            continue;
        }
        ASSERT_EQ(changed.Intersect(cInputDirectButton), changed)
            << "the screen changed at (" << changed.left << ", " << changed.top << ")-("
            << changed.right << ", " << changed.bottom << ")";
        if (changesRunning == 1)
            EXPECT_NE(brighter, lastBrighter) << "the button turned back";
        lastBrighter = brighter;
        ++changesRunning;
    }
    EXPECT_EQ(changesRunning, 2) << "the button did not blink in " << turns
                                 << " turns of the slow phase";
    EXPECT_TRUE(mConsole->GetImageValue(*direct)) << "input direct stayed on throughout";
}
