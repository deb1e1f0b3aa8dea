/*
 * Builds the options pane for channel targeting, safe switches, lights, meters, the Ethernet link,
 * displays and the control surface, and binds its controls to properties of the shared console.
 * The builders run once, in a fixed order, because some sections take their place and width from
 * an earlier one. Each also registers panes with the page under option codes. Later calls only
 * adapt the surface and displays sections to the availability of sidecar linking and refresh the
 * link status. Without a console nothing is built, so those calls test for missing sections.
 */
#include "GUI/Pages/Options/GUI_InteractionOptionsPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cTouchBorder = 5;
constexpr int32_t cTouchTitleBar = 25;
// Shared by the safe-switch and ballistics radio buttons, so a change here affects both groups.
constexpr int32_t cTouchRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
constexpr Plt_Size cTouchEntrySize = {83, 24};
constexpr GUI_TextMargins cTouchEntryMargins = {4, 0, 4, 0};
constexpr Plt_Colour cTouchEntryHighlight = 0x997F61;
// The brightness entries carry the editable marker in their corner; the meter entries have
// markers of their own beside them.
constexpr int32_t cTouchBrightnessBackground = GUI_OptionsSection::cTrueMarkerBitmap;
constexpr uint32_t cTouchRight = GUI_OptionsSection::cLabel_RightAligned;

// The console options of the pane's controls.
enum : int32_t
{
    // Codes under which panes are registered with the page. Two of them open ranges: the meter
    // entries take 44 to 47 by adding their index to the first, and targeting takes 106 to 110.
    cTouchOptionBallistics = 43,
    cTouchOptionFirstMeterEntry = 44,
    cTouchOptionSafeSwitches = 67,
    cTouchOptionViewingAngle = 99,
    cTouchOptionShowValue = 100,
    cTouchOptionFaderBanksLinked = 101,
    cTouchOptionEncodersLinked = 102,
    cTouchOptionFirstTargeting = 106,
    cTouchOptionLastTargeting = 110,
    cTouchOptionLEDBrightness = 119,
    cTouchOptionLightsBrightness = 120,
    cTouchOptionShowVCAContribution = 128,
    cTouchOptionLinkStatus = 142,
};

// Dereferences without a test. The builders may use it because the constructor returns before them
// when there is no console.
DM_SharedConsole& TouchConsole()
{
    return *DM_SharedConsole::GetConsole();
}
} // namespace

GUI_InteractionOptionsPane::GUI_InteractionOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                                       Plt_Point inPosition, Plt_Size inSize,
                                                       bool inStandAlone)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize), mControls(GetOwner())
{
    // Leaving here skips every section, which is why Activate and RefreshLinkStatus check their
    // section pointers before use.
    if (!Cmn_VERIFY(DM_SharedConsole::GetConsole() != nullptr))
        return;
    // The order matters: safe switches are placed below targeting, lights below safe switches, and
    // displays below the Ethernet section. Moving a builder ahead of the section it measures would
    // use a pointer that has not been set.
    BuildTargeting(inPage);
    BuildSafeSwitches(inPage);
    BuildLights(inPage);
    BuildMeter(inPage);
    mEthernetSection =
        new GUI_EthernetControlSection(GetOwner(), this, GUI_EthernetControlSection::cPosition,
                                       GUI_EthernetControlSection::cSize, inStandAlone);
    inPage->SetOptionPane(cTouchOptionLinkStatus, mEthernetSection);
    BuildDisplays(inPage);
    BuildSurface(inPage);
}

GUI_InteractionOptionsPane::~GUI_InteractionOptionsPane() = default;

GUI_OptionsSection* GUI_InteractionOptionsPane::AddSection(Plt_Point inAt, Plt_Size inSize,
                                                           const char* inTitle)
{
    return new GUI_OptionsSection(GetOwner(), this, inAt, inSize, inTitle, cTouchBorder,
                                  cTouchTitleBar);
}

GUI_OptionsSection* GUI_InteractionOptionsPane::AddSectionBelow(GUI_OptionsSection* inAbove,
                                                                int32_t inHeight,
                                                                const char* inTitle)
{
    const Plt_Point above = inAbove->GetPosition();
    // Takes over the left edge and width of the section above. Below the targeting section, at y 5
    // with height 275, the next one starts at 280 plus cSectionGap.
    return AddSection({above.x, above.y + inAbove->GetHeight() + cSectionGap},
                      {inAbove->GetWidth(), inHeight}, inTitle);
}

GUI_Button* GUI_InteractionOptionsPane::AddCheckBox(GUI_Pane* inParent, Plt_Point inAt,
                                                    Plt_Size inSize, DM_Property<bool>& inProperty,
                                                    const char* inLabel)
{
    return new GUI_CheckboxButton(GetOwner(), inParent, inAt, inSize, mControls.OwnBool(inProperty),
                                  inLabel);
}

GUI_NumericTextEntry* GUI_InteractionOptionsPane::AddEntry(GUI_Pane* inParent, Plt_Point inAt,
                                                           DM_Control& inControl)
{
    // Recognised by address, so callers must pass the console's own control by reference; a copy
    // would lose the marker background.
    const bool brightness = &inControl == &TouchConsole().mLittliteBrightness ||
                            &inControl == &TouchConsole().mLEDBrightness;
    return new GUI_NumericTextEntry(
        GetOwner(), inParent, inAt, cTouchEntrySize, GUI_OptionsControls::cEntryFontHeight,
        mControls.OwnEdit(inControl, {}), GUI_OptionsControls::cEntryColour,
        brightness ? cTouchBrightnessBackground : 0, cTouchEntryMargins, 1, cTouchEntryHighlight);
}

void GUI_InteractionOptionsPane::BuildTargeting(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = TouchConsole();
    mTargetingSection = AddSection({10, 5}, {346, 275}, "Assignable Channel Selection");
    mTargetingSection->AddLabel("Change Target By:", {25, 31}, 0);
    // The flag passed to the property getters picks the side: true for input faders and solos,
    // false for output ones.
    AddCheckBox(mTargetingSection, {49, 65}, {196, 32}, DM_TouchingFadersSelects(console, true),
                "Touching Input Faders");
    AddCheckBox(mTargetingSection, {49, 105}, {190, 32}, DM_SelectOnSolo(console, true),
                "Engaging Input Solos");
    AddCheckBox(mTargetingSection, {49, 145}, {210, 32}, DM_TouchingFadersSelects(console, false),
                "Touching Output Faders");
    AddCheckBox(mTargetingSection, {49, 185}, {196, 32}, DM_SelectOnSolo(console, false),
                "Engaging Output Solos");
    AddCheckBox(mTargetingSection, {24, 225}, {264, 32}, DM_PageFollowsSelection(console),
                "Targeting Changes View Mode");
    // All five codes lead to the section as a whole, not to its single check boxes.
    for (int32_t option = cTouchOptionFirstTargeting; option <= cTouchOptionLastTargeting; ++option)
        inPage->SetOptionPane(option, mTargetingSection);
}

void GUI_InteractionOptionsPane::BuildSafeSwitches(GUI_PageOptions* inPage)
{
    mSafeSection = AddSectionBelow(mTargetingSection, 140, "Input Safe Switches");
    // One value object serves all three radio buttons. It must exist before they do, since each is
    // given a plain pointer to it.
    mSafeValue = std::make_unique<GUI_LongPropertyValue>(DM_SafeButtonMode(TouchConsole()));
    const struct
    {
        const char* mLabel;
        int32_t mWidth;
    } buttons[] = {
        {"Act as Automation Safes", 200}, {"Act as Solo Safes", 166}, {"Act as Bank Safes", 166}};
    // The loop index is both the stored mode and the row: modes 0, 1 and 2 sit at y 35, 64 and 93.
    // Reordering the table would therefore change which mode a label sets.
    for (int32_t mode = 0; mode < 3; ++mode)
        mSafeButtons[mode] = new GUI_RadioButton(
            GetOwner(), mSafeSection, {24, 35 + 29 * mode}, {buttons[mode].mWidth, 32}, mode,
            mSafeValue.get(), buttons[mode].mLabel, GUI_RadioButton::cLabelledBitmap,
            cTouchRadioFlags);
    inPage->SetOptionPane(cTouchOptionSafeSwitches, mSafeSection);
}

void GUI_InteractionOptionsPane::BuildLights(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = TouchConsole();
    mLightsSection = AddSectionBelow(mSafeSection, 168, "Lights");
    mLightsSection->AddLabel("Console Lights:", {145, 47}, cTouchRight);
    mLightsSection->AddLabel("LED & Displays:", {145, 97}, cTouchRight);
    // The rows hold references to the console's controls, which keeps the address comparison in
    // AddEntry working.
    const struct
    {
        int32_t mY;
        DM_Control& mControl;
        int32_t mOption;
    } rows[] = {{45, console.mLittliteBrightness, cTouchOptionLightsBrightness},
                {95, console.mLEDBrightness, cTouchOptionLEDBrightness}};
    for (int32_t row = 0; row < 2; ++row)
    {
        // The box groups an entry and a knob that work on the same control, so one option code can
        // stand for both.
        auto* box = new GUI_Pane(GetOwner(), mLightsSection, {155, rows[row].mY}, {155, 50});
        mBrightnessEntries[row] = AddEntry(box, {0, 9}, rows[row].mControl);
        mBrightnessKnobs[row] = mControls.AddKnob(box, {74, 2}, cKnobRing, 16, rows[row].mControl);
        inPage->SetOptionPane(rows[row].mOption, box);
    }
}

void GUI_InteractionOptionsPane::BuildMeter(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = TouchConsole();
    mMeterSection = AddSection({370, 5}, {644, 217}, "Meter");
    // The line at y 112 and the vertical one at x 208 split the section: ballistics at the top
    // left, clip margins at the top right, hold times below.
    mMeterSection->AddHorizontalLine(112, 0, mMeterSection->GetWidth());
    mMeterSection->AddVerticalLine(208, 0, 112);
    auto* ballistics = new GUI_Pane(GetOwner(), mMeterSection, {5, 25}, {211, 112});
    // Presents a bool as two radio choices, and must be created before the buttons that point to
    // it.
    mBallisticsValue = std::make_unique<GUI_BoolRadioPropertyValue>(console.mMeterOption);
    // The array index equals the radio value: 1 is RMS and 0 is Peak.
    mBallistics[1] =
        new GUI_RadioButton(GetOwner(), ballistics, {19, 22}, {128, 30}, 1, mBallisticsValue.get(),
                            "RMS Ballistics", GUI_RadioButton::cLabelledBitmap, cTouchRadioFlags);
    mBallistics[0] =
        new GUI_RadioButton(GetOwner(), ballistics, {19, 62}, {140, 30}, 0, mBallisticsValue.get(),
                            "Peak Ballistics", GUI_RadioButton::cLabelledBitmap, cTouchRadioFlags);
    inPage->SetOptionPane(cTouchOptionBallistics, ballistics);

    // The table order fixes the option codes given out below, so a new row belongs at the end, and
    // the loop's count, mMeterEntries and the code range must grow with it.
    const struct
    {
        const char* mLabel;
        Plt_Point mLabelAt;
        Plt_Point mMarker;
        Plt_Point mEntry;
        DM_Control& mControl;
    } entries[] = {
        {"Input Clip Margin Below Max:", {472, 43}, {482, 25}, {487, 50}, console.mClipMargins[0]},
        {"Output Clip Margin Below Max:", {472, 83}, {482, 65}, {487, 90}, console.mClipMargins[1]},
        {"Clip Hold Time:", {157, 156}, {167, 138}, {172, 163}, console.mMeterHoldTimeOuts[0]},
        {"Peak Hold Time:", {472, 156}, {482, 138}, {487, 163}, console.mMeterHoldTimeOuts[1]},
    };
    for (int32_t entry = 0; entry < 4; ++entry)
    {
        mMeterSection->AddLabel(entries[entry].mLabel, entries[entry].mLabelAt, cTouchRight);
        // These entries get background 0 from AddEntry, so their marker is set on the section,
        // next to the entry.
        mMeterSection->SetMarker(entries[entry].mMarker, true);
        mMeterEntries[entry] =
            AddEntry(mMeterSection, entries[entry].mEntry, entries[entry].mControl);
        // Index 2, "Clip Hold Time:", is registered as 44 + 2 = 46.
        inPage->SetOptionPane(cTouchOptionFirstMeterEntry + entry, mMeterEntries[entry]);
    }
}

void GUI_InteractionOptionsPane::BuildDisplays(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = TouchConsole();
    mDisplaysSection = AddSectionBelow(mEthernetSection, 168, "Displays");
    // AddSectionBelow has just given it the full width of the Ethernet section; this narrows it to
    // leave room for the surface section on its right. Activate chooses between the two widths
    // later.
    mDisplaysSection->SetSize(cDisplaysWidthBesideSurface, 168);
    mDisplaysSection->AddLabel("Viewing Angle:", {24, 42}, 0);
    // The button comes first because the value chooser is attached to it. The option code then
    // points to the button alone, not to the whole section.
    auto* angle = new GUI_ActionButton(GetOwner(), mDisplaysSection, {137, 46}, cViewingAngleBitmap,
                                       new GUI_OptionsButtonAction({}), 1, false);
    mViewingAngle = GUI_OptionsValueChooser<int32_t>::OnButton(
        console.mScribbleViewingAngle, 0, 1, {"Standing", "Seated"}, GetOwner(), angle);
    inPage->SetOptionPane(cTouchOptionViewingAngle, angle);
    inPage->SetOptionPane(cTouchOptionShowValue,
                          AddCheckBox(mDisplaysSection, {24, 80}, {335, 32},
                                      console.mShowValueWhileMovingFader,
                                      "Show Channel Strip Value while Moving Fader"));
    inPage->SetOptionPane(cTouchOptionShowVCAContribution,
                          AddCheckBox(mDisplaysSection, {24, 115}, {335, 32},
                                      DM_ShowVCAContribution(console), "Show VCA Contribution"));
}

void GUI_InteractionOptionsPane::BuildSurface(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = TouchConsole();
    // Placed by fixed coordinates, beside the displays section and not below another one. Its
    // right edge, 766 + 248 = 1014, lines up with that of the meter section, 370 + 644.
    mSurfaceSection = AddSection({766, 448}, {248, 168}, "Control Surface");
    mSurfaceSection->AddLabel("Link Main & Sidecar(s):", {23, 32}, 0);
    // Both boxes are kept as members because Activate enables or disables them.
    mFaderBanksBox = AddCheckBox(mSurfaceSection, {49, 72}, {150, 32},
                                 DM_FaderBanksAreLinked(console), "Fader Banks");
    mEncodersBox = AddCheckBox(mSurfaceSection, {49, 112}, {150, 32}, DM_EncodersAreLinked(console),
                               "Encoders");
    inPage->SetOptionPane(cTouchOptionFaderBanksLinked, mFaderBanksBox);
    inPage->SetOptionPane(cTouchOptionEncodersLinked, mEncodersBox);
}

int32_t GUI_InteractionOptionsPane::SidecarLinkAvailability()
{
    return DM_EventActionInfo::GetTypeAvailability(eEventActionType_LinkMainAndSidecars);
}

// Brings the pane up to date each time it is shown. Availability 0 hides the surface section, 2
// shows it with usable check boxes, and any other value shows it with the boxes disabled.
void GUI_InteractionOptionsPane::Activate(bool inActive)
{
    // Nothing is done on deactivation. The surface section is built last, so if it is there, the
    // displays and Ethernet sections used below are there too.
    if (!inActive || mSurfaceSection == nullptr)
        return;
    const int32_t availability = SidecarLinkAvailability();
    mSurfaceSection->SetVisible(availability != 0, true);
    // When the surface section is hidden, the displays section takes over the width for a pane
    // standing alone.
    mDisplaysSection->ResizeWidth(
        availability != 0 ? cDisplaysWidthBesideSurface : cDisplaysWidthAlone, true);
    mFaderBanksBox->SetDisabled(availability != 2);
    mEncodersBox->SetDisabled(availability != 2);
    RefreshLinkStatus();
    mEthernetSection->ReportMachine();
}

void GUI_InteractionOptionsPane::OnOptionChanged(int32_t inOptionCode)
{
    // Other option codes need no work here; only the link status is refreshed by hand.
    if (inOptionCode == cTouchOptionLinkStatus)
        RefreshLinkStatus();
}

void GUI_InteractionOptionsPane::OnConnectionStatusChanged()
{
    RefreshLinkStatus();
}

// The link's status lines belong to the Ethernet control section.
void GUI_InteractionOptionsPane::RefreshLinkStatus()
{
    // Option and connection changes come here without any check of their own, so this test covers
    // a pane that was built without a console.
    if (mEthernetSection == nullptr)
        return;
    // Updated before the redraw is requested, so that the section is drawn with the new status.
    mEthernetSection->UpdateLinkStatus();
    mEthernetSection->Invalidate(false, true);
}
