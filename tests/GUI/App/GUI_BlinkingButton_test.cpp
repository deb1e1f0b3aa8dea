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
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The input direct button on the screen: the strip options image stands at (872, 4) of the page,
// the button (30 x 20) at (9, 2) in it, and the page below the 48-pixel header.
constexpr Plt_Rect cInputDirectButton{881, 54, 911, 74};
// Screens the test takes at most; a GUI that keeps up shows a blink in three.
constexpr int32_t cScreensTaken = 24;
// Turns of the slow phase that a wait for one phase passes over at most.
constexpr int32_t cTurnsPassedOver = 10;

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

// The button's pixels on a screen.
std::vector<Plt_Pixel> ButtonOf(const Plt_Bitmap& inScreen)
{
    std::vector<Plt_Pixel> pixels;
    for (int32_t y = cInputDirectButton.top; y < cInputDirectButton.bottom; ++y)
        for (int32_t x = cInputDirectButton.left; x < cInputDirectButton.right; ++x)
            pixels.push_back(inScreen.GetPixel(x, y));
    return pixels;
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
    // Until the slow phase turns to inPhase after the call: what the client printed before it is
    // passed over, so that the screen taken next is of that turn.
    bool WaitForSlowPhase(bool inPhase)
    {
        std::string line;
        while (mClient->Process().ReadLine(line, 0))
        {
        }
        const DM_Property<bool>& slowPhase = mConsole->mBlinkPhases[1];
        for (int32_t turn = 0; turn < cTurnsPassedOver; ++turn)
        {
            if (!ClientIsToldOf(slowPhase))
                return false;
            if (mConsole->GetImageValue(slowPhase) == inPhase)
                return true;
        }
        return false;
    }
};
} // namespace

TEST_F(GUIBlinkingButton, TheInputDirectButtonBlinksWithTheSlowPhaseAndNothingElseChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    // Channel 1 without an input: its gain knob has nothing to show, so that the knob's active
    // look, which the GUI's first sight of a gain gives it, cannot fall between two screens.
    DM_Property<DM_PatchBayIO>& input = mConsole->mStrips.mMicLineStrips[0].mInput[eSide_Left];
    ASSERT_TRUE(mClient->Send(DM_ClientRequest::Set(input.GetPropertyID(), DM_PatchBayIO())));
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return mConsole->GetImageValue(input).IsNone(); }, kScreenBoundMs));
    StartGUI();
    ASSERT_EQ(Screen().Width(), 1024) << "the GUI came up";
    const DM_StripType target = mConsole->GetImageValue(mConsole->mLastInputTarget);
    ASSERT_EQ(target, mConsole->mStrips.mMicLineStrips[0].GetStripType());
    ASSERT_EQ(target.GetType(), eStripType_Input_MicLine) << "the Inputs page shows a channel";
    DM_Property<bool>* direct =
        DM_GetStripBoolControl(*mConsole->GetStrip(target), eBoolControlType_InputDirect);
    ASSERT_NE(direct, nullptr);
    ASSERT_TRUE(mClient->Send(DM_ClientRequest::Set(direct->GetPropertyID(), true)));
    ASSERT_TRUE(ClientIsToldOf(*direct));

    // A screen at a turn of the slow phase to on, one at the next turn to off, and so on, half a
    // blink apart: consecutive screens differ in the button alone, and a blink is the button
    // lit, dark and lit again (or dark, lit, dark) in three screens running.
    Plt_Bitmap previous;
    std::vector<std::vector<Plt_Pixel>> buttons;
    bool blinked = false;
    for (int32_t taken = 0; taken < cScreensTaken && !blinked; ++taken)
    {
        ASSERT_TRUE(WaitForSlowPhase(taken % 2 == 0));
        Plt_Bitmap screen = Screen();
        ASSERT_EQ(screen.Width(), 1024);
        if (!previous.IsEmpty())
        {
            const Plt_Rect changed = DifferenceOf(previous, screen);
            ASSERT_EQ(changed.Intersect(cInputDirectButton), changed)
                << "the screen changed at (" << changed.left << ", " << changed.top << ")-("
                << changed.right << ", " << changed.bottom << ")";
        }
        buttons.push_back(ButtonOf(screen));
        previous = std::move(screen);
        const size_t n = buttons.size();
        blinked = n >= 3 && buttons[n - 3] != buttons[n - 2] && buttons[n - 3] == buttons[n - 1];
    }
    EXPECT_TRUE(blinked) << "the button did not blink in " << buttons.size() << " screens";
    EXPECT_TRUE(mConsole->GetImageValue(*direct)) << "input direct stayed on throughout";
}
