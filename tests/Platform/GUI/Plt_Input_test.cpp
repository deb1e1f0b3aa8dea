// Window input as Windows messages, through the headless display: the translation that the SDL
// window uses too.
#include "tests/Support/Kt_TestEnv.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_Png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using testing::ElementsAre;
using Raw = Plt_RawInput;

constexpr int32_t Param(uint32_t inScan, uint32_t inFlags = 0)
{
    return static_cast<int32_t>(1u | (inScan << 16) | inFlags);
}
constexpr uint32_t kUp = kKeyFlag_WasDown | kKeyFlag_Released;

struct Display
{
    Plt_HeadlessDisplay display{64, 48};

    std::vector<Plt_WindowMessage> Send(std::initializer_list<Raw> inInputs)
    {
        for (const Raw& input : inInputs)
        {
            display.Inject(input);
        }
        std::vector<Plt_WindowMessage> messages;
        Plt_WindowMessage message;
        while (display.PeekMessage(message))
        {
            messages.push_back(message);
        }
        return messages;
    }
};

TEST(Plt_Input, KeysAndTypedCharacters)
{
    Display d;
    EXPECT_THAT(d.Send({Raw::Key(Raw::eKind_KeyDown, kVK_LShift), Raw::Key(Raw::eKind_KeyDown, 'A'),
                        Raw::Text("A"), Raw::Key(Raw::eKind_KeyUp, 'A'),
                        Raw::Key(Raw::eKind_KeyUp, kVK_LShift)}),
                ElementsAre(Plt_WindowMessage{kWM_KeyDown, kVK_Shift, Param(0x2A)},
                            Plt_WindowMessage{kWM_KeyDown, 'A', Param(0x1E)},
                            Plt_WindowMessage{kWM_Char, 'A', Param(0x1E)},
                            Plt_WindowMessage{kWM_KeyUp, 'A', Param(0x1E, kUp)},
                            Plt_WindowMessage{kWM_KeyUp, kVK_Shift, Param(0x2A, kUp)}));

    // Keys that type control characters, an extended key, a repeat and a code-page character.
    Raw repeat = Raw::Key(Raw::eKind_KeyDown, kVK_Return);
    repeat.repeat = true;
    EXPECT_THAT(
        d.Send({Raw::Key(Raw::eKind_KeyDown, kVK_Return), repeat,
                Raw::Key(Raw::eKind_KeyDown, kVK_Escape),
                Raw::Key(Raw::eKind_KeyDown, kVK_RControl), Raw::Key(Raw::eKind_KeyDown, 'C'),
                Raw::Key(Raw::eKind_KeyUp, kVK_RControl), Raw::Text("\xC3\xA9")}),
        ElementsAre(Plt_WindowMessage{kWM_KeyDown, kVK_Return, Param(0x1C)},
                    Plt_WindowMessage{kWM_Char, '\r', Param(0x1C)},
                    Plt_WindowMessage{kWM_KeyDown, kVK_Return, Param(0x1C, kKeyFlag_WasDown)},
                    Plt_WindowMessage{kWM_Char, '\r', Param(0x1C, kKeyFlag_WasDown)},
                    Plt_WindowMessage{kWM_KeyDown, kVK_Escape, Param(0x01)},
                    Plt_WindowMessage{kWM_Char, 0x1B, Param(0x01)},
                    Plt_WindowMessage{kWM_KeyDown, kVK_Control, Param(0x1D, kKeyFlag_Extended)},
                    Plt_WindowMessage{kWM_KeyDown, 'C', Param(0x2E)},
                    Plt_WindowMessage{kWM_Char, 3, Param(0x2E)},
                    Plt_WindowMessage{kWM_KeyUp, kVK_Control, Param(0x1D, kKeyFlag_Extended | kUp)},
                    Plt_WindowMessage{kWM_Char, 0xE9, Param(0x2E)}));
    EXPECT_TRUE(d.display.Input().IsKeyDown('C'));
    EXPECT_FALSE(d.display.Input().IsKeyDown(kVK_Control));
}

TEST(Plt_Input, AltMakesSystemKeysWithTheContextBit)
{
    Display d;
    EXPECT_THAT(
        d.Send({Raw::Key(Raw::eKind_KeyDown, kVK_LMenu), Raw::Key(Raw::eKind_KeyDown, 'F'),
                Raw::Text("f"), Raw::Key(Raw::eKind_KeyUp, 'F'),
                Raw::Key(Raw::eKind_KeyUp, kVK_LMenu), Raw::Key(Raw::eKind_KeyDown, kVK_F10),
                Raw::Key(Raw::eKind_KeyUp, kVK_F10)}),
        ElementsAre(Plt_WindowMessage{kWM_SysKeyDown, kVK_Menu, Param(0x38, kKeyFlag_AltDown)},
                    Plt_WindowMessage{kWM_SysKeyDown, 'F', Param(0x21, kKeyFlag_AltDown)},
                    Plt_WindowMessage{kWM_SysChar, 'f', Param(0x21, kKeyFlag_AltDown)},
                    Plt_WindowMessage{kWM_SysKeyUp, 'F', Param(0x21, kKeyFlag_AltDown | kUp)},
                    Plt_WindowMessage{kWM_SysKeyUp, kVK_Menu, Param(0x38, kUp)},
                    Plt_WindowMessage{kWM_SysKeyDown, kVK_F10, Param(0x44)},
                    Plt_WindowMessage{kWM_SysKeyUp, kVK_F10, Param(0x44, kUp)}));
    // Control with Alt (AltGr) types plain keys.
    EXPECT_THAT(
        d.Send({Raw::Key(Raw::eKind_KeyDown, kVK_LControl), Raw::Key(Raw::eKind_KeyDown, kVK_RMenu),
                Raw::Key(Raw::eKind_KeyDown, 'E'), Raw::Text("\xE2\x82\xAC")}),
        ElementsAre(Plt_WindowMessage{kWM_KeyDown, kVK_Control, Param(0x1D)},
                    Plt_WindowMessage{kWM_KeyDown, kVK_Menu,
                                      Param(0x38, kKeyFlag_Extended | kKeyFlag_AltDown)},
                    Plt_WindowMessage{kWM_KeyDown, 'E', Param(0x12, kKeyFlag_AltDown)},
                    Plt_WindowMessage{kWM_Char, 0x80, Param(0x12, kKeyFlag_AltDown)}));
}

TEST(Plt_Input, MouseButtonsCarryTheirFlagsAndDoubleClicks)
{
    Display d;
    EXPECT_THAT(
        d.Send({Raw::Pointer(Raw::eKind_Motion, 10, 20), Raw::Key(Raw::eKind_KeyDown, kVK_LShift),
                Raw::Pointer(Raw::eKind_ButtonDown, 11, 20),
                Raw::Pointer(Raw::eKind_ButtonDown, 11, 20, Raw::eButton_Right),
                Raw::Pointer(Raw::eKind_ButtonUp, -5, 3), Raw::Key(Raw::eKind_KeyUp, kVK_LShift),
                Raw::Pointer(Raw::eKind_ButtonUp, -5, 3, Raw::eButton_Right),
                Raw::Pointer(Raw::eKind_ButtonDown, 4, 4, Raw::eButton_Left, 2),
                Raw::Pointer(Raw::eKind_ButtonUp, 4, 4),
                Raw::Pointer(Raw::eKind_ButtonDown, 4, 4, Raw::eButton_Middle, 3)}),
        ElementsAre(
            Plt_WindowMessage{kWM_MouseMove, 0, Plt_MakePointParam(10, 20)},
            Plt_WindowMessage{kWM_KeyDown, kVK_Shift, Param(0x2A)},
            Plt_WindowMessage{kWM_LButtonDown, kMK_LButton | kMK_Shift, Plt_MakePointParam(11, 20)},
            Plt_WindowMessage{kWM_RButtonDown, kMK_LButton | kMK_RButton | kMK_Shift,
                              Plt_MakePointParam(11, 20)},
            Plt_WindowMessage{kWM_LButtonUp, kMK_RButton | kMK_Shift, 0x0003FFFB},
            Plt_WindowMessage{kWM_KeyUp, kVK_Shift, Param(0x2A, kUp)},
            Plt_WindowMessage{kWM_RButtonUp, 0, 0x0003FFFB},
            Plt_WindowMessage{kWM_LButtonDblClk, kMK_LButton, Plt_MakePointParam(4, 4)},
            Plt_WindowMessage{kWM_LButtonUp, 0, Plt_MakePointParam(4, 4)},
            Plt_WindowMessage{kWM_MButtonDown, kMK_MButton, Plt_MakePointParam(4, 4)}));
}

TEST(Plt_Input, WheelStepsOf120AtTheCursor)
{
    Display d;
    Raw up = Raw::Of(Raw::eKind_Wheel);
    up.wheelY = 1;
    Raw downAndRight = Raw::Of(Raw::eKind_Wheel);
    downAndRight.wheelY = -2;
    downAndRight.wheelX = 1;
    EXPECT_THAT(d.Send({Raw::Pointer(Raw::eKind_Motion, 30, 40),
                        Raw::Key(Raw::eKind_KeyDown, kVK_LControl), up, downAndRight}),
                ElementsAre(testing::_, testing::_,
                            Plt_WindowMessage{kWM_MouseWheel, (120u << 16) | kMK_Control,
                                              Plt_MakePointParam(30, 40)},
                            Plt_WindowMessage{kWM_MouseWheel,
                                              (static_cast<uint32_t>(-240) << 16) | kMK_Control,
                                              Plt_MakePointParam(30, 40)},
                            Plt_WindowMessage{kWM_MouseHWheel, (120u << 16) | kMK_Control,
                                              Plt_MakePointParam(30, 40)}));
}

TEST(Plt_Input, TheFirstFingerIsTheLeftButton)
{
    Display d;
    Raw first = Raw::Pointer(Raw::eKind_TouchDown, 100, 50);
    first.finger = 7;
    Raw second = Raw::Pointer(Raw::eKind_TouchDown, 1, 1);
    second.finger = 8;
    Raw move = Raw::Pointer(Raw::eKind_TouchMove, 101, 52);
    move.finger = 7;
    Raw lift = Raw::Pointer(Raw::eKind_TouchUp, 102, 53);
    lift.finger = 7;
    EXPECT_THAT(
        d.Send({first, second, move, lift}),
        ElementsAre(Plt_WindowMessage{kWM_MouseMove, 0, Plt_MakePointParam(100, 50)},
                    Plt_WindowMessage{kWM_LButtonDown, kMK_LButton, Plt_MakePointParam(100, 50)},
                    Plt_WindowMessage{kWM_MouseMove, kMK_LButton, Plt_MakePointParam(101, 52)},
                    Plt_WindowMessage{kWM_LButtonUp, 0, Plt_MakePointParam(102, 53)}));
}

TEST(Plt_Input, LosingTheFocusForgetsKeysAndButtons)
{
    Display d;
    EXPECT_THAT(d.Send({Raw::Key(Raw::eKind_KeyDown, kVK_LControl),
                        Raw::Pointer(Raw::eKind_ButtonDown, 1, 1), Raw::Of(Raw::eKind_FocusLost),
                        Raw::Pointer(Raw::eKind_Motion, 2, 2), Raw::Of(Raw::eKind_FocusGained),
                        Raw::Of(Raw::eKind_Leave), Raw::Of(Raw::eKind_Close)}),
                ElementsAre(testing::_, testing::_, Plt_WindowMessage{kWM_ActivateApp, 0, 0},
                            Plt_WindowMessage{kWM_MouseMove, 0, Plt_MakePointParam(2, 2)},
                            Plt_WindowMessage{kWM_ActivateApp, 1, 0},
                            Plt_WindowMessage{kWM_MouseLeave, 0, 0},
                            Plt_WindowMessage{kWM_Close, 0, 0}));
    EXPECT_FALSE(d.display.Input().IsKeyDown(kVK_Control));
}

TEST(Plt_HeadlessDisplay, WaitableIsSignalledWhileInputWaits)
{
    Plt_HeadlessDisplay display(8, 8);
    const Plt_Waitable waitable = display.GetWaitable();
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 0), kPlt_WaitTimeout);
    display.Inject(Raw::Pointer(Raw::eKind_ButtonDown, 1, 1));
    display.Inject(Raw::Pointer(Raw::eKind_ButtonUp, 1, 1));
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 1000), 0);
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 0), 0) << "level-triggered: a wait takes nothing";
    Plt_WindowMessage message;
    ASSERT_TRUE(display.PeekMessage(message));
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 0), 0) << "one message still waits";
    ASSERT_TRUE(display.PeekMessage(message));
    EXPECT_EQ(message.message, kWM_LButtonUp);
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 0), kPlt_WaitTimeout);
    EXPECT_FALSE(display.PeekMessage(message));
}

TEST(Plt_HeadlessDisplay, KeepsTheCursorShown)
{
    Plt_HeadlessDisplay display(8, 8);
    EXPECT_EQ(display.GetCursor(), ePlt_Cursor_Arrow);
    EXPECT_EQ(display.SetCursor(ePlt_Cursor_AppStarting), ePlt_Cursor_Arrow);
    EXPECT_EQ(display.SetCursor(static_cast<EPlt_Cursor>(9)), ePlt_Cursor_AppStarting);
    EXPECT_EQ(display.GetCursor(), ePlt_Cursor_Arrow) << "an unknown cursor shows the arrow";
}

TEST(Plt_HeadlessDisplay, ShowsOnlyWhatWasPresented)
{
    Plt_HeadlessDisplay display;
    EXPECT_EQ(display.FrameBuffer().Width(), 1024);
    EXPECT_EQ(display.FrameBuffer().Height(), 768);
    Plt_DC dc(&display.FrameBuffer());
    dc.FillRect({0, 0, 1024, 768}, Plt_Brush::Solid(Plt_RGB(10, 20, 30)));
    display.Present({100, 100, 200, 150});
    EXPECT_EQ(display.PresentCount(), 1);
    EXPECT_EQ(display.Screen().GetPixel(150, 120) & 0xFFFFFF,
              Plt_ColourToPixel(Plt_RGB(10, 20, 30)));
    EXPECT_EQ(display.Screen().GetPixel(99, 120), 0u);

    const std::string path = Kt::HomeFolder() + "/screen.png";
    ASSERT_TRUE(display.SaveScreenshot(path));
    Plt_Bitmap shot;
    ASSERT_TRUE(Plt_Png::Read(path, shot, Plt_Png::eAlpha_None));
    EXPECT_EQ(shot.GetDIBits(false), display.Screen().GetDIBits(false));
}
} // namespace
