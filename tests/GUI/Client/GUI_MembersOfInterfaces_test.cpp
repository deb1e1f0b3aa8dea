// The members of the targeted output strip over a data model's console in its real block: who is
// listed for an aux (with stereo pairs), a group in each bus mode, the mains and a VCA, in strip
// order; the row menu; and the requests of a selection and of a removal, to the byte.
#include "GUI/Client/GUI_MembersOfInterfaces.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

// Builds the bytes a request should have: the low three bytes of the property id, lowest first,
// then the kind, then the body. An id of 0x012345 with kind 1 and body {0} gives 45 23 01 01 00;
// bits 24 and up of the id do not appear.
Bytes KindRequest(const DM_PropertyBase& inProperty, uint8_t inKind, Bytes inBody)
{
    const uint32_t id = inProperty.GetPropertyID();
    Bytes bytes{uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
    bytes.insert(bytes.end(), inBody.begin(), inBody.end());
    return bytes;
}

// Points mSource at one interface after another and compares what it lists or sends. Setting a
// property in these tests adds nothing to mWriter, so the expected requests are those of mSource
// alone.
class GUI_MembersOfInterfacesTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    void TearDown() override
    {
        // The writer is shared by all properties and points into this fixture, so it has to be
        // unset before mWriter is destroyed.
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    void Target(EStripType inKind, int32_t inIndex)
    {
        // mSource is not told about the new target; it has to find it in the console at its next
        // call.
        DM_StripTarget(*mConsole, false).SetValue(DM_StripType(inKind, inIndex));
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        // Only rows below the count may be read: a row past the end gives "?" and a report.
        const int32_t count = mSource.GetRowCount();
        for (int32_t row = 0; row < count; ++row)
            rows.push_back(mSource.GetRowText(row).c_str());
        return rows;
    }
    // The index counts from 0 while the shown default names count from 1, so FXReturn(1) is listed
    // as "FX 2".
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
    // The popup answer the row menu's one item gives.
    Cmn_String Answer(int32_t inRow, bool* outEnabled = nullptr)
    {
        // The caller owns the menu that BuildRowMenu returns. A row without a member gives null,
        // which the tests see as "none".
        std::unique_ptr<GUI_PopupMenu> menu(mSource.BuildRowMenu(inRow));
        if (menu == nullptr)
            return "none";
        if (outEnabled != nullptr)
        {
            Plt_MenuItemInfo info;
            // The mask picks what GetItemInfo fills in, so it must be set before the call. The
            // same item is number 0 there and number 1 for GetItem below.
            info.mask = kMIIM_State;
            menu->GetRoot().mMenu->GetItemInfo(0, true, info);
            *outEnabled = (info.state & kMFS_Grayed) == 0;
        }
        // Copied because the menu is deleted on return; tests read the text afterwards.
        mMenuText = menu->GetItem(1)->mDisplayText.c_str();
        return menu->GetItem(1)->mAnswerText;
    }

    // Take hands over the requests recorded so far and empties the record, so each check sees only
    // what came after the previous one.
    Kt::Kt_RecordingWriter mWriter;
    // One source serves a whole test, so members left over from an earlier target would show up in
    // the next list.
    GUI_MembersOfInterfaces mSource;
    std::string mMenuText;
};
} // namespace

TEST_F(GUI_MembersOfInterfacesTest, AnAuxListsTheInputsWhoseSendIsOnInStripOrder)
{
    Target(eStripType_Output_Aux, 3);
    EXPECT_THAT(Rows(), IsEmpty());

    // Aux n is send n % 2 of pair n / 2, so aux 3 is mAuxSends[1].mSends[1]. The FX return is
    // switched on first but must be listed last.
    FXReturn(1).mAuxSends[1].mSends[1].mIsOn.SetValue(true);
    Channel(7).mAuxSends[1].mSends[1].mIsOn.SetValue(true);
    Channel(2).mAuxSends[1].mSends[0].mIsOn.SetValue(true); // aux 3's neighbour
    Channel(9).mAuxSends[1].mSends[1].mIsOn.SetValue(true);
    Channel(9).mName.SetValue(DM_Name<16>("Kick"));
    EXPECT_THAT(Rows(), ElementsAre("Ch 8", "Kick", "FX 2"));
    EXPECT_EQ(mSource.GetInterface(), DM_StripType(eStripType_Output_Aux, 3));

    // A stereo pair sends through its first send, for both of its auxes.
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    // With the pair linked, aux 3 is read from mSends[0], which only channel 2 has on. The three
    // strips listed before have only mSends[1] on and drop out.
    EXPECT_THAT(Rows(), ElementsAre("Ch 3"));
    Target(eStripType_Output_Aux, 2);
    EXPECT_THAT(Rows(), ElementsAre("Ch 3"));

    // Row 1 is the first one past the single member.
    EXPECT_EQ(std::string(mSource.GetRowText(1).c_str()), "?");
    EXPECT_THAT(TakeReports(), HasSubstr("uindex < mMembers.size()"));
}

TEST_F(GUI_MembersOfInterfacesTest, GroupsMainsAndVCAsListTheirMembers)
{
    Channel(4).mBusAssigns.mIsAssigned[5].SetValue(true);
    // In the variable mode the groups use the sends from pair 8 on: group 5 is pair 8 + 5 / 2 =
    // 10, send 5 % 2 = 1.
    Channel(6).mAuxSends[8 + 2].mSends[1].mIsOn.SetValue(true); // variable group 5's send
    Channel(8).mAuxSends[8 + 2].mSends[0].mIsOn.SetValue(true); // its pair's first send
    Target(eStripType_Output_Group, 5);
    EXPECT_THAT(Rows(), ElementsAre("Ch 5"));
    // The target stays the same; the bus mode alone moves group 5's membership from the bus
    // assignments to the sends, so "Ch 5" gives way to "Ch 7".
    Configure([](CME_ConfigDescriptor& ioConfig)
              { ioConfig.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    EXPECT_THAT(Rows(), ElementsAre("Ch 7"));
    mConsole->mAuxBusPairLinks[0][8 + 2].SetValue(true);
    EXPECT_THAT(Rows(), ElementsAre("Ch 9"));

    Channel(1).mLRBusIsAssigned.SetValue(true);
    mConsole->mStrips.mGroupStrips[3].mLRBusIsAssigned.SetValue(true);
    Channel(2).mCMonoBusIsAssigned.SetValue(true);
    // Mains 0 and 1 share the one LR assignment and list the same strips; main 2 goes by the
    // C/mono assignment, so channel 2 is missing here.
    for (const int32_t main : {0, 1})
    {
        Target(eStripType_Output_LCR, main);
        EXPECT_THAT(
            Rows(),
            ElementsAre(
                "Ch 2",
                mConsole->GetDisplayName(DM_StripType(eStripType_Output_Group, 3)).c_str()));
    }
    Target(eStripType_Output_LCR, 2);
    EXPECT_THAT(Rows(), ElementsAre("Ch 3"));

    Cmn_SimpleBitMask<8, unsigned char> vca2;
    vca2.Set(2, true);
    // The memberships are set in an order that differs from the expected one, so the list cannot
    // pass by keeping the order of assignment.
    Aux(0).mVCAMembership.SetValue(vca2);
    Channel(0).mVCAMembership.SetValue(vca2);
    mConsole->mStrips.mGroupStrips[1].mVCAMembership.SetValue(vca2);
    mConsole->mStrips.mZKStrips[0].mVCAMembership.SetValue(vca2);
    mConsole->mStrips.mLCRStrips[0].mVCAMembership.SetValue(vca2);
    Target(eStripType_VCA, 2);
    // In the console's strip order, not in the order the kinds are walked.
    EXPECT_EQ(mSource.GetRowCount(), 5);
    EXPECT_THAT(mSource.GetMembers(), ElementsAre(DM_StripType(eStripType_Input_MicLine, 0),
                                                  DM_StripType(eStripType_Output_Aux, 0),
                                                  DM_StripType(eStripType_Output_ZK, 0),
                                                  DM_StripType(eStripType_Output_Group, 1),
                                                  DM_StripType(eStripType_Output_LCR, 0)));
    // No strip has bit 1 set, so the five members of VCA 2 must be gone.
    Target(eStripType_VCA, 1);
    EXPECT_THAT(Rows(), IsEmpty());
    Target(eStripType_Output_Matrix, 0);
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(GUI_MembersOfInterfacesTest, AStripCountBeyondTheConsolesStripsListsOnlyStripsThatExist)
{
    // A configuration that counts one FX return more than the console holds: every kind of
    // interface stops at the last one, with nothing to report.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mNumFXReturns = 17; });
    // Index 15 is the last FX return that exists; a walk trusting the count of 17 would go on to
    // index 16.
    FXReturn(15).mBusAssigns.mIsAssigned[1].SetValue(true);
    FXReturn(15).mLRBusIsAssigned.SetValue(true);
    Cmn_SimpleBitMask<8, unsigned char> vca;
    vca.Set(0, true);
    FXReturn(15).mVCAMembership.SetValue(vca);
    for (const DM_StripType interface :
         {DM_StripType(eStripType_Output_Group, 1), DM_StripType(eStripType_Output_LCR, 0),
          DM_StripType(eStripType_VCA, 0), DM_StripType(eStripType_Output_Aux, 0)})
    {
        Target(interface.GetType(), interface.GetIndex());
        // FX return 15 has no aux send on, so the aux lists nothing, yet its walk must also end
        // without a report.
        const bool member = interface.GetType() != eStripType_Output_Aux;
        EXPECT_EQ(Rows(), member ? std::vector<std::string>{"FX 16"} : std::vector<std::string>{})
            << interface.mValue;
        EXPECT_EQ(TakeReports(), "") << interface.mValue;
    }
}

TEST_F(GUI_MembersOfInterfacesTest, SelectingAMemberSelectsItAndMovesTheFocusToItsSide)
{
    Target(eStripType_Output_LCR, 0);
    Channel(1).mLRBusIsAssigned.SetValue(true);
    mConsole->mStrips.mGroupStrips[0].mLRBusIsAssigned.SetValue(true);
    // No row count is asked for first, so SelectRow has to gather the members itself. Row 0 is the
    // channel and row 1 the group.
    mSource.SelectRow(0, 0);
    mSource.SelectRow(1, 0);
    mSource.SelectRow(2, 0); // no such member
    // Each selection sends two requests, the strip's selection first and then the focus: a
    // four-byte 0 for an input, 1 for an output. Row 2 adds none.
    EXPECT_THAT(
        mWriter.Take(),
        ElementsAre(KindRequest(Channel(1).mSelectionRequest, 1, {1, 0}),
                    KindRequest(DM_InputOrOutputFocus(*mConsole), 1, {0, 0, 0, 0}),
                    KindRequest(mConsole->mStrips.mGroupStrips[0].mSelectionRequest, 1, {1, 0}),
                    KindRequest(DM_InputOrOutputFocus(*mConsole), 1, {1, 0, 0, 0})));
}

TEST_F(GUI_MembersOfInterfacesTest, UnassignRemovesTheMemberFromTheBusAndIsDisabledWhileAssigning)
{
    Target(eStripType_Output_Aux, 5);
    Channel(3).mAuxSends[2].mSends[1].mIsOn.SetValue(true);
    bool enabled = false;
    // The answer is kept for OnPopupText further down. It carries the interface and the member, so
    // it does not depend on a row number.
    const Cmn_String answer = Answer(0, &enabled);
    EXPECT_EQ(mMenuText, "Unassign Ch 4");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Answer(1), "none");
    for (const int32_t mode : {1, 2, 3, 4, 5})
    {
        // The item stays in the menu in each mode; it is greyed in modes 2, 3 and 4 and enabled in
        // 1 and 5.
        mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(mode));
        Answer(0, &enabled);
        EXPECT_EQ(enabled, mode == 1 || mode == 5) << "select-button mode " << mode;
    }

    // Neither a text that differs by one letter nor the right text without its two strip values
    // may send anything.
    mSource.OnPopupText(nullptr, "Remove Members", 0, 0);
    mSource.OnPopupText(nullptr, "Remove Member", 0, 0);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    mSource.OnPopupText(nullptr, answer, 0, 0);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KindRequest(Channel(3).mAuxSends[2].mSends[1].mIsOn, 1, {0})));

    // An aux's member must be an input.
    Cmn_String notAnInput("Remove Member");
    // The order matters: the interface is pushed first, then the member. Here the member is group
    // 0, which is an output, so the removal is reported and not sent.
    notAnInput.Push(DM_StripType(eStripType_Output_Aux, 5).mValue)
        .Push(DM_StripType(eStripType_Output_Group, 0).mValue);
    mSource.OnPopupText(nullptr, notAnInput, 0, 0);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("inMember.IsAnInput()"));
}

TEST_F(GUI_MembersOfInterfacesTest, RemovalRequestsFollowTheBusKind)
{
    Cmn_SimpleBitMask<8, unsigned char> vcas;
    vcas.Set(2, true);
    vcas.Set(6, true);
    Aux(1).mVCAMembership.SetValue(vcas);
    Channel(0).mBusAssigns.mIsAssigned[2].SetValue(true);
    Channel(0).mCMonoBusIsAssigned.SetValue(true);

    struct Case
    {
        EStripType mKind;
        int32_t mIndex;
        DM_PropertyBase* mProperty;
        uint8_t mKindOfRequest;
        Bytes mBody;
    };
    // Removing from VCA 6 sends 0xBF, all bits set but bit 6. The strip's own mask would be 0x44
    // before and 0x04 after, so the request names the VCA to leave and does not carry the whole
    // membership. Groups and mains simply send 0 to their assignment.
    const Case cases[] = {
        {eStripType_VCA, 6, &Aux(1).mVCAMembership, 4, {0xBF}},
        {eStripType_Output_Group, 2, &Channel(0).mBusAssigns.mIsAssigned[2], 1, {0}},
        {eStripType_Output_LCR, 2, &Channel(0).mCMonoBusIsAssigned, 1, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mKind);
        Target(c.mKind, c.mIndex);
        // Each interface has exactly one member from the setup above, so row 0 is the strip whose
        // property the case names.
        ASSERT_EQ(mSource.GetRowCount(), 1);
        mSource.OnPopupText(nullptr, Answer(0), 0, 0);
        EXPECT_THAT(mWriter.Take(),
                    ElementsAre(KindRequest(*c.mProperty, c.mKindOfRequest, c.mBody)));
    }
}

// Through the window system: a right press on a member's row opens its menu, and choosing the one
// item with the keys takes the member off the aux.
TEST_F(GUI_MembersOfInterfacesTest, ARightPressOnARowOffersToUnassignItsMember)
{
    Target(eStripType_Output_Aux, 0);
    Channel(5).mAuxSends[0].mSends[0].mIsOn.SetValue(true);
    KtGUI::FakeShell shell;
    KtGUI::PageDesk desk(Plt_Rect{0, 0, 300, 200});
    auto* list =
        new GUI_TextListTable(&desk.Page(), desk.Root(), {10, 10}, {120, 0}, 0, 1, &mSource);
    // The list must count its rows before the press. It starts at 10, 10, so the press at 40, 20
    // lands on its first row.
    list->SyncRowCount();
    desk.Desk().Move(40, 20);
    desk.Desk().Press(40, 20, Kt::Raw::eButton_Right);
    desk.Desk().Release(40, 20, Kt::Raw::eButton_Right);
    desk.Pump();
    ASSERT_TRUE(GUI_PopupMenu::IsMenuOpen());
    // Down moves to the only item and Return chooses it; the answer then reaches mSource through
    // the list, not by a direct call as in the tests above.
    desk.Desk().Key(kVK_Down);
    desk.Desk().Key(kVK_Return);
    desk.Pump();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KindRequest(Channel(5).mAuxSends[0].mSends[0].mIsOn, 1, {0})));

    // Once the data model took the member off, its row (until the list is counted again) has an
    // empty menu, which opens nothing.
    Channel(5).mAuxSends[0].mSends[0].mIsOn.SetValue(false);
    desk.Desk().Press(40, 20, Kt::Raw::eButton_Right);
    desk.Desk().Release(40, 20, Kt::Raw::eButton_Right);
    desk.Pump();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
}
