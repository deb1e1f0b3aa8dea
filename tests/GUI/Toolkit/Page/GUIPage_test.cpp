// The page window on the headless window system: input injected through the display reaching the
// panes, pane timers, the wheel and scroll keys, type-to-find, the page's shortcuts, forwarded
// keystrokes, showing and hiding, and the paint scope.
#include "GUI/Toolkit/Page/GUIPage.h"

#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_MessageBox.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Storage/Kt_StorageDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using KtGUI::LogPane;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace
{
class GUIPageTest : public testing::Test
{
protected:
    // The test mode level outlives a test; resetting it here also covers one that stops early at a
    // failed ASSERT.
    void TearDown() override { Cmn_TestSupport::SetTestModeLevel(0); }

    LogPane* Add(const char* inName, GUI_Pane* inParent, Plt_Rect inFrame)
    {
        return new LogPane(inName, mLog, &mDesk.Page(), inParent, inFrame);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(mLog);
        return taken;
    }
    CGUIPage& Page() { return mDesk.Page(); }
    Kt::Desk& Desk() { return mDesk.Desk(); }
    // A key message as the window system delivers it (repeat 1).
    void SendKey(uint32_t inMessage, uint32_t inKey, uint32_t inFlags = 0)
    {
        // The low word of the parameter is the repeat count and the high word the key flags:
        // 0x2000 there becomes bit 29, which says that Alt is held. SendMessage reaches the page
        // directly, without a pump.
        Page().SendMessage(inMessage, inKey, static_cast<intptr_t>(1 | (inFlags << 16)));
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    std::vector<std::string> mLog;
};

// A handler on top of the stack that searches a list of names.
class Finder : public GUI_KeyHandler
{
public:
    // Construction puts the handler on top of the stack; the tests take it off again with Remove,
    // at their end or, for the scroll targets, at once.
    explicit Finder(std::vector<std::string>& inLog) : mLog(inLog)
    {
        GUI_KeyHandler::BringToTop(this);
    }
    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override
    {
        mLog.push_back(std::string("number ") + inText.c_str() + " " + std::to_string(inMode));
        return eGUI_Find_Found;
    }
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override
    {
        mLog.push_back(std::string("name ") + inText.c_str() + " " + std::to_string(inMode));
        // "zz" is the one name without a match, which lets a test reach the failure message. Mode
        // 0 is typing, 1 Tab and 2 Shift+Tab.
        return inText == "zz" ? eGUI_Find_NoMatch : eGUI_Find_Found;
    }
    bool OnWheel(int32_t inCode, bool inShift, bool inControl) override
    {
        mLog.push_back("wheel " + std::to_string(inCode) + (inShift ? " shift" : "") +
                       (inControl ? " control" : ""));
        return true;
    }

private:
    std::vector<std::string>& mLog;
};
} // namespace

TEST_F(GUIPageTest, InjectedPressDragReleaseAndHoverReachThePanes)
{
    // The frames overlap from (60, 60) to (120, 120), and the pane added later lies on top. At
    // (70, 70) the front pane therefore gets the mouse, at its own point (10, 10).
    LogPane* back = Add("back", mDesk.Root(), {20, 20, 120, 120});
    Add("front", mDesk.Root(), {60, 60, 160, 160});
    Desk().Move(30, 30);
    Desk().Move(70, 70);
    Desk().Press(70, 70);
    // Positions outside are still given relative to the pane: 300 - 60 and 250 - 60 make 240,190.
    Desk().Move(300, 250); // dragged out of the pane: it keeps the mouse
    Desk().Release(300, 250);
    Desk().Move(40, 40);
    mDesk.Pump();
    EXPECT_THAT(Take(),
                ElementsAre("back enter", "back move 10,10", "back leave", "front enter",
                            "front move 10,10", "front down 10,10", "front drag 240,190",
                            "front up 240,190", "front leave", "back enter", "back move 20,20"));
    EXPECT_EQ(Plt_Window::GetCapture(), nullptr);
    EXPECT_EQ(GUI_Pane::GetHoveredPane(), back);
}

TEST_F(GUIPageTest, ARightPressIsCapturedApartFromTheLeft)
{
    Add("pane", mDesk.Root(), {0, 0, 100, 100});
    Desk().Press(10, 10, Kt::Raw::eButton_Right);
    Desk().Release(10, 10, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_THAT(Take(), ElementsAre("pane right down 10,10", "pane right up 10,10"));
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
}

TEST_F(GUIPageTest, BeforeTheConsoleExistsAPressReachesNoPane)
{
    Add("pane", mDesk.Root(), {0, 0, 100, 100});
    mShell.console = false;
    Page().SendMessage(kWM_LButtonDown, kMK_LButton, Plt_MakePointParam(10, 10));
    // The page window takes the capture even though it passes nothing on, so the release has to
    // give it back as well.
    EXPECT_EQ(Plt_Window::GetCapture(), &Page());
    Page().SendMessage(kWM_LButtonUp, 0, Plt_MakePointParam(10, 10));
    EXPECT_EQ(Plt_Window::GetCapture(), nullptr);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUIPageTest, ControlSurfaceModifiersJoinThePressFlags)
{
    class Flags : public GUI_Pane
    {
    public:
        using GUI_Pane::GUI_Pane;
        uint32_t seen = 0;
        bool OnLButtonDown(uint32_t inFlags, int32_t, int32_t) override
        {
            seen = inFlags;
            return true;
        }
    };
    auto* pane = new Flags(&Page(), mDesk.Root(), {0, 0}, {50, 50});
    mShell.surfaceShift = true;
    Page().SendMessage(kWM_LButtonDown, kMK_LButton, Plt_MakePointParam(5, 5));
    EXPECT_EQ(pane->seen, kMK_LButton | kMK_Shift);
    Page().SendMessage(kWM_LButtonUp, 0, Plt_MakePointParam(5, 5));
}

TEST_F(GUIPageTest, PaneTimerIdsAreReusedLowestFirst)
{
    LogPane* a = Add("a", mDesk.Root(), {0, 0, 1, 1});
    LogPane* b = Add("b", mDesk.Root(), {0, 0, 1, 1});
    LogPane* c = Add("c", mDesk.Root(), {0, 0, 1, 1});
    LogPane* d = Add("d", mDesk.Root(), {0, 0, 1, 1});
    // Numbers are places in the timer list counted from 1, and 0 stands for failure, as the null
    // pane further down shows.
    EXPECT_EQ(Page().SetPaneTimer(a, 100), 1u);
    EXPECT_EQ(Page().SetPaneTimer(b, 100), 2u);
    EXPECT_EQ(Page().SetPaneTimer(c, 100), 3u);
    EXPECT_EQ(Page().SetPaneTimer(a, 500), 1u); // a pane has one timer
    EXPECT_TRUE(Page().KillPaneTimer(b, 2));
    EXPECT_EQ(Page().SetPaneTimer(d, 100), 2u);
    EXPECT_TRUE(Page().KillPaneTimer(d, 2));
    EXPECT_TRUE(Page().KillPaneTimer(c, 3)); // the list shrinks to its last used entry
    // With 2 and 3 both freed, a's entry is the last one used, and d lands right behind it.
    EXPECT_EQ(Page().SetPaneTimer(d, 100), 2u);

    // The timers run on the window system's clock; a's period stayed 100 ms.
    Desk().Advance(100);
    mDesk.Pump();
    EXPECT_THAT(Take(), ElementsAre("a timer 1", "d timer 2"));

    KtLog::Mark mark;
    EXPECT_FALSE(Page().KillPaneTimer(a, 9));
    Page().SendMessage(kWM_Timer, 7, 0);
    EXPECT_THAT(mark.Since(),
                HasSubstr("inTimerID > 0 && inTimerID <= CGUIPage::sTimerPaneList.size()"));
    EXPECT_EQ(Page().SetPaneTimer(nullptr, 100), 0u);
    EXPECT_THAT(mark.Since(), HasSubstr("inPaneP != 0"));
    // d still holds number 2, so the list keeps entry 1 as a gap. The timer message below passes
    // the range check and then finds no pane in it.
    Page().KillPaneTimer(a, 1);
    Page().SendMessage(kWM_Timer, 1, 0); // an empty entry
    EXPECT_THAT(mark.Since(), HasSubstr("pane"));
    Page().KillPaneTimer(d, 2);
    EXPECT_THAT(Take(), IsEmpty());
}

// A pane that goes while its timer runs takes the timer with it: its period reaches no deleted
// pane, and its number is free for the next pane (a new pane at the freed address was taken for
// the old one and never had its timer set).
TEST_F(GUIPageTest, APaneThatGoesWhileItsTimerRunsTakesTheTimerWithIt)
{
    LogPane* a = Add("a", mDesk.Root(), {0, 0, 1, 1});
    LogPane* b = Add("b", mDesk.Root(), {0, 0, 1, 1});
    ASSERT_EQ(Page().SetPaneTimer(a, 100), 1u);
    ASSERT_EQ(Page().SetPaneTimer(b, 100), 2u);
    delete a;
    Take();
    Desk().Advance(100);
    mDesk.Pump();
    EXPECT_THAT(Take(), ElementsAre("b timer 2"));
    LogPane* c = Add("c", mDesk.Root(), {0, 0, 1, 1});
    EXPECT_EQ(Page().SetPaneTimer(c, 100), 1u);
    Desk().Advance(100);
    mDesk.Pump();
    // b's second period and c's first fall due at the same moment, so the order is left open.
    EXPECT_THAT(Take(), UnorderedElementsAre("b timer 2", "c timer 1"));
    Page().KillPaneTimer(b, 2);
    Page().KillPaneTimer(c, 1);
}

TEST_F(GUIPageTest, WheelNotchesBecomeScrollCodes)
{
    Finder finder(mLog);
    const auto wheel = [&](int32_t inDelta, uint32_t inFlags)
    {
        // The signed delta goes in the high word and the key flags in the low one. The cast keeps
        // the two's complement bits: -240 arrives as 0xFF10.
        Page().SendMessage(kWM_MouseWheel, (static_cast<uint32_t>(inDelta) << 16) | inFlags, 0);
    };
    wheel(-240, 0);
    // One notch is 120, and a started notch counts whole: 121 gives two codes, as -240 does in the
    // other direction.
    wheel(121, kMK_Shift);
    mShell.surfaceControl = true;
    wheel(120, 0);
    // A locked console drops the wheel: five codes are expected, none of them from the turn that
    // follows.
    mShell.locked = true;
    wheel(120, 0);
    EXPECT_THAT(Take(), ElementsAre("wheel 3", "wheel 3", "wheel 2 shift", "wheel 2 shift",
                                    "wheel 2 control"));
    GUI_KeyHandler::Remove(&finder);
}

TEST_F(GUIPageTest, ScrollKeysGoToTheScrollTargetsOfTheirAxis)
{
    std::vector<std::string> horizontal, vertical;
    Finder hTarget(horizontal), vTarget(vertical);
    // Off the stack, the two can be reached just as scroll targets, so a code in either log proves
    // which axis was chosen.
    GUI_KeyHandler::Remove(&hTarget);
    GUI_KeyHandler::Remove(&vTarget);
    Page().SetScrollTargets(&hTarget, &vTarget);
    GUI_KeyHandler::SetFocus(&Page());
    for (uint32_t key :
         {kVK_Prior, kVK_Next, kVK_End, kVK_Home, kVK_Left, kVK_Up, kVK_Right, kVK_Down})
    {
        SendKey(kWM_KeyDown, key);
    }
    for (uint32_t key : {kVK_Prior, kVK_Next, kVK_Home, kVK_End})
    {
        // Bit 29 makes these Alt combinations, which turn the paging keys from the vertical to the
        // horizontal axis: Page Up is 6 without Alt and 4 with it.
        SendKey(kWM_SysKeyDown, key, 0x2000);
    }
    EXPECT_THAT(vertical,
                ElementsAre("wheel 6", "wheel 7", "wheel 11", "wheel 10", "wheel 2", "wheel 3"));
    EXPECT_THAT(horizontal,
                ElementsAre("wheel 0", "wheel 1", "wheel 4", "wheel 5", "wheel 8", "wheel 9"));
    GUI_KeyHandler::Remove(&Page());
}

TEST_F(GUIPageTest, TypedCharactersSearchByNumberUntilALetterAndAPauseStartsAfresh)
{
    Finder finder(mLog);
    const auto type = [&](char inChar)
    {
        SendKey(kWM_Char, static_cast<uint8_t>(inChar));
    };
    type('1');
    // A pause of exactly 1500 ms still adds to the text, giving 12; one millisecond more starts a
    // new one.
    Desk().Advance(1500);
    type('2');
    Desk().Advance(1501);
    type('1');
    type('a');
    // Backspace takes the letter away, but the search stays by name: "1" is now looked up as a
    // name, not as a number.
    SendKey(kWM_KeyDown, kVK_Back);
    SendKey(kWM_KeyDown, kVK_Back); // one character left: cleared like Delete
    type('z');
    type('z');
    EXPECT_THAT(Take(), ElementsAre("number 1 0", "number 12 0", "number 1 0", "name 1a 0",
                                    "name 1 0", "name z 0", "name zz 0"));
    // Footer field 4 shows the text being searched and field 5 the outcome. A hit empties field 5;
    // a miss empties 4 and puts the message in 5.
    EXPECT_THAT(mShell.Take(),
                ElementsAre("footer 4 Find '1' -1", "footer 5  0", "footer 4 Find '12' -1",
                            "footer 5  0", "footer 4 Find '1' -1", "footer 5  0",
                            "footer 4 Find '1a' -1", "footer 5  0", "footer 4 Find '1' -1",
                            "footer 5  0", "footer 4 Find Text Cleared. -1", "footer 4 Find 'z' -1",
                            "footer 5  0", "footer 4  0", "footer 5 No Match for 'zz' -1"));
    // Tab searches on, Shift+Tab back.
    SendKey(kWM_KeyDown, kVK_Tab);
    GUI_Utilities::SetModifierOverride(true, false, false);
    SendKey(kWM_KeyDown, kVK_Tab);
    GUI_Utilities::ClearModifierOverride();
    EXPECT_THAT(Take(), ElementsAre("name zz 1", "name zz 2"));
    GUI_KeyHandler::Remove(&finder);
}

TEST_F(GUIPageTest, CharactersThatAreNotTextOrComeWithControlDoNotSearch)
{
    Finder finder(mLog);
    SendKey(kWM_Char, 0x1F);
    GUI_Utilities::SetModifierOverride(false, true, false);
    SendKey(kWM_Char, 'a');
    // Cleared before the lock is set, so that the lock alone has to stop the next character.
    GUI_Utilities::ClearModifierOverride();
    mShell.locked = true;
    SendKey(kWM_Char, 'a');
    EXPECT_THAT(Take(), IsEmpty());
    GUI_KeyHandler::Remove(&finder);
}

TEST_F(GUIPageTest, ThePagesShortcutsRequestWhatTheConsoleShouldDo)
{
    struct Case
    {
        uint32_t key;
        bool control;
        std::vector<std::string> shell;
    };
    mShell.alertCopies = true;
    // The function keys count from zero here: F1 + 2 is F3 and asks for page 2. Plain Q shows that
    // the shortcut needs Control.
    const Case cases[] = {
        {kVK_F1 + 2, false, {"page 2"}},       {kVK_F1 + 6, false, {"page 6"}},
        {kVK_Escape, false, {"command 15 0"}}, {'Q', true, {"shut down 1"}},
        {'C', true, {"alert copied"}},         {'Q', false, {}},
    };
    for (const Case& c : cases)
    {
        GUI_Utilities::SetModifierOverride(false, c.control, false);
        SendKey(kWM_KeyDown, c.key);
        GUI_Utilities::ClearModifierOverride();
        EXPECT_EQ(mShell.Take(), c.shell) << c.key;
    }
    // With an open alert that has a Cancel button, Escape presses it and sends nothing.
    mShell.alertLabels = {"Cancel"};
    SendKey(kWM_KeyDown, kVK_Escape);
    EXPECT_THAT(mShell.Take(), ElementsAre("alert press Cancel"));
}

TEST_F(GUIPageTest, TestModeKeysNeedTestModeAndTheirModifiers)
{
    const auto key = [&](uint32_t inKey, bool inControl, bool inWindows)
    {
        if (inControl)
            Desk().KeyDown(kVK_LControl);
        if (inWindows)
            Desk().KeyDown(kVK_LWin);
        // Delivers the modifier keys before the key itself is sent, since SendKey does not wait
        // for the queue.
        mDesk.Pump();
        SendKey(kWM_KeyDown, inKey);
        if (inWindows)
            Desk().KeyUp(kVK_LWin);
        if (inControl)
            Desk().KeyUp(kVK_LControl);
        mDesk.Pump();
        std::vector<std::string> requests;
        for (const std::string& line : mShell.Take())
        {
            if (line.rfind("modifier", 0) != 0)
                requests.push_back(line);
        }
        return requests;
    };
    EXPECT_THAT(key(kVK_Return, true, false), IsEmpty()); // not in test mode
    Cmn_TestSupport::SetTestModeLevel(1);
    mShell.alertLabels = {"OK"};
    mShell.alertCodes = {5};
    EXPECT_THAT(key(kVK_Return, true, false), ElementsAre("command 5 3"));
    // The Windows key turns the same key from a command to the console into an answer to the open
    // alert.
    EXPECT_THAT(key(kVK_Return, true, true), ElementsAre("alert press OK"));
    EXPECT_THAT(key(kVK_Add, true, false), ElementsAre("command 5 10"));
    EXPECT_THAT(key(kVK_Subtract, true, false), ElementsAre("command 5 11"));
    EXPECT_THAT(key(kVK_Add, true, true), ElementsAre("alert next"));
    // The key stands for a button's position, and the answer sent is that button's code: 5, the
    // one set above.
    EXPECT_THAT(key(kVK_Numpad0 + 2, true, true), ElementsAre("alert respond 5"));
    EXPECT_THAT(key(kVK_Numpad0 + 1, true, true), IsEmpty()); // no far-left button
    EXPECT_THAT(key(kVK_Decimal, true, false), ElementsAre("preview 2"));
    // The key toggles: it asks for 2 while no preview runs and for 0 while one does.
    mShell.preview = true;
    EXPECT_THAT(key(kVK_Decimal, true, false), ElementsAre("preview 0"));
    EXPECT_THAT(key(kVK_Decimal, false, false), IsEmpty());
}

TEST_F(GUIPageTest, AForwardedKeystrokeCarriesItsOwnModifiersWhileItIsHandled)
{
    class Watcher : public GUI_KeyHandler
    {
    public:
        std::vector<bool> shiftSeen;
        // Records Shift at the moment of handling, when the override counts, and returns true so
        // that the key goes no further.
        bool OnKeyDown(uint32_t, uint32_t, uint32_t) override
        {
            shiftSeen.push_back(GUI_Utilities::IsShiftKeyDown());
            return true;
        }
    } watcher;
    GUI_KeyHandler::BringToTop(&watcher);
    // Bit 31 of the forwarded value says that Shift was held; the low word is the key. The second
    // call lacks the bit and must not inherit Shift from the first.
    Page().OnForwardedKey('A' | (1u << 31), 1);
    Page().OnForwardedKey('A', 1);
    EXPECT_THAT(watcher.shiftSeen, ElementsAre(true, false));
    EXPECT_FALSE(GUI_Utilities::IsShiftKeyDown());
    GUI_KeyHandler::Remove(&watcher);

    // A character that no handler and no shortcut takes is typed to the search.
    Finder finder(mLog);
    // The character travels in the bits from 16 up, beside the key code. With the watcher removed,
    // it falls through to the search.
    Page().OnForwardedKey('7' | ('7' << 16), 1);
    EXPECT_THAT(Take(), ElementsAre("number 7 0"));
    GUI_KeyHandler::Remove(&finder);
}

TEST_F(GUIPageTest, ShowingGivesThePageTheFocusAndTellsThePanesHidingLeavesTheHoverChain)
{
    LogPane* pane = Add("pane", mDesk.Root(), {0, 0, 100, 100});
    pane->wantsFocus = true;
    Desk().Move(10, 10);
    mDesk.Pump();
    // Hiding makes the hovered pane lose the mouse first and then hear that the page is hidden.
    // Showing does not bring the hover back by itself.
    Page().ShowWindow(kSW_Hide);
    EXPECT_NE(GUI_KeyHandler::GetFocused(), &Page());
    Page().ShowWindow(kSW_Show);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &Page());
    EXPECT_THAT(Take(), ElementsAre("pane enter", "pane move 10,10", "pane leave",
                                    "pane page hidden", "pane page shown"));
    EXPECT_EQ(GUI_Pane::GetHoveredPane(), nullptr);
    GUI_KeyHandler::Remove(&Page());
}

TEST_F(GUIPageTest, CommandsCancelTheCaptureAndDeactivationDropsItQuietly)
{
    Add("pane", mDesk.Root(), {0, 0, 100, 100});
    Page().SendMessage(kWM_LButtonDown, kMK_LButton, Plt_MakePointParam(10, 10));
    Page().SendMessage(kWM_Command, 42, 0);
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
    Page().SendMessage(kWM_LButtonDown, kMK_LButton, Plt_MakePointParam(10, 10));
    // Zero says the application is being deactivated. Pane and window capture both go, but the
    // pane gets no call: the log ends with its second press.
    Page().SendMessage(kWM_ActivateApp, 0, 0);
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
    EXPECT_EQ(Plt_Window::GetCapture(), nullptr);
    EXPECT_THAT(Take(),
                ElementsAre("pane down 10,10", "pane capture cancelled 42", "pane down 10,10"));
}

TEST_F(GUIPageTest, APopupAnswerSentToThePageReachesTheWaitingPane)
{
    LogPane* pane = Add("pane", mDesk.Root(), {0, 0, 10, 10});
    GUI_Pane::SetPopupPane(pane);
    // The answer packs both numbers before the text: "2:9|Delete" is 2, 9 and Delete. The string
    // is allocated here and handed over with the message.
    Page().SendMessage(kWM_App, reinterpret_cast<uintptr_t>(pane),
                       reinterpret_cast<intptr_t>(new Cmn_String("2:9|Delete")));
    EXPECT_THAT(Take(), ElementsAre("pane popup text Delete 2 9"));
}

TEST_F(GUIPageTest, ASecondPaintScopeReportsAndLeavesItsAreaForTheNextPaint)
{
    Plt_DC* dc = Page().GetDrawingDC();
    ASSERT_NE(dc, nullptr);
    // Paints what is pending first, so that the update region checked at the end holds nothing but
    // what the scopes leave.
    mDesk.Pump();
    KtLog::Mark mark;
    {
        CGUIPage::OffscreenCopy owner(&Page(), {0, 0, 50, 50}, true);
        EXPECT_NE(Page().GetOffscreenCopy(), nullptr);
        // The copy is already held by owner, so this scope reports and puts its rectangle into the
        // update region. The inactive one after it leaves no area behind.
        CGUIPage::OffscreenCopy second(&Page(), {60, 60, 70, 70}, true);
        CGUIPage::OffscreenCopy inactive(&Page(), {80, 80, 90, 90}, false);
    }
    EXPECT_EQ(Page().GetOffscreenCopy(), nullptr);
    EXPECT_THAT(mark.Since(), HasSubstr("GetOffscreenCopyPending!"));
    EXPECT_TRUE(Page().GetUpdateRgn().SamePixels(Plt_Region({60, 60, 70, 70})));
}

// A field is taken when it can be seen or is not selected: only a hidden, selected one is passed.
TEST_F(GUIPageTest, TabStopsSkipOnlyFieldsThatAreHiddenAndSelected)
{
    class Field : public LogPane, public GUI_TabStop
    {
    public:
        using LogPane::LogPane;
        bool selected = false;
        GUI_Pane& GetTabStopPane() override { return *this; }
        bool IsSelected() const override { return selected; }
        void BeginEditOnPage() override { Log("edit"); }
    };
    std::vector<Field*> fields;
    for (const char* name : {"f0", "f1", "f2", "f3"})
    {
        fields.push_back(new Field(name, mLog, &Page(), mDesk.Root(), {0, 0, 10, 10}));
        EXPECT_EQ(Page().RegisterEditPane(fields.back()), static_cast<int32_t>(fields.size()) - 1);
    }
    fields[1]->SetVisible(false, false); // hidden and selected: passed over
    fields[1]->selected = true;
    fields[2]->SetVisible(false, false); // hidden, not selected
    fields[3]->selected = true;          // visible, selected
    // Forward from f0, f1 is passed and f2 taken, although hidden, because it is not selected.
    // Backward from f0 the search wraps to f3.
    Page().EditNextPane(0);
    Page().EditPreviousPane(0);
    Page().EditNextPane(3);     // wraps to the first
    Page().EditPreviousPane(2); // passes the hidden, selected one
    EXPECT_THAT(Take(), ElementsAre("f2 edit", "f3 edit", "f0 edit", "f0 edit"));
}

TEST_F(GUIPageTest, SelectingAStripAsksOnlyForAStripThatExists)
{
    // The request carries 259, which is 256 + 3: the type in the high part and the strip number 3
    // in the low byte. The default strip that follows asks for nothing.
    Page().SelectStrip(DM_StripType::Make(eStripType_Input_MicLine, 3));
    Page().SelectStrip(DM_StripType());
    EXPECT_THAT(mShell.Take(), ElementsAre("select strip 259"));
}

TEST(GUIPagePreview, TheOverlayShowsWhileTheConsolePreviewsASnapshot)
{
    KtGUI::FakeShell shell;
    KtGUI::PageDesk desk({0, 48, 1024, 723}); // where the pages lie, between header and footer
    desk.Page().SetShowsPreviewOverlay(true);
    std::vector<std::string> log;
    new LogPane("panel", log, &desk.Page(), desk.Root(), {0, 0, 1024, 675}, Plt_RGB(0, 0, 0));
    desk.Page().Invalidate();
    desk.Pump();
    // Centred across the page, its middle 283 pixels below the page's middle.
    const auto overlayPixel = [&]
    {
        // Page height 675 puts the middle at 337.5, and 283 below it is row 620; the 48 leads from
        // the page to the screen. Column 350 lies left of the centre at 512, within the band.
        return Plt_PixelToColour(desk.Display().Screen().GetPixel(350, 48 + 620));
    };
    EXPECT_EQ(overlayPixel(), 0u);
    shell.preview = true;
    desk.Page().UpdatePreviewOverlay(true);
    desk.Pump();
    EXPECT_GT(Plt_GetRValue(overlayPixel()), 150); // the amber band
    EXPECT_LT(Plt_GetBValue(overlayPixel()), 80);
    shell.preview = false;
    // The pixel has to return to the panel's black, so taking the overlay down must also repaint
    // what it covered.
    desk.Page().UpdatePreviewOverlay(true);
    desk.Pump();
    EXPECT_EQ(overlayPixel(), 0u);
}

TEST_F(GUIPageTest, TheReferenceKeysKeepTheAutoSaveAndCompareTheStateWithIt)
{
    if (!gLSFolderFinder.IsInitialized())
    {
        gLSFolderFinder.Init();
    }
    Cmn_String autoSave, temp;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(autoSave, eLS_Folder_AutoSave, true));
    ASSERT_TRUE(gLSFolderFinder.FindFolder(temp, eCmn_Folder_Temp, true));
    LS_ShowFile document;
    KtSt::FillDocument(document, 0, 2);
    document.SetPath(autoSave);
    document.SetFileName(kAutoSaveFileName);
    St_SaveParameters parameters;
    ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);

    Plt_ScriptedMessageBox box;
    // The scripted box records the messages instead of showing them, so the test does not wait for
    // a click. The former backend is put back before box goes out of scope.
    Plt_MessageBoxBackend* previous = Plt_SetMessageBoxBackend(&box);
    Cmn_TestSupport::SetTestModeLevel(1);
    const auto withControl = [&](uint32_t inKey)
    {
        Desk().KeyDown(kVK_LControl);
        mDesk.Pump();
        SendKey(kWM_KeyDown, inKey);
        Desk().KeyUp(kVK_LControl);
        mDesk.Pump();
    };
    // Control and the multiply key copy the auto-save file to RefAutoSave.kro in the temp folder;
    // the sizes are compared below, not the bytes.
    withControl(kVK_Multiply);
    const std::string reference = (temp + "RefAutoSave.kro").ToUTF8().c_str();
    EXPECT_TRUE(std::filesystem::exists(reference));
    EXPECT_EQ(std::filesystem::file_size(reference),
              std::filesystem::file_size((autoSave + kAutoSaveFileName).ToUTF8().c_str()));
    // Nothing has been saved since the reference was made, so the comparison has to find the
    // states equal.
    withControl(kVK_Divide);
    Plt_SetMessageBoxBackend(previous);

    std::vector<std::string> asked;
    for (const Plt_ScriptedMessageBox::Shown& shown : box.GetShown())
    {
        asked.push_back(shown.mCaption + ": " + shown.mText);
    }
    EXPECT_THAT(
        asked, Contains("Reference State Created: The current state has been saved as reference."));
    EXPECT_THAT(asked, Contains("No Changes: The two states are equal."));
}
