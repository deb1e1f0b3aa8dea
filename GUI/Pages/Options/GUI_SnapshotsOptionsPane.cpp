/*
 * Builds five bordered sections of controls once, in the constructor, and ties each control to a
 * console property through a value object. The constructor fixes the number of aux buses first,
 * since the aux section lays out its columns from it, and chooses between the two frame-rate
 * displays last, once both exist. Most controls, or a pane around them, are handed to the page
 * under a console option code. Later changes come back through OnOptionChanged and
 * OnConfigModeChanged, which redraw or swap panes but build nothing. Without a console nothing is
 * built, the pane pointers stay null, and both handlers return early on that.
 */
#include "GUI/Pages/Options/GUI_SnapshotsOptionsPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

namespace
{
constexpr int32_t cSnapBorder = 5;
constexpr int32_t cSnapTitleBar = 25;
constexpr int32_t cSnapRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
// Must equal the position of "Read" in the list of modes in BuildMTC, because the radio buttons
// use that position as their value.
constexpr int32_t cSnapReadMode = 1;
// The highest pair that gets a header: 24 auxes make 12 pairs, numbered 0 to 11.
constexpr int32_t cSnapMaxHeaderPair = 11;
constexpr Plt_Size cSnapEntrySize = {83, 24};
constexpr GUI_TextMargins cSnapEntryMargins = {4, 0, 4, 0};
constexpr uint32_t cSnapCentredText = 0x1 | 0x4 | 0x20;

// The console options of the pane's controls.
enum : int32_t
{
    cSnapOptionTakeProgramChanges = 79,
    cSnapOptionSendProgramChanges = 80,
    cSnapOptionSendChannel = 81,
    cSnapOptionTakeChannel = 82,
    cSnapOptionFrameRate = 85,
    cSnapOptionStartTime = 86,
    cSnapOptionTimeCodeMode = 88,
    // No control is registered under this code; it matters only in OnOptionChanged, where it
    // redraws the rate text.
    cSnapOptionRateDetected = 89,
    cSnapOptionAuxScope = 92,
    cSnapOptionCrossFadeTime = 93,
    cSnapOptionCentreRecalled = 96,
    // This code and the last one below bound a loop in BuildPre, so the codes between them are
    // registered too, without names of their own.
    cSnapOptionFirstInputRecall = 111,
    cSnapOptionLastInputRecall = 114,
    cSnapOptionPanFollows = 137,
};

// Dereferences without a test, so it may be called only while a console exists. The constructor
// checks this before it calls any Build method.
DM_SharedConsole& SnapConsole()
{
    return *DM_SharedConsole::GetConsole();
}

// Unlike SnapConsole this tolerates a missing console and answers false, so the controls that ask
// it behave as outside Config mode.
bool SnapConfigMode()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && DM_ConfigModeSwitch(*console).GetValue();
}
} // namespace

// Checked while the list keeps a centring row; checking asks for the usual row, unchecking for
// none.
class GUI_SnapshotsOptionsPane::CentreValue : public GUI_CheckboxControlInterface
{
public:
    // Any row other than cNotCentred counts as checked, not just the usual one: a stored row of 3
    // also shows a tick.
    bool GetValue() override
    {
        return DM_SnapshotSetting(SnapConsole()).GetValue() !=
               GUI_SnapshotsOptionsPane::cNotCentred;
    }
    // Writes one of two fixed rows, so a different row held before is not restored: with row 3
    // stored, unchecking asks for -1 and checking again asks for 7.
    void SetValue(bool inValue) override
    {
        DM_SnapshotSetting(SnapConsole())
            .RequestValue(inValue ? GUI_SnapshotsOptionsPane::cCentredRow
                                  : GUI_SnapshotsOptionsPane::cNotCentred);
    }
};

// The time-code mode changes only in Config mode.
class GUI_SnapshotsOptionsPane::ConfigModeRadioValue : public GUI_LongPropertyValue
{
public:
    using GUI_LongPropertyValue::GUI_LongPropertyValue;
    // Asks for the mode at each call and stores nothing. The buttons therefore need a redraw when
    // the mode changes, which OnConfigModeChanged provides.
    bool IsDisabled() override { return !SnapConfigMode(); }
};

// Shows whether an aux pair is linked; it takes no press.
class GUI_SnapshotsOptionsPane::PairHeader : public GUI_MultiStatePane
{
public:
    // The base class is initialised before mPair, so the picture has to be chosen from the
    // parameter and not from the member.
    PairHeader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inAt, int32_t inPair)
        : GUI_MultiStatePane(inOwner, inParent, inAt, {0, 0}, PairHeaderBitmap(inPair), 2, true),
          mPair(inPair)
    {
    }
    int32_t GetState() override
    {
        return SnapConsole().mAuxBusPairLinks[0][mPair].GetValue() ? 1 : 0;
    }

private:
    int32_t mPair;
};

// Pair 7 gives -678, pair 8 starts again at -671 and pair 11 gives -674. A single subtraction
// wraps once, so the result stays within the eight pictures for pairs 0 to 15.
int32_t GUI_SnapshotsOptionsPane::PairHeaderBitmap(int32_t inPair)
{
    return -671 - (inPair < 8 ? inPair : inPair - 8);
}

GUI_SnapshotsOptionsPane::GUI_SnapshotsOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize), mControls(GetOwner())
{
    if (!Cmn_VERIFY(DM_SharedConsole::GetConsole() != nullptr))
        return;
    // Mode 0 gives 8 auxes, mode 1 gives 16 and every other value 24. This must come before
    // BuildAuxScope, which sizes its loops by the result.
    const int32_t mode = SnapConsole().GetImageValue(SnapConsole().mConfiguration).mBusConfigMode;
    mNumberAuxBuses = mode == 0 ? 8 : mode == 1 ? 16 : 24;
    BuildGeneral(inPage);
    BuildPre(inPage);
    BuildAuxScope(inPage);
    BuildMTC(inPage);
    BuildMIDI(inPage);
    // Needs the panes made by BuildMTC. Until this call the rate text and the chooser's button
    // occupy the same spot.
    ShowFrameRateByMode();
}

// Defined here and not in the header because the unique_ptr members hold nested classes that are
// complete only in this file.
GUI_SnapshotsOptionsPane::~GUI_SnapshotsOptionsPane() = default;

GUI_OptionsSection* GUI_SnapshotsOptionsPane::AddSection(Plt_Point inAt, Plt_Size inSize,
                                                         const char* inTitle, int32_t inTitleBar)
{
    return new GUI_OptionsSection(GetOwner(), this, inAt, inSize, inTitle, cSnapBorder, inTitleBar);
}

GUI_Pane* GUI_SnapshotsOptionsPane::AddCheckBox(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                                DM_Property<bool>& inProperty, const char* inLabel,
                                                const char* inHelp)
{
    auto* box = new GUI_CheckboxButton(GetOwner(), inParent, inAt, inSize,
                                       mControls.OwnBool(inProperty), inLabel);
    // A null help text, the default, leaves the box without a help object, as for the three boxes
    // of the PRE section.
    if (inHelp != nullptr)
        box->SetHelpTextObject(new GUI_StaticHelpText(inHelp));
    return box;
}

void GUI_SnapshotsOptionsPane::BuildGeneral(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = SnapConsole();
    GUI_OptionsSection* section = AddSection({10, 5}, {643, 175}, "Snapshot General Preferences");
    // Created before the box, which receives the bare pointer; the member keeps the object for as
    // long as the pane lives.
    mCentreValue = std::make_unique<CentreValue>();
    mCentreBox = new GUI_CheckboxButton(GetOwner(), section, {24, 45}, {240, 32},
                                        mCentreValue.get(), "Center Last Recalled Snapshot");
    mCentreBox->SetHelpTextObject(new GUI_StaticHelpText(
        "When this option is checked, the most recently recalled snapshot is always centered in "
        "the snapshot list."));
    inPage->SetOptionPane(cSnapOptionCentreRecalled, mCentreBox);

    section->AddLabel("Crossfade:", {27, 85}, 0);
    section->AddLabel("Default Time:", {354, 123}, 0);
    section->SetMarker({464, 105}, true);
    mCrossFadeEntry = new GUI_DecimalTextEntry(
        GetOwner(), section, {469, 131}, cSnapEntrySize, GUI_OptionsControls::cEntryFontHeight,
        mControls.OwnEdit(console.mDefaultXFadeTime, {}), GUI_OptionsControls::cEntryColour,
        GUI_OptionsControls::cEntryWell, cSnapEntryMargins, 1, 10);
    mCrossFadeEntry->SetHelpTextObject(new GUI_StaticHelpText(
        "The Default Crossfade Time is automatically applied when creating new snapshots."));
    inPage->SetOptionPane(cSnapOptionCrossFadeTime, mCrossFadeEntry);
    inPage->SetOptionPane(
        cSnapOptionPanFollows,
        AddCheckBox(section, {54, 125}, {240, 32}, DM_PanFollowsSnapshots(console),
                    "Pan, Balance & Width",
                    "When this option is checked, all Pan, Balance and Width parameters will "
                    "follow the snapshot crossfade time."));
}

// Registers the whole section under each of the four codes 111 to 114, so a single pane answers
// for several options. The recall indices used for the boxes are 0, 1 and 3; they are not
// consecutive.
void GUI_SnapshotsOptionsPane::BuildPre(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = SnapConsole();
    mPreSection = AddSection({667, 5}, {347, 175}, "PRE");
    AddCheckBox(mPreSection, {24, 45}, {160, 32}, DM_SnapshotRecallsInput(console, 0),
                "Gain, Pad & Phase");
    AddCheckBox(mPreSection, {24, 85}, {80, 32}, DM_SnapshotRecallsInput(console, 1), "+48V");
    AddCheckBox(mPreSection, {24, 125}, {80, 32}, DM_SnapshotRecallsInput(console, 3), "HPF");
    // The input delay's recall has no control here, but the section follows it too.
    for (int32_t option = cSnapOptionFirstInputRecall; option <= cSnapOptionLastInputRecall;
         ++option)
        inPage->SetOptionPane(option, mPreSection);
}

void GUI_SnapshotsOptionsPane::BuildAuxScope(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = SnapConsole();
    CGUIPage* owner = GetOwner();
    // The two label cells lie behind the box, framed by its own fills.
    new GUI_ColourPane(owner, this, {20, 267}, {108, 25}, cAuxLabelCellColour);
    new GUI_ColourPane(owner, this, {20, 312}, {108, 25}, cAuxLabelCellColour);
    mAuxScopeBox = AddSection({10, 199}, {1005, 195}, "", 0);
    // The fills leave gaps for the label cells, which are placed in the pane's coordinates and not
    // the box's. The first cell's top at 267, less the box's 199, is 68, so it spans 68 to 93
    // inside the gap from 63 to 98. The second spans 113 to 138 inside the gap from 108 to 143.
    // Moving the box means moving the cells as well.
    for (const Plt_Rect& fill :
         {Plt_Rect{5, 5, 118, 63}, Plt_Rect{5, 98, 118, 108}, Plt_Rect{5, 143, 118, 199}})
        new GUI_ColourPane(owner, mAuxScopeBox, {fill.left, fill.top},
                           {fill.right - fill.left, fill.bottom - fill.top},
                           GUI_OptionsSection::cDefaultColour);
    constexpr uint32_t kRowLabel =
        GUI_OptionsSection::cLabel_Title | GUI_OptionsSection::cLabel_Centred;
    mAuxScopeBox->AddLabel("AUX MON", {59, 86}, kRowLabel);
    mAuxScopeBox->AddLabel("AUX FX", {59, 131}, kRowLabel);

    // True only for the 24-aux layout, which adds the strip picture and starts its columns 5
    // pixels further left.
    const bool wide = mNumberAuxBuses > 16;
    if (wide)
        mWideAuxStrip = new GUI_ImagePane(owner, mAuxScopeBox, {141, 18}, {830, 14}, cWideAuxStrip);
    mFirstColumnX = wide ? 115 : 120;
    for (int32_t pair = 0; pair < mNumberAuxBuses / 2; ++pair)
    {
        // Cannot happen with the 8, 16 or 24 auxes the constructor sets; it guards against a
        // larger count being added without more headers.
        if (pair > cSnapMaxHeaderPair)
        {
            Cmn_VERIFY(false);
            continue;
        }
        // A header step of 72 is two aux columns of 36, which keeps each header over its pair. In
        // the wide layout pair 1 lies at 115 + 72 + 17 = 204.
        mPairHeaders.push_back(
            new PairHeader(owner, mAuxScopeBox, {mFirstColumnX + 72 * pair + 17, 37}, pair));
    }
    for (int32_t aux = 0; aux < mNumberAuxBuses; ++aux)
    {
        // One value serves both buttons of a column, so choosing one row releases the other. The
        // buttons keep bare pointers to it; these stay valid when the vector grows because the
        // objects are held by unique_ptr and do not move.
        mScopeValues.push_back(
            std::make_unique<GUI_BoolRadioPropertyValue>(DM_AuxIsMonitorNotFX(console, aux)));
        const int32_t x = mFirstColumnX + 12 + 36 * aux;
        // The order matters: the FX button is added first and the monitor button second, as
        // GetAuxScopeButton computes aux * 2 + 1 for the monitor row. Aux 3's monitor button is
        // thus at index 7.
        for (const bool monitor : {false, true})
            mAuxScopeButtons.push_back(new GUI_RadioButton(
                owner, mAuxScopeBox, {x, monitor ? 61 : 105}, {32, 42}, monitor ? 1 : 0,
                mScopeValues.back().get(), nullptr, cAuxScopeRadioBitmap, cSnapRadioFlags));
    }
    inPage->SetOptionPane(cSnapOptionAuxScope, mAuxScopeBox);
}

void GUI_SnapshotsOptionsPane::BuildMTC(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = SnapConsole();
    CGUIPage* owner = GetOwner();
    mMTCSection = AddSection({10, 412}, {496, 198}, "MTC");
    mMTCSection->AddVerticalLine(147, 0, mMTCSection->GetHeight());
    mMTCSection->AddLabel("Mode:", {24, 35}, 0);
    mMTCSection->AddLabel("Frame Rate:", {258, 74}, GUI_OptionsSection::cLabel_RightAligned);
    mMTCSection->AddLabel("Start Time:", {258, 112}, GUI_OptionsSection::cLabel_RightAligned);
    mMTCSection->SetMarker({269, 94}, true);

    // Groups the three mode buttons so that one pane can be registered for the option.
    auto* modeBox = new GUI_Pane(owner, mMTCSection, {5, 25}, {148, 168});
    mModeValue = std::make_unique<ConfigModeRadioValue>(console.mMTCMode);
    const char* modes[] = {"Off", "Read", "Generate"};
    // The loop index is the button's slot, its label and the value it stands for, so reordering
    // the labels would change what gets sent.
    for (int32_t mode = 0; mode < 3; ++mode)
        mModeButtons[mode] = new GUI_RadioButton(owner, modeBox, {19, 50 + 35 * mode}, {105, 32},
                                                 mode, mModeValue.get(), modes[mode],
                                                 GUI_RadioButton::cLabelledBitmap, cSnapRadioFlags);
    inPage->SetOptionPane(cSnapOptionTimeCodeMode, modeBox);

    // The chooser's face is a little larger than the box that holds the rate's text.
    auto* rateBox = new GUI_Pane(owner, mMTCSection, {274, 77}, {186, 30});
    mFrameRateText =
        new GUI_MTCFrameRateTextPane(owner, rateBox, {0, 0}, {186, 30}, &console.mMTCFrameRate, "",
                                     0xEEEEEE, &gGUI_FontStrip1126, cSnapCentredText);
    // The lambda looks up Config mode whenever it is called, so the answer is not frozen when the
    // button is built.
    mFrameRateButton = new GUI_ActionButton(
        owner, mMTCSection, {274, 77}, cFrameRateBitmap,
        new GUI_OptionsButtonAction({}, [] { return SnapConfigMode(); }), 1, false);
    // Inset by 2 pixels on each side of the button, hence the 4 taken off its width and height.
    mFrameRateChooser = new GUI_ChoicePopupPane(
        owner, mFrameRateButton, {2, 2},
        {mFrameRateButton->GetWidth() - 4, mFrameRateButton->GetHeight() - 4}, &mFrameRateChoices,
        0xEEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    inPage->SetOptionPane(cSnapOptionFrameRate, rateBox);

    // Right-aligned: a press finds its field from the text's right end.
    mStartTimeEntry = new GUI_TimeCodeEntry(owner, mMTCSection, {274, 119}, cSnapEntrySize, 13,
                                            &mStartTimeEdit, GUI_OptionsControls::cEntryColour,
                                            GUI_OptionsControls::cEntryWell, cSnapEntryMargins, 2);
    inPage->SetOptionPane(cSnapOptionStartTime, mStartTimeEntry);
}

GUI_OptionsValueChooser<int32_t>*
GUI_SnapshotsOptionsPane::AddChannelChooser(GUI_PageOptions* inPage, GUI_OptionsSection* inSection,
                                            Plt_Point inAt, DM_Control& inChannel, int32_t inOption)
{
    auto* button = new GUI_ActionButton(GetOwner(), inSection, inAt, cChannelBitmap,
                                        new GUI_OptionsButtonAction({}), 1, false);
    inPage->SetOptionPane(inOption, button);
    std::vector<Cmn_String> texts;
    // Both ends are included and the texts start at the minimum, so text 0 belongs to mMinimum. A
    // range of 1 to 16 would give 16 texts, with channel 1 at index 0.
    for (int32_t channel = inChannel.mMinimum; channel <= inChannel.mMaximum; ++channel)
        texts.push_back(inChannel.GetValueText(channel));
    return GUI_OptionsValueChooser<int32_t>::OnButton(
        inChannel, inChannel.mMinimum, inChannel.mMaximum, std::move(texts), GetOwner(), button);
}

void GUI_SnapshotsOptionsPane::BuildMIDI(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = SnapConsole();
    GUI_OptionsSection* section = AddSection({520, 412}, {494, 198}, "MIDI");
    inPage->SetOptionPane(
        cSnapOptionSendProgramChanges,
        AddCheckBox(section, {23, 46}, {245, 32}, console.mMIDIRecallOutputOn,
                    "Snapshots Send on Channel:",
                    "When this option is checked, MIDI bank & program change messages will be "
                    "sent anytime a snapshot is recalled."));
    // Slot 0 is the sending channel and slot 1 the answering one, the order GetChannelChooser
    // relies on.
    mChannelChoosers[0] = AddChannelChooser(
        inPage, section, {270, 46}, console.mMIDIRecallOutputChannel, cSnapOptionSendChannel);
    inPage->SetOptionPane(
        cSnapOptionTakeProgramChanges,
        AddCheckBox(section, {23, 86}, {245, 32}, console.mMIDIControlSwitch,
                    "Snapshots Respond to Channel:",
                    "When this option is checked, a snapshot can be recalled by sending the "
                    "appropriate MIDI bank & program change messages."));
    mChannelChoosers[1] = AddChannelChooser(inPage, section, {270, 86}, console.mMIDIControlChannel,
                                            cSnapOptionTakeChannel);
}

void GUI_SnapshotsOptionsPane::ShowFrameRateByMode()
{
    if (mFrameRateText == nullptr)
        return;
    // Off and Generate both count as not reading and show the chooser; only Read shows the plain
    // text.
    const bool reading = SnapConsole().mMTCMode.GetValue() == cSnapReadMode;
    mFrameRateText->SetVisible(reading, false);
    mFrameRateButton->SetVisible(!reading, true);
    mFrameRateChooser->SetVisible(!reading, true);
}

// The new mode is not taken from the argument, as the controls look it up themselves when asked.
// The test covers a pane built without a console.
void GUI_SnapshotsOptionsPane::OnConfigModeChanged(bool)
{
    if (mMTCSection != nullptr)
        mMTCSection->Invalidate(false, true);
}

void GUI_SnapshotsOptionsPane::OnOptionChanged(int32_t inOptionCode)
{
    // Testing this one pointer is enough, since BuildMTC creates the text, the button, the chooser
    // and the start-time entry together.
    if (mFrameRateText == nullptr)
        return;
    switch (inOptionCode)
    {
    case cSnapOptionTimeCodeMode:
        ShowFrameRateByMode();
        break;
    case cSnapOptionRateDetected:
        mFrameRateText->Invalidate(false, true);
        break;
    // The start time is redrawn too because it is a time code, whose frame field depends on the
    // rate. Both rate displays are invalidated whichever one is showing.
    case cSnapOptionFrameRate:
        mFrameRateText->Invalidate(false, true);
        mFrameRateButton->Invalidate(false, true);
        mStartTimeEntry->Invalidate(false, true);
        break;
    default:
        break;
    }
}
