// The key-handler stack: focus rules, the top-down walks, the modifier properties that keys set,
// and the choice of search by number or by name.
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"

#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A handler that logs every operation as "<name> <operation>" and answers as it is told.
class Handler : public GUI_KeyHandler
{
public:
    // The log is held by reference, so handlers built on one vector write into it together and a
    // test can check the order of calls across handlers. The vector must outlive them.
    Handler(const char* inName, std::vector<std::string>& inLog) : mName(inName), mLog(inLog) {}

    // With these defaults a handler accepts the focus, keeps its place when another one comes, and
    // lets a key pass on to the handler below.
    bool wants = true;
    bool givesUp = false;
    bool takes = false;
    // A search answer of 0 lets the search go on, first to the same handler's plain search and
    // then to the next handler down.
    int32_t byNumber = 0;
    int32_t byName = 0;
    int32_t plain = 0;

    bool OnKeyDown(uint32_t inKey, uint32_t, uint32_t) override { return Note("key down", inKey); }
    bool OnKeyUp(uint32_t inKey, uint32_t, uint32_t) override { return Note("key up", inKey); }
    bool OnSysKeyDown(uint32_t inKey, uint32_t, uint32_t) override
    {
        return Note("sys down", inKey);
    }
    bool OnSysKeyUp(uint32_t inKey, uint32_t, uint32_t) override { return Note("sys up", inKey); }
    bool OnChar(uint32_t inChar, uint32_t, uint32_t) override { return Note("char", inChar); }
    bool OnWheel(int32_t inCode, bool, bool) override { return Note("wheel", inCode); }
    int32_t FindByNumber(const Cmn_String& inText, int32_t) override
    {
        mLog.push_back(mName + " by number " + inText.c_str());
        return byNumber;
    }
    int32_t FindByName(const Cmn_String& inText, int32_t) override
    {
        mLog.push_back(mName + " by name " + inText.c_str());
        return byName;
    }
    int32_t Find(const Cmn_String& inText, int32_t) override
    {
        mLog.push_back(mName + " find " + inText.c_str());
        return plain;
    }
    bool WillGiveUpFocus(GUI_KeyHandler*) override
    {
        mLog.push_back(mName + " give up?");
        return givesUp;
    }
    bool WantsKeyFocus() override
    {
        mLog.push_back(mName + " wants?");
        return wants;
    }

private:
    // One flag answers for keys, characters and the wheel alike. The value is logged as a decimal
    // number, so 'K' appears as 75 and 'x' as 120.
    bool Note(const char* inWhat, uint32_t inValue)
    {
        mLog.push_back(mName + " " + inWhat + " " + std::to_string(inValue));
        return takes;
    }

    std::string mName;
    std::vector<std::string>& mLog;
};

class GUI_KeyHandlerTest : public testing::Test
{
protected:
    std::vector<std::string> mLog;
    KtGUI::FakeShell mShell;
};
} // namespace

TEST_F(GUI_KeyHandlerTest, AnEmptyStackTakesNothing)
{
    // The stack is static and outlives each test, so this holds only if the tests before it have
    // left no handler behind.
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), nullptr);
    EXPECT_FALSE(GUI_KeyHandler::DispatchKeyDown('A', 1, 0));
    EXPECT_FALSE(GUI_KeyHandler::DispatchChar('a', 1, 0));
    EXPECT_FALSE(GUI_KeyHandler::DispatchWheel(3, false, false));
    // With no handler to ask, the result is "not searched", which is distinct from the "no match"
    // that a handler can answer.
    EXPECT_EQ(GUI_KeyHandler::DispatchFind("12", true, eGUI_FindMode_First), eGUI_Find_NotSearched);
}

TEST_F(GUI_KeyHandlerTest, FocusGoesOnlyToHandlersThatWantItAndLeavesOnlyWhenGivenUp)
{
    Handler a("a", mLog), b("b", mLog), c("c", mLog);
    GUI_KeyHandler::SetFocus(&a);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &a);

    // The top already: nothing is asked at all.
    mLog.clear();
    GUI_KeyHandler::SetFocus(&a);
    EXPECT_THAT(mLog, IsEmpty());

    // a keeps its place below b, as it does not give up the focus.
    GUI_KeyHandler::SetFocus(&b);
    // The present top is asked first and the newcomer second. A refusal by a does not stop b from
    // going on top; it only keeps a in the stack.
    EXPECT_THAT(mLog, ElementsAre("a give up?", "b wants?"));
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &b);

    // c does not want the focus; b gives it up and leaves, so a is the top again.
    b.givesUp = true;
    c.wants = false;
    // Removing the old top and adding the new one are separate steps: b is gone although c, for
    // which it made way, is not pushed.
    GUI_KeyHandler::SetFocus(&c);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &a);

    // Null can remove the top but pushes nothing.
    a.givesUp = true;
    GUI_KeyHandler::SetFocus(nullptr);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), nullptr);
}

TEST_F(GUI_KeyHandlerTest, AHandlerStandsInTheStackOnceAndLeavesWhenDestroyed)
{
    Handler a("a", mLog), b("b", mLog);
    GUI_KeyHandler::SetFocus(&a);
    GUI_KeyHandler::SetFocus(&b);
    // b refuses to give up the focus here, so it stays and ends up directly below a.
    GUI_KeyHandler::SetFocus(&a); // moved up, not duplicated
    a.takes = false;
    mLog.clear();
    // Neither handler takes the key, so the walk reaches the bottom and lists the whole stack: a
    // second entry for a would show as a third line.
    GUI_KeyHandler::DispatchKeyDown('K', 1, 0);
    EXPECT_THAT(mLog, ElementsAre("a key down 75", "b key down 75"));
    {
        // c is not removed by hand. Its destructor at the end of the block must take it out, or
        // the static stack would keep a dangling pointer.
        Handler c("c", mLog);
        GUI_KeyHandler::BringToTop(&c);
        EXPECT_EQ(GUI_KeyHandler::GetFocused(), &c);
    }
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &a);
    GUI_KeyHandler::Remove(&a);
    GUI_KeyHandler::Remove(&b);
    GUI_KeyHandler::Remove(nullptr);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), nullptr);
}

TEST_F(GUI_KeyHandlerTest, TheFirstHandlerFromTheTopThatTakesTheKeyEndsTheWalk)
{
    Handler bottom("bottom", mLog), middle("middle", mLog), top("top", mLog);
    for (Handler* h : {&bottom, &middle, &top})
    {
        // BringToTop asks neither "wants?" nor "give up?", so the log checked below starts with
        // the dispatched character.
        GUI_KeyHandler::BringToTop(h);
    }
    // The middle handler ends both walks: top is asked and declines, middle takes the event, and
    // bottom logs nothing.
    middle.takes = true;
    EXPECT_TRUE(GUI_KeyHandler::DispatchChar('x', 1, 0));
    EXPECT_TRUE(GUI_KeyHandler::DispatchWheel(7, false, false));
    EXPECT_THAT(mLog,
                ElementsAre("top char 120", "middle char 120", "top wheel 7", "middle wheel 7"));
    for (Handler* h : {&bottom, &middle, &top})
    {
        GUI_KeyHandler::Remove(h);
    }
}

TEST_F(GUI_KeyHandlerTest, ModifierKeysSetTheirConsolePropertiesBeforeTheWalk)
{
    struct Case
    {
        // The dispatch functions share one signature, so a single table can cover presses and
        // releases of both ordinary and system keys.
        bool (*dispatch)(uint32_t, uint32_t, uint32_t);
        uint32_t key;
        uint32_t flags;
        // The expected shell lines read "modifier", the property number, then 1 for a press or 0
        // for a release. Shift is 0, Control 1, the left Windows key 2 and Alt 3.
        std::vector<std::string> shell;
    };
    const Case cases[] = {
        {GUI_KeyHandler::DispatchKeyDown, kVK_Shift, 0, {"modifier 0 1"}},
        {GUI_KeyHandler::DispatchKeyDown, kVK_Control, 0, {"modifier 1 1"}},
        {GUI_KeyHandler::DispatchKeyDown, kVK_LWin, 0, {"modifier 2 1"}},
        {GUI_KeyHandler::DispatchKeyUp, kVK_Shift, 0, {"modifier 0 0"}},
        {GUI_KeyHandler::DispatchSysKeyDown, kVK_Menu, 0x2000, {"modifier 3 1"}},
        {GUI_KeyHandler::DispatchSysKeyUp, kVK_Menu, 0, {"modifier 3 0"}},
        {GUI_KeyHandler::DispatchKeyDown, 'A', 0, {}},
    };
    for (const Case& c : cases)
    {
        // No handler is pushed in this test, so the properties must be set even when nobody is
        // there to take the key.
        c.dispatch(c.key, 1, c.flags);
        // Take also empties the shell's record; otherwise the last case, a plain 'A', would still
        // see the lines of the modifiers before it.
        EXPECT_EQ(mShell.Take(), c.shell) << c.key;
    }
}

TEST_F(GUI_KeyHandlerTest, F10WithoutAltIsAnOrdinaryKey)
{
    Handler h("h", mLog);
    GUI_KeyHandler::BringToTop(&h);
    // Windows delivers F10 as a system key even without Alt. With flag 0x2000 clear, the press and
    // the release are passed on as ordinary keys; with it set, the key stays a system key.
    GUI_KeyHandler::DispatchSysKeyDown(kVK_F10, 1, 0);
    GUI_KeyHandler::DispatchSysKeyUp(kVK_F10, 1, 0);
    GUI_KeyHandler::DispatchSysKeyDown(kVK_F10, 1, 0x2000);
    EXPECT_THAT(mLog, ElementsAre("h key down 121", "h key up 121", "h sys down 121"));
    GUI_KeyHandler::Remove(&h);
}

TEST_F(GUI_KeyHandlerTest, SearchesGoByNumberOrByNameAsTheFlagSaysThenThePlainSearch)
{
    Handler lower("lower", mLog), upper("upper", mLog);
    GUI_KeyHandler::BringToTop(&lower);
    GUI_KeyHandler::BringToTop(&upper);
    // Both handlers answer 0 to the search by number, and upper answers 0 to the plain one too.
    // The walk therefore gets as far as lower's plain search, whose "no match" is a real answer
    // and becomes the result.
    lower.plain = eGUI_Find_NoMatch;
    EXPECT_EQ(GUI_KeyHandler::DispatchFind("12", true, eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_THAT(mLog, ElementsAre("upper by number 12", "upper find 12", "lower by number 12",
                                  "lower find 12"));
    mLog.clear();
    // The flag decides, not the text.
    upper.byName = eGUI_Find_Found;
    // A hit in the search by name ends everything: upper's plain search is skipped and lower is
    // not asked.
    EXPECT_EQ(GUI_KeyHandler::DispatchFind("12", false, eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_THAT(mLog, ElementsAre("upper by name 12"));
    GUI_KeyHandler::Remove(&lower);
    GUI_KeyHandler::Remove(&upper);
}

// The step a list's selection takes for each scroll code, with 16 rows in view of 40: the
// sideways codes step no list.
TEST(GUI_ListStepTest, EachVerticalCodeStepsAListAndTheSidewaysOnesDoNot)
{
    // A page step is one row less than the view, 16 - 1 = 15, so one row stays in sight. Home and
    // End step by the full count of 40: from row 10, End gives 50, past the last row, so the step
    // alone is not a valid row.
    const struct
    {
        int32_t mCode;
        bool mSteps;
        int32_t mStep;
    } cases[] = {
        {eGUI_Scroll_Up, true, -1},
        {eGUI_Scroll_Down, true, 1},
        {eGUI_Scroll_PageUp, true, -15},
        {eGUI_Scroll_PageDown, true, 15},
        {eGUI_Scroll_Home, true, -40},
        {eGUI_Scroll_End, true, 40},
        {eGUI_Scroll_Left, false, 0},
        {eGUI_Scroll_Right, false, 0},
        {eGUI_Scroll_PageLeft, false, 0},
        {eGUI_Scroll_PageRight, false, 0},
        {eGUI_Scroll_StartHorizontal, false, 0},
        {eGUI_Scroll_EndHorizontal, false, 0},
    };
    for (const auto& c : cases)
    {
        // Starting from 0 in each pass matters for the sideways codes, where the expected step is
        // 0: a value carried over from End would read 40.
        int32_t step = 0;
        EXPECT_EQ(c.mSteps, GUI_ListStep(c.mCode, 16, 40, step)) << c.mCode;
        EXPECT_EQ(c.mStep, step) << c.mCode;
    }
}
