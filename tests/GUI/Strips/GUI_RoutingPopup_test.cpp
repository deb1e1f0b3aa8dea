// The routing popups over a data model's console: the matrix source values by the bus
// configuration, the external-source menu's items and marks, the pick-off points of a source
// strip, the requests each popup sends, the side-chain limit and the Config-mode rule.
#include "GUI/Strips/GUI_RoutingPopup.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class GUIRoutingPopupTest : public KtStrip::PaneTest
{
protected:
    DM_MatrixMasterStrip& Matrix(int32_t inIndex)
    {
        return mConsole->mStrips.mMatrixStrips[inIndex];
    }
    // The entry of a path; fails the test when there is none.
    static KtStrip::MenuEntry Entry(const GUI_PopupMenu& inMenu, const std::string& inPath)
    {
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(inMenu))
            if (entry.path == inPath)
                return entry;
        ADD_FAILURE() << "no item " << inPath;
        return {};
    }
    static std::string Name(const DM_Strip& inStrip) { return inStrip.GetDisplayName().c_str(); }
    static std::string Answer(const DM_ExternalSource& inSource)
    {
        return std::to_string(static_cast<int32_t>(inSource.GetRaw()));
    }
};
} // namespace

// The values of the buses in the matrix source menu: mains 1-3 (listed left, centre, right),
// groups from 4 and auxes from 12, or with eight auxes and stereo groups two values per group and
// the auxes from 20; the user sources 28-35. The present value is marked with its submenu.
TEST_F(GUIRoutingPopupTest, TheMatrixSourceMenuNumbersTheBusesByTheBusConfiguration)
{
    TargetOutput(Matrix(0));
    auto* popup =
        new GUI_MatrixSourcePopup(&Page(), Root(), {0, 0}, {60, 20}, 0xFFFFFF, 11, "Arial Bold", 3);
    Configure([](CME_ConfigDescriptor& d)
              { d.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
    auto& strips = mConsole->mStrips;
    for (DM_Strip& group : strips.mGroupStrips)
        group.mIsStereo.SetValue(false);
    Matrix(0).mSends[3].mSource.SetValue(13);
    std::unique_ptr<GUI_PopupMenu> menu(popup->BuildRoutingMenu());
    EXPECT_EQ(Entry(*menu, "Aux/" + Name(strips.mAuxStrips[1])).answer, "13");
    EXPECT_EQ(Entry(*menu, "Aux/" + Name(strips.mAuxStrips[1])).marks & 1, 1u);
    EXPECT_EQ(Entry(*menu, "Aux").marks & 1, 1u) << "the submenu holding the value";
    EXPECT_EQ(Entry(*menu, "Group").marks & 1, 0u);
    EXPECT_EQ(Entry(*menu, "None").marks & 1, 0u);
    EXPECT_EQ(Entry(*menu, "Group/" + Name(strips.mGroupStrips[2])).answer, "6");
    EXPECT_EQ(Entry(*menu, "User").marks & 1, 0u);
    std::vector<std::string> mains;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        if (entry.path.rfind("Mains/", 0) == 0)
            mains.push_back(entry.answer);
    EXPECT_THAT(mains, ElementsAre("1", "3", "2"));
    popup->UpdateText();
    EXPECT_STREQ(popup->GetText().c_str(), Name(strips.mAuxStrips[1]).c_str());

    Configure([](CME_ConfigDescriptor& d)
              { d.mBusConfigMode = eBusConfigMode_8AuxSends_StereoGroups; });
    strips.mGroupStrips[1].mIsStereo.SetValue(true);
    menu.reset(popup->BuildRoutingMenu());
    EXPECT_EQ(Entry(*menu, "Aux/" + Name(strips.mAuxStrips[1])).answer, "21");
    EXPECT_EQ(Entry(*menu, "Group/" + Name(strips.mGroupStrips[1]) + " - L").answer, "6");
    EXPECT_EQ(Entry(*menu, "Group/" + Name(strips.mGroupStrips[1]) + " - R").answer, "7");
    EXPECT_EQ(Entry(*menu, "User/1 - None").answer, "28");

    // Without a matrix or personal mix the popup is disabled and opens an empty menu.
    TargetOutput(strips.mAuxStrips[0]);
    EXPECT_FALSE(popup->IsEnabled());
    int32_t a = 0;
    int32_t b = 0;
    menu.reset(popup->BuildMenu(0, a, b));
    EXPECT_THAT(KtStrip::AllMenuItems(*menu), IsEmpty());
}

// The external sources: "Self" first, then the channels (a stereo channel as its two sides), the
// FX returns and the physical inputs; the present source and its submenu are marked, and a
// channel item keeps the present pick-off point.
TEST_F(GUIRoutingPopupTest, TheSideChainMenuListsTheSourcesAndMarksThePresentOne)
{
    TargetInput(Channel(0));
    Channel(5).mIsStereo.SetValue(true);
    auto* popup = new GUI_SideChainSourcePopup(&Page(), Root(), {0, 0}, {80, 27});
    std::unique_ptr<GUI_PopupMenu> menu(popup->BuildRoutingMenu());
    std::vector<KtStrip::MenuEntry> entries = KtStrip::AllMenuItems(*menu);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().path, "Self");
    EXPECT_EQ(entries.front().marks & 1, 1u) << "no key source yet";
    const auto named = [&](const std::string& inSuffix)
    {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const KtStrip::MenuEntry& inEntry)
                            {
                                return inEntry.path.size() >= inSuffix.size() &&
                                       inEntry.path.compare(inEntry.path.size() - inSuffix.size(),
                                                            inSuffix.size(), inSuffix) == 0;
                            });
    };
    ASSERT_NE(named("/" + Name(Channel(5)) + " - L"), entries.end());
    ASSERT_NE(named("/" + Name(Channel(5)) + " - R"), entries.end());
    EXPECT_EQ(named("/" + Name(Channel(5))), entries.end()) << "no mono item for a stereo channel";

    DM_ExternalSource key;
    key.InitFromStrip(Channel(3).GetStripType().mValue, true, 1);
    Channel(0).mExpGate.mSidechain.mKeySource.SetValue(key);
    menu.reset(popup->BuildRoutingMenu());
    entries = KtStrip::AllMenuItems(*menu);
    const auto channel = named("/" + Name(Channel(3)));
    ASSERT_NE(channel, entries.end());
    EXPECT_EQ(channel->marks & 1, 1u);
    EXPECT_EQ(channel->answer, Answer(key)) << "at the present pick-off point";
    EXPECT_EQ(entries.front().marks & 1, 0u);
    const std::string submenu = channel->path.substr(0, channel->path.find('/'));
    EXPECT_EQ(Entry(*menu, submenu).marks & 1, 1u);
    popup->UpdateText();
    EXPECT_STREQ(popup->GetText().c_str(), Name(Channel(3)).c_str());

    // Choosing an input sends the channel's key source.
    const DM_PatchBayIO input = DM_PatchBayIO::FromRaw(0x0800 | (1 << 8) | 4);
    DM_ExternalSource raw;
    raw.InitFromRawInput(input.GetRaw());
    popup->SetChoice(static_cast<int32_t>(raw.GetRaw()), 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mExpGate.mSidechain.mKeySource, raw)));
}

// The pick-off popup: a raw-input source leaves it disabled with no label; a strip source lists
// the points its kind allows, marks the present one and sends the source at the point chosen.
TEST_F(GUIRoutingPopupTest, ThePickOffPopupMovesTheSourceWithinItsStrip)
{
    TargetInput(Channel(0));
    auto* popup = new GUI_SideChainPickOffPopup(&Page(), Root(), {0, 0}, {80, 27});
    DM_Property<DM_ExternalSource>& key = Channel(0).mExpGate.mSidechain.mKeySource;
    DM_ExternalSource raw;
    raw.InitFromRawInput(DM_PatchBayIO::FromRaw(0x0800 | (1 << 8) | 2).GetRaw());
    key.SetValue(raw);
    popup->Update();
    EXPECT_FALSE(popup->IsEnabled());
    EXPECT_STREQ(popup->GetText().c_str(), "");

    DM_ExternalSource strip;
    strip.InitFromStrip(Channel(7).GetStripType().mValue, false, 0);
    key.SetValue(strip);
    popup->Update();
    EXPECT_TRUE(popup->IsEnabled());
    std::unique_ptr<GUI_PopupMenu> menu(popup->BuildRoutingMenu());
    std::vector<std::string> answers;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        answers.push_back(entry.answer + ((entry.marks & 1) != 0 ? "*" : ""));
    EXPECT_THAT(answers, ElementsAre("1*", "2", "3")) << "a channel's three points";
    popup->SetChoice(3, 0, 0);
    DM_ExternalSource moved;
    moved.InitFromStrip(Channel(7).GetStripType().mValue, false, 2);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(key, moved)));
    popup->SetChoice(9, 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_NE(TakeReports().find("pickOffValue"), std::string::npos);
}

// A key source that taps a strip is refused, with the footer's reason, once 31 keys do; a key
// that moved within strips or the input keys are not counted against it.
TEST_F(GUIRoutingPopupTest, TheSideChainLimitRefusesOneKeyTooMany)
{
    DM_Property<int32_t>& inside = mConsole->mConsoleCounters[cDM_InsideExpGateKeysCounter];
    inside.SetValue(cMaxNumberExpGateSpecialSidechainSources);
    DM_ExternalSource tapped;
    tapped.InitFromStrip(Channel(2).GetStripType().mValue, true, 1);
    ASSERT_TRUE(tapped.IsTappedInsideStrip());
    GUI_RequestSideChainSource(*mConsole, Channel(0), tapped);
    EXPECT_THAT(Take(), IsEmpty());
    ASSERT_FALSE(mShell.log.empty());
    EXPECT_EQ(mShell.log.back(),
              "footer 0 Can't add the sidechain as it would exceed the number allowed. -1");

    inside.SetValue(cMaxNumberExpGateSpecialSidechainSources - 1);
    GUI_RequestSideChainSource(*mConsole, Channel(0), tapped);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(Channel(0).mExpGate.mSidechain.mKeySource, tapped)));
}

// A user source is mirrored on the personal mix of the same number while a personal mix is
// selected.
TEST_F(GUIRoutingPopupTest, AUserSourceIsMirroredWhileTheOtherKindIsSelected)
{
    DM_ExternalSource source;
    source.InitFromStrip(Channel(1).GetStripType().mValue, true, 0);
    GUI_RequestUserSource(*mConsole, true, 2, source);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Matrix(2).mUserSource, source)));
    mConsole->mStrips.mZKStrips[5].mIsSelected.SetValue(true);
    GUI_RequestUserSource(*mConsole, true, 2, source);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(Matrix(2).mUserSource, source),
                            KtStrip::Raw(mConsole->mStrips.mZKStrips[2].mUserSource, source)));
}

// Outside Config mode a side chain that needs it can be changed but not added or removed: with no
// source only the first item is enabled, with one every item but the first.
TEST_F(GUIRoutingPopupTest, OutsideConfigModeASideChainIsChangedNotAddedOrRemoved)
{
    TargetInput(Channel(0));
    auto* popup = new GUI_SideChainSourcePopup(&Page(), Root(), {0, 0}, {80, 27});
    popup->mNeedsConfigMode = true;
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    const auto enabledItems = [&]
    {
        std::unique_ptr<GUI_PopupMenu> menu(popup->BuildRoutingMenu());
        std::vector<std::string> enabled;
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
            if (entry.enabled && entry.path.find('/') == std::string::npos)
                enabled.push_back(entry.path);
        return enabled;
    };
    EXPECT_THAT(enabledItems(), ElementsAre("Self"));
    DM_ExternalSource key;
    key.InitFromStrip(Channel(3).GetStripType().mValue, true, 0);
    Channel(0).mExpGate.mSidechain.mKeySource.SetValue(key);
    const std::vector<std::string> changeable = enabledItems();
    EXPECT_EQ(std::count(changeable.begin(), changeable.end(), "Self"), 0);
    EXPECT_FALSE(changeable.empty());
    popup->UpdateText();
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    EXPECT_EQ(enabledItems().front(), "Self");
}

// In plug-in mode the popups follow the selected rack slot while its plug-in's type has a side
// chain; "None" comes first, and outside Config mode a side chain is neither added nor removed
// (the footer says why), while a change of an existing one goes through.
TEST_F(GUIRoutingPopupTest, PlugInSideChainsFollowTheSelectedSlotAndConfigMode)
{
    DM_EffectTypesBlock* types = mConsole->GetEffectTypesBlock();
    types->mCount = 2;
    types->mRecords[0].mFlags[0] = 1;
    types->mRecords[1].mFlags[0] = 0;
    mConsole->mRackSlots[4].mEffectType.SetValue(1);
    mConsole->mRackSlots[5].mEffectType.SetValue(2);
    mConsole->mSelectedRackSlot.SetValue(5);
    auto* source = new GUI_SideChainSourcePopup(&Page(), Root(), {0, 0}, {90, 20}, true);
    auto* pickOff = new GUI_SideChainPickOffPopup(&Page(), Root(), {0, 30}, {90, 20}, true);
    EXPECT_TRUE(source->IsEnabled());
    EXPECT_FALSE(pickOff->IsEnabled()) << "no source yet";
    std::unique_ptr<GUI_PopupMenu> menu(source->BuildRoutingMenu());
    EXPECT_EQ(KtStrip::AllMenuItems(*menu).front().path, "None");
    mConsole->mSelectedRackSlot.SetValue(6);
    EXPECT_FALSE(source->IsEnabled()) << "a type without a side chain";
    mConsole->mSelectedRackSlot.SetValue(5);

    DM_Property<DM_ExternalSource>& sideChain = mConsole->mRackSlots[4].mExternalSource;
    DM_ExternalSource channel;
    channel.InitFromStrip(Channel(1).GetStripType().mValue, true, 0);
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    source->SetChoice(static_cast<int32_t>(channel.GetRaw()), 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
    ASSERT_FALSE(mShell.log.empty());
    EXPECT_EQ(mShell.log.back(), "footer 1 You must be in Config mode to add or remove a "
                                 "plug-in's sidechain input. -1");
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    source->SetChoice(static_cast<int32_t>(channel.GetRaw()), 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(sideChain, channel)));

    sideChain.SetValue(channel);
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    EXPECT_TRUE(pickOff->IsEnabled());
    pickOff->SetChoice(2, 0, 0);
    DM_ExternalSource moved;
    moved.InitFromStrip(Channel(1).GetStripType().mValue, true, 1);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(sideChain, moved)));
    source->SetChoice(static_cast<int32_t>(DM_ExternalSource().GetRaw()), 0, 0);
    EXPECT_THAT(Take(), IsEmpty()) << "removing needs Config mode";
}
