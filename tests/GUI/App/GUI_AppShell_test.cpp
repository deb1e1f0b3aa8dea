// The GUI program's shell over a data model's console in its real block: the messages that its
// hooks send, and the console values that they read.
#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_AppShell.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

template <class T> Bytes SetMessage(const DM_PropertyBase& inProperty, const T& inValue)
{
    const uint32_t header = inProperty.GetPropertyID() | (1u << 24);
    Bytes message(sizeof(header) + sizeof(inValue));
    std::memcpy(message.data(), &header, sizeof(header));
    std::memcpy(message.data() + sizeof(header), &inValue, sizeof(inValue));
    return message;
}

class GUIAppShellTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mShell = std::make_unique<GUI_AppShell>(theApp, *mConsole);
    }
    void TearDown() override
    {
        mShell.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    std::vector<Bytes> Take() { return std::exchange(mWriter.mMessages, {}); }
    DM_Property<bool>& Key(EDM_Client inClient, EDM_ModifierKey inKey)
    {
        return *DM_GetModifierKeyProperty(*mConsole, inClient, inKey);
    }
    Bytes KeyMessage(EDM_ModifierKey inKey, bool inDown)
    {
        return SetMessage(Key(eDM_Client_GUI, inKey), inDown);
    }

    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<GUI_AppShell> mShell;
};
} // namespace

// A click selects the strip alone, and the console targets the strip's side.
TEST_F(GUIAppShellTest, SelectingAStripRequestsItsSelectionAndItsSide)
{
    struct Case
    {
        DM_StripType strip;
        bool input;
    };
    const Case cases[] = {{DM_StripType(eStripType_Input_MicLine, 3), true},
                          {DM_StripType(eStripType_Input_FXReturn, 0), true},
                          {DM_StripType(eStripType_Output_Aux, 1), false}};
    for (const Case& c : cases)
    {
        mShell->SelectStrip(c.strip.mValue);
        const DM_Strip* strip = mConsole->GetStrip(c.strip);
        ASSERT_NE(strip, nullptr);
        EXPECT_THAT(Take(), ElementsAre(SetMessage(strip->mSelectionRequest, uint16_t{0x0001}),
                                        SetMessage(mConsole->GetTargetSideSwitch(), c.input)))
            << c.strip.mValue;
    }

    // In another select-button mode a click means something else; no strip, no request.
    mShell->SelectStrip(DM_StripType().mValue);
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    mShell->SelectStrip(DM_StripType(eStripType_Input_MicLine, 0).mValue);
    EXPECT_THAT(Take(), IsEmpty());
}

// The GUI's own key states: a change is stored in its copy and sent once; the Windows key then
// overrides the links of the strip requests.
TEST_F(GUIAppShellTest, TheWindowsKeyIsSentOnceAndOverridesTheLinksOfStripRequests)
{
    DM_MicLineInputStrip& channel = Channel(0);
    const auto linkOverride = [&]
    {
        mConsole->RequestStripBoolControl(&channel, &channel.mIsMuted, 3, true);
        const std::vector<Bytes> sent = Take();
        return sent.size() == 1 && sent[0].size() == 16 ? int(sent[0][5]) : -1;
    };
    EXPECT_EQ(linkOverride(), 0);
    mShell->SetModifierKey(eGUI_ModifierKey_Windows, true);
    mShell->SetModifierKey(eGUI_ModifierKey_Windows, true);
    EXPECT_THAT(Take(), ElementsAre(KeyMessage(eDM_ModifierKey_Windows, true)));
    EXPECT_EQ(linkOverride(), 1);
    mShell->SetModifierKey(eGUI_ModifierKey_Windows, false);
    EXPECT_THAT(Take(), ElementsAre(KeyMessage(eDM_ModifierKey_Windows, false)));
    EXPECT_EQ(linkOverride(), 0);
}

// The timer's step reads the keys held now, whatever the messages said, and tells each change in
// the order Shift, Alt, Control, Windows.
TEST_F(GUIAppShellTest, TheModifierKeyStepTellsWhatTheKeyboardHolds)
{
    Plt_HeadlessDisplay display;
    Plt_WindowSystem system(display);
    for (uint8_t key : {kVK_LWin, kVK_LControl, kVK_LMenu, kVK_LShift})
        display.Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyDown, key));
    mShell->UpdateModifierKeys();
    EXPECT_THAT(Take(), ElementsAre(KeyMessage(eDM_ModifierKey_Shift, true),
                                    KeyMessage(eDM_ModifierKey_Alt, true),
                                    KeyMessage(eDM_ModifierKey_Control, true),
                                    KeyMessage(eDM_ModifierKey_Windows, true)));
    mShell->UpdateModifierKeys();
    EXPECT_THAT(Take(), IsEmpty());
    display.Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyUp, kVK_LMenu));
    mShell->UpdateModifierKeys();
    EXPECT_THAT(Take(), ElementsAre(KeyMessage(eDM_ModifierKey_Alt, false)));
}

// The lock and the control surface's own Shift and Control are read from the console; the GUI's
// own keys are not the surface's.
TEST_F(GUIAppShellTest, TheLockAndTheSurfaceKeysAreTheConsoles)
{
    EXPECT_FALSE(mShell->IsConsoleLocked());
    mConsole->mSystemLocked.SetValue(true);
    EXPECT_TRUE(mShell->IsConsoleLocked());

    Key(eDM_Client_GUI, eDM_ModifierKey_Shift).SetValue(true);
    Key(eDM_Client_GUI, eDM_ModifierKey_Control).SetValue(true);
    EXPECT_FALSE(mShell->IsSurfaceShiftDown());
    EXPECT_FALSE(mShell->IsSurfaceControlDown());
    Key(eDM_Client_CS, eDM_ModifierKey_Shift).SetValue(true);
    EXPECT_TRUE(mShell->IsSurfaceShiftDown());
    EXPECT_FALSE(mShell->IsSurfaceControlDown());
    Key(eDM_Client_CS, eDM_ModifierKey_Control).SetValue(true);
    EXPECT_TRUE(mShell->IsSurfaceControlDown());
}

// GUI command 2's Inputs section is a side chain's: the setting that the Inputs page shows by.
TEST_F(GUIAppShellTest, ShowingAnInputsSectionChoosesTheSideChainTheInputsPageShows)
{
    Cmn_Registry noRegistry;
    GUI_Mixcore settings(noRegistry);
    gGUIMixcore = &settings;
    mShell->ShowInputsSection(1);
    EXPECT_EQ(settings.mSideChainSection.Get(), 1);
    mShell->ShowInputsSection(0);
    EXPECT_EQ(settings.mSideChainSection.Get(), 0);
    gGUIMixcore = nullptr;
}
