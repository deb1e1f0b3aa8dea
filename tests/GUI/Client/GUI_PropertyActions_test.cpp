// Buttons bound to the console's properties, over a data model's console in its block: what a
// press and a release send (to the byte, through a recording writer), and what the button shows
// once the data model has applied the request and the change has reached the page.
#include "GUI/Client/GUI_PropertyActions.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Header(const DM_PropertyBase& inProperty, uint8_t inKind)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
}

// A kind-1 request: the header and the value's bytes.
template <class T> Bytes SetRequest(const DM_PropertyBase& inProperty, const T& inValue)
{
    Bytes bytes = Header(inProperty, 1);
    const auto* value = reinterpret_cast<const uint8_t*>(&inValue);
    bytes.insert(bytes.end(), value, value + sizeof(T));
    return bytes;
}

// A strip on/off request (kind 12) for the control of the strip.
Bytes StripRequest(const DM_PropertyBase& inControl, uint8_t inSelection, DM_StripType inStrip,
                   int32_t inControlType, bool inValue)
{
    Bytes bytes = Header(inControl, 12);
    const uint16_t strip = inStrip.mValue;
    bytes.insert(bytes.end(), {inSelection, 0, uint8_t(strip), uint8_t(strip >> 8),
                               uint8_t(inControlType), 0, 0, 0, uint8_t(inValue), 0, 0, 0});
    return bytes;
}

// What the page on screen does when a property it shows changes: it refreshes the button.
class RefreshOnChange : public DM_ValueChangedBehavior<bool>
{
public:
    explicit RefreshOnChange(GUI_Pane* inPane) : mPane(inPane) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override { mPane->Refresh(false); }

private:
    GUI_Pane* mPane;
};

// A latching button whose value is a console flag: it requests, and shows what the console holds.
class ConsoleLatch : public GUI_LatchingButton
{
public:
    ConsoleLatch(CGUIPage* inOwner, GUI_Pane* inParent, DM_Property<bool>& inFlag)
        : GUI_LatchingButton(inOwner, inParent, {200, 100}, {28, 24}, -737, true, 3), mFlag(inFlag)
    {
    }
    void SetValue(bool inValue) override { mFlag.RequestValue(inValue); }
    bool GetValue() override { return mFlag.GetValue(); }

private:
    DM_Property<bool>& mFlag;
};

class GUI_PropertyActionsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 600, 400});
    }
    void TearDown() override
    {
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }

    GUI_ActionButton* Button(GUI_ButtonAction* inAction, Plt_Point inAt = {100, 100})
    {
        return new GUI_ActionButton(&mDesk->Page(), mDesk->Root(), inAt, -737, inAction, 2, true);
    }
    void Press(const GUI_Pane* inPane)
    {
        const Plt_Rect& r = inPane->GetWindowRect();
        mDesk->Desk().Move(r.left + 3, r.top + 3);
        mDesk->Desk().Press(r.left + 3, r.top + 3);
        mDesk->Pump();
    }
    void Release(const GUI_Pane* inPane, bool inOver = true)
    {
        const Plt_Rect& r = inPane->GetWindowRect();
        const Plt_Point at = inOver ? Plt_Point{r.left + 3, r.top + 3} : Plt_Point{500, 350};
        mDesk->Desk().Move(at.x, at.y);
        mDesk->Desk().Release(at.x, at.y);
        mDesk->Pump();
        mDesk->Desk().Advance(1000); // the next press is no double click
    }
    void Click(const GUI_Pane* inPane)
    {
        Press(inPane);
        Release(inPane);
    }
    // The data model applies every request sent so far; then the page has its pass.
    void DataModelApplies()
    {
        Apply(mWriter.Take());
        mDesk->Pump();
    }
    DM_StripType Target(int32_t inChannel)
    {
        const DM_StripType strip = Channel(inChannel).GetStripType();
        mConsole->mLastInputTarget.SetValue(strip);
        return strip;
    }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

// The GUI changes nothing itself: the button shows the new mute once the data model applied it.
TEST_F(GUI_PropertyActionsTest, AStripButtonRequestsTheInverseAndShowsWhatTheConsoleHolds)
{
    const DM_StripType strip = Target(2);
    DM_Property<bool>& mute = *DM_GetStripBoolControl(Channel(2), 3);
    GUI_ActionButton* button = Button(new GUI_StripBoolControlAction(3, 0));
    mute.AddValueChangedBehavior(new RefreshOnChange(button), false);
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(StripRequest(mute, 0, strip, 3, true)));
    EXPECT_EQ(button->GetColumn(), 0);

    mWriter.mMessages.push_back(StripRequest(mute, 0, strip, 3, true));
    DataModelApplies();
    EXPECT_TRUE(mute.GetValue());
    EXPECT_EQ(button->GetCurrentState(), 5); // on, under the pointer
    // The next press asks for the mute off; with two selected it goes to the selection.
    Channel(2).mIsSelected.SetValue(true);
    Channel(7).mIsSelected.SetValue(true);
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(StripRequest(mute, 1, strip, 3, false)));
    // Without a target a press sends nothing and the state is 0.
    mConsole->mLastInputTarget.SetValue(DM_StripType());
    Click(button);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_EQ(button->GetColumn(), 0);
}

TEST_F(GUI_PropertyActionsTest, ALatchingButtonRequestsAndShowsTheConsolesFlag)
{
    DM_Property<bool>& flag = mConsole->mSnapshotSystemIsDisabled;
    auto* latch = new ConsoleLatch(&mDesk->Page(), mDesk->Root(), flag);
    flag.AddValueChangedBehavior(new RefreshOnChange(latch), false);
    Press(latch);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(flag, true)));
    mWriter.mMessages.push_back(SetRequest(flag, true));
    DataModelApplies();
    EXPECT_EQ(latch->GetCurrentState(), 5);
    // Held more than a second after switching it on: the release asks for it off again.
    mDesk->Desk().Advance(1001);
    Release(latch);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(flag, false)));
    mWriter.mMessages.push_back(SetRequest(flag, false));
    DataModelApplies();
    EXPECT_FALSE(flag.GetValue());
    EXPECT_EQ(latch->GetCurrentState(), 4);
}

TEST_F(GUI_PropertyActionsTest, ABoolPropertyButtonTogglesAtThePressOrWhenMomentaryAtTheRelease)
{
    DM_Property<bool>& flag = mConsole->mSnapshotSystemIsDisabled;
    GUI_ActionButton* inverted = Button(new GUI_BoolPropertyAction(&flag, false, true));
    flag.AddValueChangedBehavior(new RefreshOnChange(inverted), false);
    EXPECT_EQ(inverted->GetColumn(), 1);
    Click(inverted);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(flag, true)));
    mWriter.mMessages.push_back(SetRequest(flag, true));
    DataModelApplies();
    EXPECT_EQ(inverted->GetCurrentState(), 4); // column 0, under the pointer

    GUI_ActionButton* momentary =
        Button(new GUI_BoolPropertyAction(&flag, true, false), {300, 100});
    Press(momentary);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    Release(momentary);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(flag, false)));
    // Without a property nothing is sent and nothing lit.
    GUI_BoolPropertyAction none(nullptr, false, true);
    none.OnPress(0);
    none.OnRelease();
    EXPECT_EQ(none.GetState(), 0);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// A short press latches the solo; held more than a second after switching it on, the release
// switches it off; Shift makes the request exclusive.
TEST_F(GUI_PropertyActionsTest, AHoldButtonLatchesTheSoloUnlessHeldLongerThanASecond)
{
    DM_Strip& strip = Channel(4);
    GUI_ActionButton* button = Button(new GUI_FixedStripHoldBoolAction(&strip));
    const auto solo = [&](uint8_t inState, uint8_t inShift)
    {
        return SetRequest(strip.mSoloRequest, DM_SoloRequest{uint16_t(inState | inShift << 8)});
    };
    Press(button);
    mDesk->Desk().Advance(999);
    Release(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(solo(1, 0)));
    Press(button);
    mDesk->Desk().Advance(1001);
    Release(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(solo(1, 0), solo(0, 0)));
    // A press that switches the solo off sends nothing at its release, however long.
    strip.mIsSoloed.SetValue(true);
    EXPECT_EQ(button->GetColumn(), 1);
    Press(button);
    mDesk->Desk().Advance(5000);
    Release(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(solo(0, 0)));
    strip.mIsSoloed.SetValue(false);
    mConsole->mStateSwitches[1].SetValue(true); // Shift on the GUI's keyboard
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(solo(1, 1)));
    // The targeted form solos the input target.
    Target(4);
    GUI_ActionButton* targeted = Button(new GUI_StripHoldBoolAction(0), {300, 100});
    mConsole->mStateSwitches[1].SetValue(false);
    Click(targeted);
    EXPECT_THAT(mWriter.Take(), ElementsAre(solo(1, 0)));
}

TEST_F(GUI_PropertyActionsTest, AMatrixSendButtonSwitchesOrHoldsTheSendOfTheOutputTarget)
{
    GUI_ActionButton* button = Button(new GUI_MatrixSendAction(2));
    // An input channel as the output target: nothing.
    mConsole->mLastOutputTarget.SetValue(Channel(0).GetStripType());
    Click(button);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_EQ(button->GetColumn(), 0);

    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[1];
    const DM_StripType strip = matrix.GetStripType();
    mConsole->mLastOutputTarget.SetValue(strip);
    DM_Property<DM_Command>& commander = mConsole->mCommanders[0];
    Click(button);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(SetRequest(commander, DM_Command{28, 0, {strip.mValue, 2, 1}})));
    // With Shift the send is held until the release, even one outside the button.
    mConsole->mStateSwitches[2].SetValue(true); // Shift on the surface
    Press(button);
    Release(button, false);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(SetRequest(commander, DM_Command{28, 1, {strip.mValue, 2, 1}}),
                            SetRequest(matrix.mSends[2].mIsSoloed, false)));

    // The state: the hold flag while the send is off; on, it is lit unless another send holds.
    const struct
    {
        bool on, held, otherHeld, lit;
        int32_t state;
    } cases[] = {{false, false, false, true, 0}, {false, true, false, false, 1},
                 {true, false, false, false, 1}, {true, false, true, false, 0},
                 {true, false, true, true, 1},   {true, true, true, false, 1}};
    for (const auto& c : cases)
    {
        matrix.mSends[2].mIsOn.SetValue(c.on);
        matrix.mSends[2].mIsSoloed.SetValue(c.held);
        matrix.mSends[5].mIsSoloed.SetValue(c.otherHeld);
        mConsole->mBlinkPhases[0].SetValue(c.lit);
        EXPECT_EQ(button->GetColumn(), c.state) << c.on << c.held << c.otherHeld << c.lit;
    }
}

TEST_F(GUI_PropertyActionsTest, ASingleStripButtonChangesOnlyItsStripAndBlinksWhileOn)
{
    Target(1);
    DM_Property<bool>& control = *DM_GetStripBoolControl(Channel(1), 11);
    GUI_ActionButton* button = Button(new GUI_SingleStripBoolControlAction(11));
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(control, true)));
    control.SetValue(true);
    mConsole->mBlinkPhases[0].SetValue(true);
    EXPECT_EQ(button->GetColumn(), 2);
    mConsole->mBlinkPhases[0].SetValue(false);
    EXPECT_EQ(button->GetColumn(), 0);
}

TEST_F(GUI_PropertyActionsTest, AMomentaryInputButtonHoldsControl12OfTheStripItWasPressedOn)
{
    const DM_StripType first = Target(3);
    DM_Property<bool>& control = *DM_GetStripBoolControl(Channel(3), 12);
    GUI_ActionButton* button = Button(new GUI_InputStripMomentaryAction);
    Press(button);
    Target(6); // the target moves while the button is held
    Release(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(StripRequest(control, 0, first, 12, true),
                                            StripRequest(control, 0, first, 12, false)));
    mConsole->mPreviewMode.SetValue(ePreviewMode_Preview);
    EXPECT_TRUE(button->IsDisabled());
    Click(button);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

TEST_F(GUI_PropertyActionsTest, TheMainBusButtonsSwitchTheConsoleFlagWhileTheSelectButtonsAssign)
{
    const DM_StripType strip = Target(0);
    DM_Property<bool>& leftRight = *DM_GetStripBoolControl(Channel(0), 91);
    GUI_ActionButton* button = Button(new GUI_StripBoolControlOrConsoleAction(true));
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(StripRequest(leftRight, 0, strip, 91, true)));
    mConsole->mSelectButtonMode.SetValue(ESelectButtonMode(1));
    mConsole->mGroupBusSwitches[0].SetValue(true);
    EXPECT_EQ(button->GetColumn(), 1);
    Click(button);
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetRequest(mConsole->mGroupBusSwitches[0], false)));
}
