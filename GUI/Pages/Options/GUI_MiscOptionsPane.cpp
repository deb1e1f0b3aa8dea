/*
 * Fills seven titled sections with controls and connects them to console properties, GUI settings
 * or the computer's pointer settings. The constructor creates the sections, then runs the Build
 * functions, which place labels, chooser buttons, entries, knobs and switches through a few shared
 * helpers. Conditions for enabling a control are lambdas or small adapter classes that read the
 * current value when asked. SetOptionPane ties a console option to the pane that shows it. Whether
 * the program runs on the console's own machine is settled once, in the constructor, and decides
 * if clock and pointer can be changed here.
 */
#include "GUI/Pages/Options/GUI_MiscOptionsPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Client/GUI_TapTempoTextEntry.h"
#include "GUI/Pages/Options/GUI_ClockTexts.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/Plt_Pointer.h"
#include "Shared/LS_Startel.h"

namespace
{
// The border and title bar go to each section in AddSection, and the label and marker helpers
// subtract them again, so both uses must keep the same values.
constexpr int32_t cMiscBorder = 5;
constexpr int32_t cMiscTitleBar = 25;
constexpr int32_t cMiscLabelRight = 90;
// Position of "Variable Sine" in the signal chooser's list, counted from 0. It must move with the
// list, because the frequency controls are enabled by comparing the signal type with it.
constexpr int32_t cVariableSine = 3;

// The console options that the pane's controls show.
enum : int32_t
{
    cMiscOptionSelectButtonMode = 6,
    cMiscOptionDelayUnits = 24,
    cMiscOptionTestLevel = 64,
    cMiscOptionTestType = 65,
    cMiscOptionTestFrequency = 66,
    cMiscOptionSectionView = 68,
    cMiscOptionTalkbackOn = 69,
    cMiscOptionTwoTrackOn = 70,
    cMiscOptionOscillatorOn = 71,
    cMiscOptionTwoTrackAnalog = 74,
    cMiscOptionTalkbackLevel = 76,
    cMiscOptionTalkbackDim = 77,
    cMiscOptionTwoTrackTrim = 78,
    cMiscOptionTapTempo = 130,
    cMiscOptionTapTempoFormat = 131,
    cMiscOptionTapTempoEnabled = 132,
};

// Dereferences the console without a check of its own. The constructor returns before building
// anything when there is no console, so the Build functions and the section view actions rely on
// that test.
DM_SharedConsole& MiscConsole()
{
    return *DM_SharedConsole::GetConsole();
}

// A label of a section, placed by the section point where its line starts (right-aligned: ends)
// and its middle height.
void MiscLabel(GUI_OptionsSection* inSection, const char* inText, Plt_Point inAt, bool inRight)
{
    // Only the border is taken off here, not the title bar as in MiscMarker. The "Signal:" label
    // at {90, 52} is therefore passed on as {85, 33}.
    inSection->AddLabel(inText, {inAt.x - cMiscBorder, inAt.y - 19},
                        inRight ? uint32_t(GUI_OptionsSection::cLabel_RightAligned) : 0u);
}

// A marker centred on the section point.
void MiscMarker(GUI_OptionsSection* inSection, Plt_Point inAt)
{
    // The 8 moves from the centre to the top left corner, and the rest changes section points into
    // points inside border and title bar: {100, 110} becomes {87, 77}.
    inSection->SetMarker({inAt.x - 8 - cMiscBorder, inAt.y - 8 - cMiscTitleBar}, true);
}

// Shows on while the select buttons route this section's source.
class SectionViewAction : public GUI_ButtonAction
{
public:
    explicit SectionViewAction(int32_t inView) : mView(inView) {}
    bool IsOn()
    {
        // Both tests are needed. Switching a view off resets only the mode and leaves the routed
        // source as it was, so the source alone would still match afterwards.
        DM_SharedConsole& console = MiscConsole();
        return console.mSelectButtonMode.GetValue() == GUI_MiscOptionsPane::cSectionSelectMode &&
               DM_RouteToSelectedSource(console).GetValue() == mView;
    }
    int32_t GetState() override { return IsOn() ? 1 : 0; }
    void OnRelease() override
    {
        DM_SharedConsole& console = MiscConsole();
        // Pressing a lit button leaves the section mode by requesting mode 0. Pressing another
        // section's button while the mode is already on just moves the source to that view.
        if (IsOn())
        {
            console.mSelectButtonMode.RequestValue(ESelectButtonMode(0));
            return;
        }
        console.mSelectButtonMode.RequestValue(
            ESelectButtonMode(GUI_MiscOptionsPane::cSectionSelectMode));
        DM_RouteToSelectedSource(console).RequestValue(mView);
    }

private:
    int32_t mView;
};
} // namespace

// The pointer speed in ten steps: the system's 1-20 halved.
class GUI_MiscOptionsPane::PointerChoices : public GUI_ChoiceSource
{
public:
    explicit PointerChoices(bool inAppliance) : mAppliance(inAppliance) {}
    // Read from the system at every call, so a speed set elsewhere is seen. Halving rounds up:
    // speeds 9 and 10 both show as choice 5.
    int32_t GetChoice() override { return PointerChoiceOfSpeed(Plt_GetPointerSpeed()); }
    void SetChoice(int32_t inChoice, int32_t, int32_t) override
    {
        // Choices outside 1 to 10 are ignored. The written speed is an even number from 2 to 20
        // and reads back as the same choice: 5 is stored as 10, and (10 + 1) / 2 gives 5 again.
        if (inChoice >= 1 && inChoice <= 10)
            Plt_SetPointerSpeed(2 * inChoice, mAppliance);
    }
    bool IsEnabled() override { return mAppliance; }
    Cmn_String GetItemText(int32_t inItem) override { return PointerChoiceText(inItem); }
    int32_t GetCount() override { return 10; }

private:
    bool mAppliance;
};

// Read once from the user's settings; a change is stored and, on the console, applied.
class GUI_MiscOptionsPane::SwapButtonsValue : public GUI_CheckboxControlInterface
{
public:
    // The system is asked once, here. GetValue then answers from the copy, so a swap made
    // elsewhere while the pane exists does not show in the box.
    explicit SwapButtonsValue(bool inAppliance)
        : mAppliance(inAppliance), mSwapped(Plt_GetPointerButtonsSwapped())
    {
    }
    bool GetValue() override { return mSwapped; }
    void SetValue(bool inValue) override
    {
        // The copy changes whatever the platform call does with the value, so the box follows the
        // user's click.
        mSwapped = inValue;
        Plt_SetPointerButtonsSwapped(inValue, mAppliance);
    }

private:
    bool mAppliance;
    bool mSwapped;
};

// A check box on one of the GUI's bool settings.
class GUI_MiscOptionsPane::SettingBoxValue : public GUI_CheckboxControlInterface
{
public:
    // Holds a reference and no copy, so the setting has to outlive the check box that uses this
    // object.
    explicit SettingBoxValue(GUI_SettingValue<bool>& inSetting) : mSetting(inSetting) {}
    bool GetValue() override { return mSetting.Get(); }
    void SetValue(bool inValue) override { mSetting.Set(inValue); }

private:
    GUI_SettingValue<bool>& mSetting;
};

// The two ends of the scale are words and also catch values beyond them: 0 and 1 give "slow", 10
// and 11 give "fast", while 2 to 9 are printed as numbers.
Cmn_String GUI_MiscOptionsPane::PointerChoiceText(int32_t inChoice)
{
    if (inChoice <= 1)
        return "slow";
    if (inChoice >= 10)
        return "fast";
    Cmn_String text;
    text.Printf("%d", inChoice);
    return text;
}

// mAppliance is set in the initialiser list because BuildClock and BuildPointer choose between
// working and disabled controls by it.
GUI_MiscOptionsPane::GUI_MiscOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         const std::string& inZoneFolder)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize), mControls(GetOwner()),
      mAppliance(LS_Startel::IsXPEmbedded())
{
    // Without a console the pane stays empty: the pointers returned by the getters keep their null
    // defaults, so callers must expect null then.
    if (!Cmn_VERIFY(DM_SharedConsole::GetConsole() != nullptr))
        return;
    // Two columns, at x 10 and x 520, with 20 between sections. In the left one 5 + 165 + 20 gives
    // 190 and 190 + 165 + 20 gives 375, so a changed height means moving the sections below it.
    GUI_OptionsSection* oscillator = AddSection({10, 5}, {496, 165}, "Oscillator");
    GUI_OptionsSection* twoTrack = AddSection({10, 190}, {496, 165}, "2-Track");
    GUI_OptionsSection* clock = AddSection({10, 375}, {496, 225}, "System Clock");
    GUI_OptionsSection* talkback = AddSection({520, 5}, {494, 165}, "Talkback");
    GUI_OptionsSection* delay = AddSection({520, 190}, {494, 105}, "Channel Delay");
    GUI_OptionsSection* tempo = AddSection({520, 315}, {494, 105}, "Tap Tempo");
    GUI_OptionsSection* mouse = AddSection({520, 440}, {494, 105}, "Mouse");
    BuildOscillator(inPage, oscillator);
    Build2Track(inPage, twoTrack);
    BuildClock(clock, inZoneFolder);
    BuildTalkback(inPage, talkback);
    BuildUnits(inPage, delay, tempo);
    BuildPointer(mouse);
    // A change of the select button mode or of the section's view redraws the whole page.
    GUI_Pane* root = GetOwner()->GetRootPane();
    inPage->SetOptionPane(cMiscOptionSelectButtonMode, root);
    inPage->SetOptionPane(cMiscOptionSectionView, root);
}

// Defaulted here and not in the header, since the unique_ptr members can only delete the nested
// classes where those are fully defined.
GUI_MiscOptionsPane::~GUI_MiscOptionsPane() = default;

GUI_OptionsSection* GUI_MiscOptionsPane::AddSection(Plt_Point inAt, Plt_Size inSize,
                                                    const char* inTitle)
{
    return new GUI_OptionsSection(GetOwner(), this, inAt, inSize, inTitle, cMiscBorder,
                                  cMiscTitleBar);
}

// The button's own action is empty. Callers pass the button on to
// GUI_OptionsValueChooser::OnButton together with the value and its item names, and that supplies
// the choosing.
GUI_ActionButton* GUI_MiscOptionsPane::AddChooserButton(GUI_Pane* inParent, Plt_Point inAt,
                                                        int32_t inBitmap)
{
    return new GUI_ActionButton(GetOwner(), inParent, inAt, inBitmap,
                                new GUI_OptionsButtonAction({}), 1, false);
}

// Entry and knob are enabled only while inOn is true, but the switch carries no such condition, or
// it could never be turned on again. inLevel and inOn are held by reference and must outlive the
// controls. The group is returned so that callers can tie console options to it.
GUI_Pane* GUI_MiscOptionsPane::AddLevelGroup(GUI_OptionsSection* inSection, int32_t inY,
                                             DM_Control& inLevel, DM_Property<bool>& inOn)
{
    MiscLabel(inSection, "Level:", {cMiscLabelRight, inY}, true);
    MiscMarker(inSection, {cMiscLabelRight + 10, inY});
    // 21 is half the height of 42, which centres the group on the label's line: for inY 110 it
    // reaches from 89 to 131.
    auto* group = new GUI_Pane(GetOwner(), inSection, {108, inY - 21}, {150, 42});
    auto on = [&inOn]
    {
        return inOn.GetValue();
    };
    mControls.AddDecimalEntry(group, {4, 10}, inLevel, 10, on);
    mControls.AddKnob(group, {72, 1}, cLevelRing, 16, inLevel, on);
    mControls.AddSwitch(group, {118, 13}, cSwitchBitmap, inOn);
    return group;
}

// inView is both the index into mSectionViews and the source value the button requests, so it must
// be 0, 1 or 2. Talkback uses 0, the 2-track 1 and the oscillator 2; using a number twice would
// overwrite the first button's pointer.
GUI_ActionButton* GUI_MiscOptionsPane::AddSectionViewButton(GUI_OptionsSection* inSection,
                                                            Plt_Point inAt, int32_t inView)
{
    mSectionViews[inView] = new GUI_ActionButton(GetOwner(), inSection, inAt, cSectionViewBitmap,
                                                 new SectionViewAction(inView), 2, true);
    return mSectionViews[inView];
}

void GUI_MiscOptionsPane::BuildOscillator(GUI_PageOptions* inPage, GUI_OptionsSection* inSection)
{
    DM_SharedConsole& console = MiscConsole();
    DM_Property<bool>& on =
        DM_TalkbackOscSwitch(console, eDM_TalkbackOscSwitch_OscillatorsToMasters);
    MiscLabel(inSection, "Signal:", {cMiscLabelRight, 52}, true);
    // The range 0 to 5 has to match the six names, and their order has to match the property's
    // values. A name inserted before "Variable Sine" would also shift cVariableSine.
    GUI_OptionsValueChooser<int32_t>::OnButton(
        console.mTestSignalType, 0, 5,
        {"100 Hz Sine", "1 kHz Sine", "10 kHz Sine", "Variable Sine", "Pink Noise", "White Noise"},
        GetOwner(), AddChooserButton(inSection, {100, 35}, cChooserBitmap));
    AddSectionViewButton(inSection, {352, 40}, 2);
    // Signal type and oscillator switch also decide whether the frequency controls are enabled,
    // and both are tied to the whole section. The level is tied to its own group only.
    inPage->SetOptionPane(cMiscOptionTestType, inSection);
    inPage->SetOptionPane(cMiscOptionOscillatorOn, inSection);
    inPage->SetOptionPane(cMiscOptionTestLevel,
                          AddLevelGroup(inSection, 110, console.mTestSignalLevel, on));

    MiscLabel(inSection, "Frequency:", {340, 110}, true);
    // Evaluated anew at each call, so the frequency can be edited only while the oscillator is on
    // and the signal is the variable sine. With "1 kHz Sine" (1) it is false even when the
    // oscillator is on.
    auto variable = [&console, &on]
    {
        return on.GetValue() && console.mTestSignalType.GetValue() == cVariableSine;
    };
    // Top 89 is 110 - 21, the same centring as in AddLevelGroup, which puts the frequency controls
    // on one line with the level controls.
    auto* frequency = new GUI_Pane(GetOwner(), inSection, {346, 89}, {120, 42});
    mFrequencyEntry =
        mControls.AddDecimalEntry(frequency, {0, 10}, console.mVariableTestTone, 1, variable);
    mFrequencyKnob =
        mControls.AddKnob(frequency, {68, 1}, cLevelRing, 16, console.mVariableTestTone, variable);
    inPage->SetOptionPane(cMiscOptionTestFrequency, frequency);
}

void GUI_MiscOptionsPane::Build2Track(GUI_PageOptions* inPage, GUI_OptionsSection* inSection)
{
    DM_SharedConsole& console = MiscConsole();
    DM_Property<bool>& on = DM_TalkbackOscSwitch(console, eDM_TalkbackOscSwitch_2TrackToMasters);
    // Trim and on switch sit in the same group, so both of their options are tied to that one
    // pane.
    GUI_Pane* level = AddLevelGroup(inSection, 60, console.m2TrackTrim, on);
    inPage->SetOptionPane(cMiscOptionTwoTrackTrim, level);
    inPage->SetOptionPane(cMiscOptionTwoTrackOn, level);
    AddSectionViewButton(inSection, {352, 48}, 1);

    MiscLabel(inSection, "Input Fed to Monitor & Masters:", {240, 118}, true);
    GUI_ActionButton* input = AddChooserButton(inSection, {250, 101}, cChooserBitmap);
    GUI_OptionsValueChooser<bool>::OnButton(
        DM_TalkbackOscSwitch(console, eDM_TalkbackOscSwitch_2TrackSourceIsAnalog), 1, 0,
        {"Digital 2-Track", "Analog 2-Track"}, GetOwner(), input);
    inPage->SetOptionPane(cMiscOptionTwoTrackAnalog, input);
}

void GUI_MiscOptionsPane::BuildClock(GUI_OptionsSection* inSection, const std::string& inZoneFolder)
{
    CGUIPage* owner = GetOwner();
    // The clock texts are kept in mClockTexts so that OnDateTimeEditorClosed can redraw them after
    // the editor has closed.
    mClockSection = inSection;
    inSection->AddVerticalLine(255, 0, inSection->GetHeight());
    auto* group = new GUI_Pane(owner, inSection, {5, 25}, {486, 195});
    auto label = [&](const char* inText, Plt_Point inAt)
    {
        new GUI_TextPane(owner, group, inAt, {60, 20}, inText, GUI_OptionsSection::cLabelColour, 14,
                         "Arial", 0x24);
    };
    label("Time:", {20, 22});
    mClockTexts[0] = new GUI_ClockTimeText(owner, group, {75, 22}, {80, 20}, true);
    label("Date:", {20, 62});
    mClockTexts[1] = new GUI_ClockDateText(owner, group, {75, 62}, {120, 20});
    label("Zone:", {20, 102});
    mClockTexts[2] = new GUI_ClockZoneText(owner, group, {75, 102}, {180, 20});

    label("Format:", {265, 12});
    // Format chooser and status area box work on GUI settings, so they are left out when the
    // settings object does not exist. The clock texts and the editor do not depend on it here.
    if (gGUIMixcore != nullptr)
    {
        // The chooser receives a bare pointer to this accessor, as the check box does to
        // mStatusAreaValue. Both objects are therefore members and not locals.
        mClockFormat =
            std::make_unique<GUI_SettingValueAccessor<bool>>(gGUIMixcore->mDisplayTime24Hour);
        GUI_OptionsValueChooser<bool>::OnButton(mClockFormat.get(), 0, 1,
                                                {"12 Hour AM/PM", "24 Hour"}, owner,
                                                AddChooserButton(group, {270, 34}, cChooserBitmap));
        mStatusAreaValue = std::make_unique<SettingBoxValue>(gGUIMixcore->mDisplayTimeInStatusBar);
        new GUI_CheckboxButton(owner, group, {265, 90}, {215, 32}, mStatusAreaValue.get(),
                               "Show Time in Status Area");
        // Redraws the section when the 12/24 hour setting changes, wherever the change came from,
        // so the time text does not keep the old format.
        mClockFormatObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mDisplayTime24Hour, [inSection] { inSection->Invalidate(false, true); });
    }

    // For a section of 496 by 225 this is {5, 25, 491, 220}, the area of the group above. The
    // editor extends 4 beyond it on each side: position {1, 21}, size 494 by 203.
    const Plt_Rect content = {cMiscBorder, cMiscTitleBar, inSection->GetWidth() - cMiscBorder,
                              inSection->GetHeight() - cMiscBorder};
    mEditor = new GUI_DateTimeEditor(
        owner, inSection, {content.left - 4, content.top - 4},
        {content.right - content.left + 8, content.bottom - content.top + 8}, this, inZoneFolder);
    // The editor has to lie above the group, its sibling, to cover the clock texts. The edit
    // button made afterwards goes into the group and so stays beneath the editor.
    mEditor->BringToFront();
    const bool appliance = mAppliance;
    // The first lambda reads mEditor when the button is pressed. The second is the enabling
    // condition, which keeps the editor closed on a desktop computer, where the help text below
    // gives the reason.
    mEditButton = new GUI_TwoStateActionButton(
        owner, group, {24, 140}, cEditBitmap,
        new GUI_OptionsButtonAction([this] { mEditor->OpenEditor(); },
                                    [appliance] { return appliance; }));
    if (!mAppliance)
        mEditButton->SetHelpTextObject(new GUI_StaticHelpText(cDesktopClockHelp));
}

void GUI_MiscOptionsPane::BuildTalkback(GUI_PageOptions* inPage, GUI_OptionsSection* inSection)
{
    DM_SharedConsole& console = MiscConsole();
    DM_Property<bool>& on = DM_TalkbackOscSwitch(console, eDM_TalkbackOscSwitch_TalkbackToMasters);
    AddLevelGroup(inSection, 60, console.mTalkbackLevel, on);
    AddSectionViewButton(inSection, {350, 48}, 0);
    inPage->SetOptionPane(cMiscOptionTalkbackLevel, inSection);
    inPage->SetOptionPane(cMiscOptionTalkbackOn, inSection);

    MiscLabel(inSection, "Dim Level:", {cMiscLabelRight, 118}, true);
    MiscMarker(inSection, {cMiscLabelRight + 10, 118});
    // The dim level has no enabling condition, unlike the talkback level above, so it can be set
    // while talkback is off.
    inPage->SetOptionPane(
        cMiscOptionTalkbackDim,
        mControls.AddDecimalEntry(inSection, {112, 107}, console.mTalkbackDimLevel, 10));
}

void GUI_MiscOptionsPane::BuildUnits(GUI_PageOptions* inPage, GUI_OptionsSection* inDelay,
                                     GUI_OptionsSection* inTempo)
{
    DM_SharedConsole& console = MiscConsole();
    MiscLabel(inDelay, "Units:", {cMiscLabelRight, 62}, true);
    GUI_ActionButton* units = AddChooserButton(inDelay, {100, 50}, cUnitsBitmap);
    GUI_OptionsValueChooser<int32_t>::OnButton(console.mDelayDisplayUnit, 0, 3,
                                               {"Milliseconds", "Feet", "Meters", "Samples"},
                                               GetOwner(), units);
    inPage->SetOptionPane(cMiscOptionDelayUnits, units);

    MiscLabel(inTempo, "Units:", {cMiscLabelRight - 30, 62}, true);
    GUI_OptionsValueChooser<ETapTempoFormat>::OnButton(
        console.mTapTempoFormat, 0, 1, {"Beats Per Minute", "Milliseconds"}, GetOwner(),
        AddChooserButton(inTempo, {70, 50}, cUnitsBitmap));
    MiscLabel(inTempo, "Tempo:", {292, 62}, true);
    MiscMarker(inTempo, {302, 62});
    // Kept as a member because the knob's direction lambda reads it through this long after the
    // function has returned.
    mTempoFormatProperty = &console.mTapTempoFormat;
    DM_Property<bool>& enabled = DM_TapTempoEnabled(console);
    // Entry, knob and switch share one enabled property. The entry is built directly, not through
    // AddDecimalEntry, because it also takes the tempo format.
    auto* edit = mControls.OwnEdit(console.mTapTempo, [&enabled] { return enabled.GetValue(); });
    new GUI_TapTempoTextEntry(
        GetOwner(), inTempo, {314, 51}, GUI_OptionsControls::cEntrySize,
        GUI_OptionsControls::cEntryFontHeight, edit, GUI_TapTempoTextEntry::cTextColour, 1000,
        GUI_OptionsControls::cEntryWell, {2, 0, 2, 0}, 1, mTempoFormatProperty);
    // Clockwise shortens the beat in milliseconds, as it raises the tempo in beats per minute.
    mTempoKnob = mControls.AddKnob(
        inTempo, {380, 42}, cLevelRing, 16, console.mTapTempo,
        [&enabled] { return enabled.GetValue(); },
        [this]
        {
            // Value 1 is "Milliseconds" in the chooser above. The unit is looked up at each call,
            // so changing it reverses the knob without rebuilding it; in beats per minute the
            // result is false.
            return Cmn_VERIFY(mTempoFormatProperty) &&
                   mTempoFormatProperty->GetValue() == ETapTempoFormat(1);
        });
    mControls.AddSwitch(inTempo, {426, 54}, cTempoSwitchBitmap, enabled);
    for (int32_t option :
         {cMiscOptionTapTempo, cMiscOptionTapTempoFormat, cMiscOptionTapTempoEnabled})
        inPage->SetOptionPane(option, inTempo);
}

void GUI_MiscOptionsPane::BuildPointer(GUI_OptionsSection* inSection)
{
    MiscLabel(inSection, "Pointer Speed:", {120, 62}, true);
    // The choice source and the swap value are created before their controls, which take bare
    // pointers to them.
    mPointerChoices = std::make_unique<PointerChoices>(mAppliance);
    auto* speed = new GUI_ActionButton(
        GetOwner(), inSection, {130, 50}, cPointerBitmap,
        new GUI_OptionsButtonAction({}, [this] { return mAppliance; }), 1, false);
    // The chooser lies inside the button with a margin of 2 on each side, hence the 4 taken off
    // width and height.
    mPointerChooser = new GUI_ChoicePopupPane(
        GetOwner(), speed, {2, 2}, {speed->GetWidth() - 4, speed->GetHeight() - 4},
        mPointerChoices.get(), 0xEEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    mSwapButtonsValue = std::make_unique<SwapButtonsValue>(mAppliance);
    auto* swap = new GUI_CheckboxButton(GetOwner(), inSection, {240, 46}, {200, 32},
                                        mSwapButtonsValue.get(), "Switch Buttons");
    mSwapButtons = swap;
    if (!mAppliance)
    {
        // The speed button asks its lambda whether it is enabled, but the check box was given no
        // condition and has to be disabled directly.
        swap->SetDisabled(true);
        for (GUI_Pane* control : {static_cast<GUI_Pane*>(speed), static_cast<GUI_Pane*>(swap)})
            control->SetHelpTextObject(new GUI_StaticHelpText(cDesktopPointerHelp));
    }
}

void GUI_MiscOptionsPane::OnDateTimeEditorClosed()
{
    // Entries are null if the constructor stopped early for lack of a console.
    for (GUI_ClockText* text : mClockTexts)
        if (text != nullptr)
            text->Invalidate(false, true);
}
