// The events pane in the real GUI: the data model (Mixcore) and the GUI run as their programs, the
// GUI in its window on a private X server that the test clicks and types into as the user does.
// An event made in the pane (New, a fader-above trigger and a mute action added from the add
// menus by their keys) is held by the data model, and it fires there when a second client moves
// the fader above the trigger's level: the channel mutes.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The Options page's pane below the header (48) and the page's tab list (47).
constexpr int32_t cPaneTop = 48 + 47;
// The Events tab, the eighth of the page's visible tabs of 102 pixels at (0, 9) of the page (the
// stand-alone console hides the plug-ins tab before it).
constexpr Plt_Point cEventsTab{7 * 102 + 51, 48 + 9 + 18};
constexpr Plt_Point cEventsNewButton{413 + 60, cPaneTop + 209 + 20};
// The add buttons of the trigger and action panes (at pane width - 465 in the events pane).
constexpr Plt_Point cAddTrigger{1024 - 465 + 480 - 66 + 20, cPaneTop + 7 + 14};
constexpr Plt_Point cAddAction{1024 - 465 + 480 - 65 + 20, cPaneTop + 217 + 14};
constexpr Plt_Point cEventsQuietPlace{250, 750};

class GUIEventsPane : public Kt::GUIProgramsTest
{
protected:
    GUIEventsPane() : Kt::GUIProgramsTest(true) {}

    bool WaitForChangeAt(Plt_Point inAt, const Plt_Bitmap& inFrom)
    {
        const Plt_Pixel from = inFrom.GetPixel(inAt.x, inAt.y);
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inScreen.GetPixel(inAt.x, inAt.y) != from; });
    }
    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    int32_t Count()
    {
        DM_SnapshotsLock lock;
        return mConsole->GetNumberEvents();
    }
    template <class F> auto ReadEvent(int32_t inNumber, F inRead)
    {
        DM_SnapshotsLock lock;
        const DM_Event* event =
            inNumber <= mConsole->GetNumberEvents() ? mConsole->GetEvent(inNumber) : nullptr;
        return inRead(event);
    }
    uint32_t Trigger(int32_t inNumber)
    {
        return ReadEvent(inNumber, [](const DM_Event* inEvent)
                         { return inEvent ? inEvent->GetTrigger(0).GetWord() : 0u; });
    }
    uint32_t Action(int32_t inNumber)
    {
        return ReadEvent(inNumber, [](const DM_Event* inEvent)
                         { return inEvent ? inEvent->GetAction(0).GetWord() : 0u; });
    }
    // Opens an add menu with a click, as the user does, and walks it with the keys: inDowns items
    // down the first level, then into the first item of each submenu, and chooses. (The menus
    // open clear of the pointer: a release over an item would choose it.)
    void Choose(Plt_Point inAdd, int32_t inDowns)
    {
        mX.Click(inAdd.x, inAdd.y);
        for (int32_t step = 0; step < inDowns; ++step)
            mX.Type(XK_Down);
        mX.Type(XK_Right);
        mX.Type(XK_Right);
        mX.Type(XK_Return);
    }
};
} // namespace

TEST_F(GUIEventsPane, AnEventMadeInThePaneFiresInTheDataModel)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Options page (its tab list drawn where the Inputs page had none), its Events tab (the
    // New button drawn), and a new event: the data model selects it alone.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Type(XK_F7);
    ASSERT_TRUE(WaitForTab(6, lit));
    ASSERT_TRUE(WaitForChangeAt(cEventsTab, start));
    const Plt_Bitmap system = Screen();
    mX.Click(cEventsTab.x, cEventsTab.y);
    mX.Click(cEventsQuietPlace.x, cEventsQuietPlace.y);
    ASSERT_TRUE(WaitForChangeAt(cEventsNewButton, system)) << "the events pane did not show";
    // The show's own events stand first; the new one comes after them.
    const int32_t made = Count() + 1;
    mX.Click(cEventsNewButton.x, cEventsNewButton.y);
    ASSERT_TRUE(Until(
        [&]
        {
            return Count() == made &&
                   ReadEvent(made, [](const DM_Event* inEvent)
                             { return inEvent != nullptr && inEvent->IsSelected(); });
        }))
        << "no new event";

    // Fader Above, channel 1 (the first of each submenu), at the add menu's -60 dB; then
    // Mute Channel (after the four channel actions), channel 1, on and latching.
    DM_EventTriggerInfo trigger;
    trigger.InitAsFader(eEventTriggerType_FaderAbove, DM_StripType(eStripType_Input_MicLine, 0),
                        -600);
    Choose(cAddTrigger, 1);
    ASSERT_TRUE(Until([&] { return Trigger(made) == trigger.GetWord(); }))
        << "the trigger is " << Trigger(made);
    DM_EventActionInfo action;
    action.InitAsMuteChannel(eEventActionType_MuteChannel,
                             DM_StripType(eStripType_Input_MicLine, 0), 1, 2);
    Choose(cAddAction, 5);
    ASSERT_TRUE(Until([&] { return Action(made) == action.GetWord(); }))
        << "the action is " << Action(made);

    // A second client moves the fader from the bottom to 0 dB: the event mutes the channel.
    DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    DM_Property<bool>* mute = DM_GetStripBoolControl(channel, eBoolControlType_Mute);
    ASSERT_NE(mute, nullptr);
    ASSERT_FALSE(mConsole->GetImageValue(*mute));
    mClient->Send(DM_ClientRequest::Set(channel.mFader.GetPropertyID(),
                                        static_cast<int32_t>(channel.mFader.mMinimum)));
    ASSERT_TRUE(Until(
        [&]
        {
            return mConsole->GetImageValue(channel.mFader) ==
                   static_cast<int32_t>(channel.mFader.mMinimum);
        }));
    mClient->Send(DM_ClientRequest::Set(channel.mFader.GetPropertyID(), 0));
    EXPECT_TRUE(Until([&] { return mConsole->GetImageValue(*mute); }))
        << "the event did not mute channel 1";
}
