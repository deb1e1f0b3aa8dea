// The GUI's own settings: observable values with their ranges and timed modes, and the collection
// that loads them from the registry and saves them back.
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Settings/GUI_SettingValue.h"

#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Registry.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Counts its notifications; what it does on a notification is up to the test.
class CountingObserver : public GUI_SettingObserver
{
public:
    using GUI_SettingObserver::GUI_SettingObserver;
    // The count goes up before the callback runs, so a callback that reads it already sees the
    // current notification included.
    void Notify() override
    {
        ++count;
        if (onNotify)
            onNotify();
    }
    int count = 0;
    // Empty unless a test fills it. Notify checks it first because calling an empty std::function
    // throws.
    std::function<void()> onNotify;
};

using GUI_SettingValueTest = KtLog::ReportTest<>;
} // namespace

TEST_F(GUI_SettingValueTest, EverySetNotifiesInOrderEvenWithTheSameValue)
{
    GUI_SettingValue<int32_t> setting(4);
    std::vector<std::string> order;
    // The callbacks hold a reference to the list, so it is declared before them and destroyed
    // after them.
    GUI_SettingCallback first(&setting, [&] { order.push_back("first"); });
    GUI_SettingCallback second(&setting, [&] { order.push_back("second"); });
    // 4 is already the value, yet this call must add the first "first", "second" pair. If equal
    // values were skipped, the list would end with two entries instead of four.
    setting.Set(4);
    setting.Set(5);
    EXPECT_EQ(setting.Get(), 5);
    EXPECT_THAT(order, ElementsAre("first", "second", "first", "second"));
}

TEST_F(GUI_SettingValueTest, ARangedSettingRefusesValuesOutsideItsRange)
{
    GUI_RangedSettingValue tab(0, 3);
    EXPECT_EQ(tab.Get(), 0);
    CountingObserver observer(&tab);
    // Both ends belong to the range: 3 is the maximum and is accepted with one notification.
    tab.Set(3);
    EXPECT_EQ(observer.count, 1);
    // One step above and one step below the range. Neither value is clamped and neither notifies,
    // so the value stays 3 and the count stays 1.
    tab.Set(4);
    tab.Set(-1);
    EXPECT_EQ(tab.Get(), 3);
    EXPECT_EQ(observer.count, 1);
    EXPECT_THAT(mMark.Since(), HasSubstr("inValue >= mMinVal && inValue <= mMaxVal"));
    // Bits that lead out of the range are refused the same way.
    GUI_RangedSettingValue mask(0, 5);
    mask.Set(1);
    // 1 with bit 4 added is 5, the maximum, so it is taken. Adding bit 2 next would give 7, and
    // the whole change is dropped, leaving 5.
    mask.SetBits(4);
    EXPECT_EQ(mask.Get(), 5);
    mask.SetBits(2);
    EXPECT_EQ(mask.Get(), 5);
}

TEST_F(GUI_SettingValueTest, ObserversAndSubjectsMayGoInEitherOrder)
{
    auto setting = std::make_unique<GUI_SettingValue<bool>>();
    CountingObserver outliving(setting.get());
    {
        CountingObserver twice(setting.get());
        // The constructor has already attached this observer, so this makes a second entry for it.
        // One Set then reaches it twice, and the list holds three entries: two for it and one for
        // the outliving observer.
        setting->AddObserver(&twice);
        setting->Set(true);
        EXPECT_EQ(twice.count, 2);
        EXPECT_EQ(setting->CountObservers(), 3u);
    }
    // The observer that went took both its entries.
    EXPECT_EQ(setting->CountObservers(), 1u);
    // Here the subject goes first. It must clear the pointer its observer holds, since that
    // observer is destroyed later and would otherwise still refer to a deleted subject.
    setting.reset();
    EXPECT_EQ(outliving.GetSubject(), nullptr);
}

// An observer may leave, or bring another, while its subject notifies.
TEST_F(GUI_SettingValueTest, ObserversMayComeAndGoDuringANotification)
{
    GUI_SettingValue<int32_t> setting;
    // Attached before the first observer, so its entry lies ahead of the one whose callback
    // deletes it. The list therefore shrinks at a place the running notification has already
    // passed.
    auto second = std::make_unique<CountingObserver>(&setting);
    std::unique_ptr<CountingObserver> late;
    CountingObserver first(&setting);
    first.onNotify = [&]
    {
        second.reset();
        // Creates the newcomer once only. Without this check the second Set would replace it with
        // a new observer whose count is still 0.
        if (!late)
            late = std::make_unique<CountingObserver>(&setting);
    };
    // Attached before "first" in the list: told before it removes itself.
    setting.Set(1);
    EXPECT_EQ(second, nullptr);
    // An observer added during a notification is not told of that one; the next Set is the first
    // it hears.
    EXPECT_EQ(late->count, 0);
    setting.Set(2);
    EXPECT_EQ(late->count, 1);
    EXPECT_EQ(setting.CountObservers(), 2u);
}

// A click is taken for the mode only when the mode was already on when the click was made; other
// messages see the mode as it is.
TEST_F(GUI_SettingValueTest, ATimedModeRefusesAClickMadeWhileItWasOff)
{
    KtGUI::PageDesk desk;
    // Times from the desk clock's start.
    const uint32_t t0 = static_cast<uint32_t>(desk.Desk().System().Now());
    // Makes one input message current at a chosen time. It pumps away what is waiting, moves the
    // clock to t0 + inAt, makes the click or move, then removes messages until the wanted kind
    // turns up. The clock is only moved forward, so calls must come in rising order of inAt.
    const auto take = [&](uint32_t inAt, bool inClick)
    {
        desk.Pump();
        desk.Desk().Advance(t0 + inAt - desk.Desk().System().Now());
        if (inClick)
            desk.Desk().Click(10, 10);
        else
            desk.Desk().Move(20 + static_cast<int32_t>(inAt % 50), 20);
        // Taken as the run loop takes it, and left undispatched: it is the current message.
        const uint32_t wanted = inClick ? kWM_LButtonDown : kWM_MouseMove;
        Plt_Msg message;
        while (Plt_PeekMessage(message, kPM_Remove) && message.message != wanted)
        {
        }
        // The loop also ends when the queue runs out, and this catches that case. A failed ASSERT
        // inside a lambda leaves only the lambda, so the test body would still carry on.
        ASSERT_EQ(message.message, wanted);
        ASSERT_EQ(message.time, t0 + inAt);
    };
    desk.Desk().Advance(1000);
    GUI_TimedModeValue mode(1);
    mode.Set(0);
    EXPECT_EQ(mode.GetSwitchOffTime(), t0 + 1000);
    // This click falls in the off period, which runs from 1000 to 5000. It stays the current
    // message while the mode is switched on below.
    take(3000, true);
    desk.Desk().Advance(2000);
    mode.Set(1);
    EXPECT_EQ(mode.GetSwitchOnTime(), t0 + 5000);
    // The mode is on by now, but the current message is still the click from 3000, made before the
    // switch at 5000.
    EXPECT_FALSE(mode.IsOnForCurrentMessage());
    EXPECT_TRUE(mode.WasOffAt(t0 + 3000));
    take(6000, true);
    EXPECT_TRUE(mode.IsOnForCurrentMessage());
    EXPECT_FALSE(mode.WasOffAt(t0 + 6000));
    take(7000, false);
    EXPECT_TRUE(mode.IsOnForCurrentMessage());
    // Being on is not the same as being non-zero: 2 counts as off just as 0 does.
    mode.Set(2);
    EXPECT_TRUE(mode.IsOff());
    EXPECT_FALSE(mode.IsOnForCurrentMessage());
    take(8000, true);
    EXPECT_FALSE(mode.IsOnForCurrentMessage());
}

namespace
{
constexpr const char* cPreferences = "Software\\Kestro GUI Settings Test";

class GUI_MixcoreTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // The parent key must exist first, as the "GUI Settings" key is created beneath it.
        ASSERT_TRUE(mPreferences.Create(HKEY_CURRENT_USER, cPreferences));
        ASSERT_TRUE(mStored.Create(mPreferences, "GUI Settings"));
    }
    void TearDown() override
    {
        mStored.Close();
        mPreferences.Close();
        // Both keys are closed before the tree is deleted. The name must match the last part of
        // cPreferences, or values from one test would remain for the next and the test of defaults
        // would not start empty.
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro GUI Settings Test");
        KtLog::ReportTest<>::TearDown();
    }

    Cmn_Registry mPreferences;
    Cmn_Registry mStored; // "GUI Settings"
};
} // namespace

TEST_F(GUI_MixcoreTest, AnEmptyRegistryGivesTheDefaults)
{
    const GUI_Mixcore settings(mPreferences);
    EXPECT_EQ(settings.mRoutingTab.Get(), 0);
    for (const GUI_PatchbaySettings& patchbay : settings.mPatchbays)
    {
        EXPECT_EQ(patchbay.mVerticalTab.Get(), 1);
        EXPECT_EQ(patchbay.mHorizontalTab.Get(), 1);
        EXPECT_EQ(patchbay.mPosition.Get(), GUI_SettingPair{});
    }
    EXPECT_EQ(settings.mRecallSafeInputStripsTab.Get(), 1);
    EXPECT_EQ(settings.mRecallSafeOutputStripsTab.Get(), 1);
    EXPECT_TRUE(settings.mDisplayMIDINotFXPresets.Get());
    EXPECT_TRUE(settings.mSnapshotMIDICollapsed.Get());
    EXPECT_TRUE(settings.mSnapshotNoteCollapsed.Get());
    EXPECT_TRUE(settings.mRemoteControlEnabled.Get());
    EXPECT_FALSE(settings.mRackCollapsed.Get());
    EXPECT_FALSE(settings.mDisplayMIDIInHex.Get());
    EXPECT_FALSE(settings.mDisplayTime24Hour.Get());
    EXPECT_EQ(settings.mInputsFilingRect.Get(), GUI_Mixcore::cFilingWindowRect);
    EXPECT_EQ(settings.mRoutemapsFilingRect.Get(), (Plt_Rect{2, 101, 292, 477}));
    EXPECT_TRUE(settings.mCardItemCollapsed.Get().empty());
    EXPECT_EQ(settings.mFilingOperationMode.Get(), 1);
    // Missing values are an ordinary case, so loading the defaults must not log a failure.
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("failed")));
}

TEST_F(GUI_MixcoreTest, StoredValuesLoadWithinTheirRangesAndSizes)
{
    mStored.Write("Masters V Tab", int32_t{40});
    mStored.Write("Masters H Tab", int32_t{15});
    // A flag stored as a number is true for 7 as well, not just for 1.
    mStored.Write("Rack Collapsed", uint32_t{7});
    // Three numbers make 12 bytes where a rectangle needs 16. The short value is ignored whole and
    // the default rectangle stays, with no partial copy of 5, 6, 7.
    const int32_t twelve[3] = {5, 6, 7};
    mStored.WriteBinary("Inputs Filing Wnd Rect", twelve, sizeof twelve);
    const int32_t rect[4] = {10, 20, 310, 420};
    mStored.WriteBinary("Outputs Filing Wnd Rect", rect, sizeof rect);
    // One byte per item, so the stored size gives the number of items. A non-zero byte such as 2
    // reads as true.
    const uint8_t items[3] = {0, 2, 0};
    mStored.WriteBinary("Card Item Collapsed", items, sizeof items);
    // This value lies directly in the preferences key, not under "GUI Settings" like the others
    // here.
    mPreferences.Write("Display Time in Status Bar", true);

    const GUI_Mixcore settings(mPreferences);
    // Out of its range (0 to 31): the minimum, not the default and not the maximum.
    EXPECT_EQ(settings.mPatchbays[eGUI_Patchbay_Masters].mVerticalTab.Get(), 0);
    EXPECT_THAT(mMark.Since(), HasSubstr("inValue >= mMinVal && inValue <= mMaxVal"));
    EXPECT_EQ(settings.mPatchbays[eGUI_Patchbay_Masters].mHorizontalTab.Get(), 15);
    EXPECT_TRUE(settings.mRackCollapsed.Get());
    EXPECT_EQ(settings.mInputsFilingRect.Get(), GUI_Mixcore::cFilingWindowRect);
    EXPECT_EQ(settings.mOutputsFilingRect.Get(), (Plt_Rect{10, 20, 310, 420}));
    EXPECT_EQ(settings.mCardItemCollapsed.Get(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(settings.mDisplayTimeInStatusBar.Get());
}

TEST_F(GUI_MixcoreTest, ChangesAreSavedAtTheEndExceptTheMIDIDisplayChoices)
{
    {
        // The inner scope matters: the changes are written when the object is destroyed, so the
        // registry is read only after it closes.
        GUI_Mixcore settings(mPreferences);
        settings.mRoutingTab.Set(2);
        settings.mPatchbays[eGUI_Patchbay_Inserts].mHorizontalTab.Set(0);
        settings.mRackCollapsed.Set(true);
        settings.mDisplayMIDIInHex.Set(true);
        settings.mPlugInsFilingRect.Set({1, 2, 3, 4});
        settings.mCardItemCollapsed.Set({false, true, false});
        settings.mDisplayTime24Hour.Set(true);
    }
    // Filled with 9 so that a read that leaves the buffer untouched cannot pass for the saved 0,
    // 1, 0.
    uint8_t items[3] = {9, 9, 9};
    EXPECT_TRUE(mStored.ReadBinary("Card Item Collapsed", items, sizeof items));
    EXPECT_THAT(items, ElementsAre(0, 1, 0));
    bool hex = true;
    EXPECT_FALSE(mStored.Read("Display MIDI In Hex", hex));

    const GUI_Mixcore again(mPreferences);
    EXPECT_EQ(again.mRoutingTab.Get(), 2);
    EXPECT_EQ(again.mPatchbays[eGUI_Patchbay_Inserts].mHorizontalTab.Get(), 0);
    EXPECT_TRUE(again.mRackCollapsed.Get());
    // The choice was set to true but never stored, so a new object shows the default.
    EXPECT_FALSE(again.mDisplayMIDIInHex.Get());
    EXPECT_EQ(again.mPlugInsFilingRect.Get(), (Plt_Rect{1, 2, 3, 4}));
    EXPECT_TRUE(again.mDisplayTime24Hour.Get());
}

// An empty list of card items leaves the stored one as it was.
TEST_F(GUI_MixcoreTest, NoCardItemsLeaveTheStoredOnes)
{
    const uint8_t items[2] = {1, 0};
    mStored.WriteBinary("Card Item Collapsed", items, sizeof items);
    {
        GUI_Mixcore settings(mPreferences);
        settings.mCardItemCollapsed.Set({});
    }
    // Starts as zeros, so the expected 1 can only come from the registry.
    uint8_t read[2] = {};
    EXPECT_TRUE(mStored.ReadBinary("Card Item Collapsed", read, sizeof read));
    EXPECT_THAT(read, ElementsAre(1, 0));
}

// The settings are saved whole or not at all.
TEST_F(GUI_MixcoreTest, ARegistryThatRefusesWritesIsReportedOnceAndKeepsWhatItHeld)
{
    // Written through the fixture's writable key; the settings object gets a separate read-only
    // one for the same place.
    mStored.Write("Routing Tab", int32_t{1});
    Cmn_Registry readOnly;
    ASSERT_TRUE(readOnly.Open(HKEY_CURRENT_USER, cPreferences, eRegistryAccess_ReadOnly));
    {
        GUI_Mixcore settings(readOnly);
        settings.mRoutingTab.Set(3);
        settings.mDisplayTime24Hour.Set(true);
    }
    // Taken after the object is gone, because the failed save happens in its destruction.
    const std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "The GUI settings were not saved"), 1u);
    EXPECT_THAT(log, HasSubstr("\"Display Time in 24hr Format\""));
    int32_t routingTab = 0;
    EXPECT_TRUE(mStored.Read("Routing Tab", routingTab));
    // The stored 1 survives although the object held 3 at its end.
    EXPECT_EQ(routingTab, 1);
}

TEST_F(GUI_MixcoreTest, ADatabaseThatCannotBeOpenedIsReportedOnceAndGivesTheDefaults)
{
    // Stored in the usual database, so reading 0 below shows that the value did not come from
    // there.
    mStored.Write("Routing Tab", int32_t{3});
    const std::string path = Kt::HomeFolder() + "/damaged-gui-settings.db";
    // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
    // before the registry is pointed at it.
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    KtLog::Mark mark;
    Plt_Registry::UseDatabase(path);
    {
        // Created and destroyed while the damaged database is in use, so the single report covers
        // the object's whole life, not just its loading.
        const GUI_Mixcore settings(mPreferences);
        EXPECT_EQ(settings.mRoutingTab.Get(), 0);
        EXPECT_TRUE(settings.mRemoteControlEnabled.Get());
    }
    Plt_Registry::UseDatabase("");
    EXPECT_EQ(KtLog::Count(mark.Since(), "Failure to access registry!"), 1u);
    EXPECT_THAT(mark.Since(), Not(HasSubstr("mRegistryKey")));
}
