/*
 * Builds the panes of the strip's input side once, in the constructor, and from then on only
 * shows, hides, moves and refreshes them. Layout is the step to run when the target changes: it
 * points the meters at the new strip, picks the microphone or the digital options from the patched
 * input, and arranges the gain controls for mono or stereo. The Refresh methods then redraw single
 * groups as values change, without looking at the strip again. The builders and Layout share
 * mInputOnlyPanes, the list of panes that come and go together with an input strip.
 */
#include "GUI/Strips/ACS/GUI_ACSInputSection.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_InputGainInterfaces.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <initializer_list>

namespace
{
// Colour and font serve the gain entries alone, which are built directly as decimal entries; the
// section's other entries come from mControls.AddEntry.
constexpr Plt_Colour cGainEntryColour = 0xFDE3BB;
constexpr int32_t cGainEntryFont = 862;
// Shared with the size below by the gain, delay and filter entries; the fader's entry passes its
// own size and picture.
constexpr int32_t cInputEntryBackground = -550;
constexpr Plt_Size cInputEntrySize = {63, 22};
// The fader's entry leaves room for the frame of its picture.
constexpr GUI_TextMargins cFaderEntryMargins{2, 4, 2, 2};
// Capability words of a card channel: a microphone input, the two digital formats, and both.
constexpr uint32_t cMicCapabilities = 541;
constexpr uint32_t cDigitalA = 129;
constexpr uint32_t cDigitalB = 65;
// The two format words joined bit by bit: 129 | 65 = 193. A change to either of them has to be
// carried into this one.
constexpr uint32_t cBothFormats = 193;

// Looks the three pictures up by number at the time of the call. The section asks once and hands
// the same set to the sources of both sides.
GUI_MeterImages InputMeterImages(int32_t inBackground, int32_t inLEDs, int32_t inClip,
                                 Plt_Point inOffset)
{
    return {gBitmapMap.GetBitmap(inBackground),
            gBitmapMap.GetBitmap(inLEDs),
            gBitmapMap.GetBitmap(inClip),
            inOffset.x,
            inOffset.y,
            3};
}
} // namespace

GUI_ACSInputSection::GUI_ACSInputSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         GUI_ACSControls& inControls)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mControls(inControls)
{
    // Has to run first: it assigns mInputOnlyPanes as a whole, while the later builders append to
    // it. Run after them, it would drop the gain and delay panes from the list, and Layout would
    // no longer hide them.
    BuildFaderAndMeters();
    BuildOptions();
    BuildGain();
    BuildDelayAndFilter();
}

// Defined here because the header only forward-declares GUI_MeterSource, and the unique_ptr
// members need the complete type to destroy it.
GUI_ACSInputSection::~GUI_ACSInputSection() = default;

void GUI_ACSInputSection::BuildFaderAndMeters()
{
    GUI_Pane* label = mControls.AddImage(this, {73, 4}, {36, 11}, -485);
    GUI_Pane* scale = mControls.AddImage(this, {70, 31}, {21, 239}, -554);
    GUI_Pane* faderEntry = mControls.AddEntry(
        this, {50, 275}, {46, 22}, 0, GUI_ACSControls::cNoSwitch, 10, -716, cFaderEntryMargins);
    mInputSectionFader = new GUI_TargetStripFader(GetOwner(), this, {62, 26}, {29, 253}, 0);
    GUI_Pane* solo =
        mControls.AddBoolButton(this, {6, 307}, -486, 5, new GUI_StripHoldBoolAction(0));
    GUI_Pane* mute =
        mControls.AddBoolButton(this, {56, 307}, -487, 3, new GUI_TargetStripMuteAction(0));
    // One button answers for both mute states.
    mControls.SetBoolPane(4, mute);
    // Both backgrounds start at the same point and differ in width, 38 against 20. Layout shows
    // exactly one of them, the wide one when two meters stand side by side.
    mWideMeterBackground = mControls.AddImage(this, {20, 23}, {38, 247}, -566);
    mNarrowMeterBackground = mControls.AddImage(this, {20, 23}, {20, 247}, -565);
    const GUI_MeterImages meter = InputMeterImages(557, 556, 800, {0, 2});
    for (int32_t side = 0; side < 2; ++side)
    {
        // The sources start on a default strip type and mean nothing until RefreshMeters binds
        // them to a target. The section owns them; the meters are given plain pointers, so a
        // source must outlive its use by the meter.
        mInputMeterSources[side] =
            std::make_unique<GUI_StripMeterImageSource>(DM_StripType(), side, meter, meter);
        mInputSectionMeters[side] = new GUI_StripLEDMeter(
            GetOwner(), this, {side == 0 ? 5 : 23, 23}, GUI_MeterScale::Strip(), 0);
        mInputSectionMeters[side]->SetSource(mInputMeterSources[side].get());
    }
    // Replaces the whole list. Meters and their backgrounds stay out of it, since Layout decides
    // on them by stereo and not by the presence of an input strip.
    mInputOnlyPanes = {label, scale, faderEntry, mInputSectionFader, solo, mute};
}

void GUI_ACSInputSection::BuildOptions()
{
    CGUIPage* page = GetOwner();
    // The two option panes cover the same rectangle, so at most one may be visible; LayoutOptions
    // guarantees this by testing for digital only when the microphone test fails.
    mMicOptionsPane = new GUI_Pane(page, this, {104, 2}, {80, 76});
    mDigitalOptionsPane = new GUI_Pane(page, this, {104, 2}, {80, 76});
    mDigitalLock = new GUI_DigitalLockPane(page, mDigitalOptionsPane, {55, 4});
    mControls.AddImage(mDigitalOptionsPane, {26, 7}, {24, 6}, -998);
    mDigitalSRCDefeated = new GUI_ActionButton(page, mDigitalOptionsPane, {45, 26}, -914,
                                               new GUI_SRCDefeatAction, 2, false);
    mControls.AddImage(mDigitalOptionsPane, {1, 33}, {38, 6}, -1000);
    mDigitalModeADATNotAES = new GUI_ActionButton(page, mDigitalOptionsPane, {45, 51}, -488,
                                                  new GUI_DigitalModeAction, 2, false);
    mDigitalModeStateLabel = mControls.AddImage(mDigitalOptionsPane, {0, 58}, {39, 6}, -999);
    // The flag picks the switch: false makes this the phantom power button, true makes the one
    // below the pad.
    mPhantomPowerEnabled = new GUI_ActionButton(page, mMicOptionsPane, {45, 26}, -914,
                                                new GUI_StageInputSwitchAction(false), 2, false);
    mControls.AddImage(mMicOptionsPane, {22, 33}, {17, 6}, -494);
    m20dBPadEnabled = new GUI_ActionButton(page, mMicOptionsPane, {45, 51}, -488,
                                           new GUI_StageInputSwitchAction(true), 2, false);
    mControls.AddImage(mMicOptionsPane, {21, 58}, {18, 6}, -491);
    // A child of the section and not of an option pane, so it stays with any input strip whatever
    // kind of input is patched.
    mInputOnlyPanes.push_back(mControls.AddBoolButton(this, {7, 276}, -718, 9, nullptr));
}

// Builds two sets of entry and knob. Mode 1 is the set that a mono strip uses and that becomes the
// left one in stereo; mode 0 is the right one and lives in mRightGainPane, so hiding that pane
// takes its entry and knob away together.
void GUI_ACSInputSection::BuildGain()
{
    CGUIPage* page = GetOwner();
    mGainPane = new GUI_Pane(page, this, {97, 71}, {87, 138});
    mControls.AddBoolButton(mGainPane, {52, 7}, -900, 12, new GUI_InputStripMomentaryAction);
    mControls.SetBoolLabel(12, mControls.AddImage(mGainPane, {17, 14}, {29, 6}, -493));
    auto* body = new GUI_Pane(page, mGainPane, {1, 31}, {87, 107});
    mControls.AddImage(body, {3, 4}, {26, 10}, -520);
    mRightGainPane = new GUI_Pane(page, body, {-1, 20}, {87, 87});
    for (int32_t mode : {0, 1})
    {
        auto* edit = mControls.Own<GUI_InputGainEditInterface>(mode);
        auto* rotary = mControls.Own<GUI_InputGainRotaryInterface>(mode);
        GUI_Pane* parent = mode == 0 ? mRightGainPane : body;
        // Positions are relative to the parent. The right entry at {3, 63} in a pane at {-1, 20}
        // lands at {2, 83} of the body, and its knob at {46, 66}: the mono arrangement of the
        // other set, {2, 34} and {46, 17}, repeated 49 lower.
        const Plt_Point entryAt = mode == 0 ? Plt_Point{3, 63} : Plt_Point{2, 34};
        // Both entries start left of their knob; the left one moves right of it for a stereo
        // strip (LayoutGain).
        auto* entry = new GUI_DecimalTextEntry(
            page, parent, entryAt, cInputEntrySize, edit, cGainEntryFont, cGainEntryColour,
            cInputEntryBackground, GUI_ACSControls::cAlternativeMargins, 1, 10);
        auto* knob =
            new GUI_RotaryPane(page, parent, mode == 0 ? Plt_Point{47, 46} : Plt_Point{46, 17},
                               mode == 0 ? -576 : -517, mode == 0 ? 15 : 16, rotary, false);
        (mode == 0 ? mACSInputGainRightTextEntry : mACSInputGainTextEntry) = entry;
        (mode == 0 ? mACSInputGainRightRotary : mACSInputGainRotary) = knob;
    }
    mInputOnlyPanes.push_back(mGainPane);
}

void GUI_ACSInputSection::BuildDelayAndFilter()
{
    CGUIPage* page = GetOwner();
    mDelayPane = new GUI_Pane(page, this, {99, 211}, {85, 65});
    mControls.AddImage(mDelayPane, {3, 3}, {72, 11}, -519);
    GUI_NumericTextEntry* delayEntry = mControls.AddEntry(
        mDelayPane, {1, 33}, cInputEntrySize, eExtIntControlType_DelayTime, 10,
        GUI_ACSControls::cModeScale, cInputEntryBackground, GUI_ACSControls::cAlternativeMargins);
    mControls.AddSwitched(10,
                          mControls.AddRotary(mDelayPane, {45, 16}, -517, 16,
                                              eExtIntControlType_DelayTime, 10, false),
                          delayEntry);
    mControls.AddBoolButton(mDelayPane, {53, 44}, -518, 10, nullptr);
    mInputOnlyPanes.push_back(mDelayPane);

    // Kept out of mInputOnlyPanes on purpose: being an input strip is not enough for this pane, so
    // Layout shows it by the stricter channel test.
    mHPFPane = new GUI_Pane(page, this, {99, 278}, {85, 63});
    mControls.AddImage(mHPFPane, {2, 3}, {75, 9}, -516);
    GUI_NumericTextEntry* hpfEntry = mControls.AddEntry(
        mHPFPane, {1, 30}, cInputEntrySize, eExtIntControlType_HPFFrequency, 13,
        GUI_ACSControls::cPlainScale, cInputEntryBackground, GUI_ACSControls::cAlternativeMargins);
    mControls.AddSwitched(13,
                          mControls.AddRotary(mHPFPane, {45, 13}, -517, 16,
                                              eExtIntControlType_HPFFrequency, 13, false),
                          hpfEntry);
    mControls.AddBoolButton(mHPFPane, {53, 41}, -518, 13, nullptr);
}

// A null strip makes all three flags false: the input panes, options, right gain and filter are
// hidden, while the narrow background and the first meter remain and show inTarget. The strip
// decides what is visible and inTarget what is metered, so the caller must pass a matching pair.
void GUI_ACSInputSection::Layout(DM_InputStrip* inStrip, DM_StripType inTarget)
{
    const bool input = inStrip != nullptr;
    const bool channel = input && inStrip->GetStripType().GetType() == eStripType_Input_MicLine;
    const bool stereo = input && inStrip->mIsStereo.GetValue();
    for (GUI_Pane* pane : mInputOnlyPanes)
        GUI_ACSShow(pane, input, "input pane");
    // Binds the meters before the right one can appear, so that it does not come up still pointing
    // at the previous target.
    RefreshMeters(inTarget);
    GUI_ACSShow(mWideMeterBackground, stereo, "mWideMeterBackground");
    GUI_ACSShow(mNarrowMeterBackground, !stereo, "mNarrowMeterBackground");
    GUI_ACSShow(mInputSectionMeters[1], stereo, "mInputSectionRightMeter");
    LayoutOptions(inStrip);
    LayoutGain(stereo);
    GUI_ACSShow(mHPFPane, channel, "mHPFPane");
}

// Chooses between microphone options, digital options and neither. With no strip the flags keep
// their false start values and everything here is hidden.
void GUI_ACSInputSection::LayoutOptions(DM_InputStrip* inStrip)
{
    bool mic = false;
    bool digital = false;
    bool bothFormats = false;
    if (inStrip != nullptr)
    {
        // One input speaks for the strip: index 1 when it is stereo, index 0 when it is mono. The
        // other input of a stereo strip has no say in the options shown.
        const DM_PatchBayIO input =
            inStrip->mInput[inStrip->mIsStereo.GetValue() ? 1 : 0].GetValue();
        mic = input.IsStageInput(cMicCapabilities);
        // An input that passes for 129 but not for 193 gets the digital pane without the format
        // button and its label, as there is no second format to choose.
        digital = !mic && (input.IsStageInput(cDigitalA) || input.IsStageInput(cDigitalB));
        bothFormats = digital && input.IsStageInput(cBothFormats);
    }
    GUI_ACSShow(mMicOptionsPane, mic, "mMicOptionsPane");
    GUI_ACSShow(mDigitalOptionsPane, digital, "mDigitalOptionsPane");
    GUI_ACSShow(mDigitalModeADATNotAES, bothFormats, "mDigitalModeADATNotAES");
    GUI_ACSShow(mDigitalModeStateLabel, bothFormats, "mDigitalModeStateLabel");
}

// Moves the permanent gain set to make room for the right one. In stereo the knob goes to {2, 16}
// with the entry on the same line at {22, 16}; in mono they return to the places BuildGain gave
// them, so the two sets of numbers must be changed together.
void GUI_ACSInputSection::LayoutGain(bool inStereo)
{
    GUI_ACSShow(mRightGainPane, inStereo, "mRightGainPane");
    if (mACSInputGainRotary == nullptr || mACSInputGainTextEntry == nullptr)
    {
        Cmn_Assert::FailedVerify("mACSInputGainRotary", __FILE__, __LINE__);
        return;
    }
    // The qualified name calls GUI_Pane's own SetPosition, whatever GUI_RotaryPane may declare
    // under that name.
    mACSInputGainRotary->GUI_Pane::SetPosition(inStereo ? Plt_Point{2, 16} : Plt_Point{46, 17},
                                               true);
    // Beside its knob on a stereo strip, below it on a mono one.
    mACSInputGainTextEntry->SetPosition(inStereo ? Plt_Point{22, 16} : Plt_Point{2, 34}, true);
    mACSInputGainTextEntry->SetMargins(GUI_ACSControls::EntryMargins(!inStereo));
}

// Binds both sides even for a mono strip, whose second meter Layout hides, so neither source is
// left on an earlier target. The source objects stay the same throughout; only what they are bound
// to changes.
void GUI_ACSInputSection::RefreshMeters(DM_StripType inTarget)
{
    for (int32_t side = 0; side < 2; ++side)
    {
        mInputMeterSources[side]->Bind(inTarget, side);
        mInputSectionMeters[side]->SetSource(mInputMeterSources[side].get());
        mInputSectionMeters[side]->Refresh(false);
    }
}

void GUI_ACSInputSection::DrawMeters()
{
    for (GUI_StripLEDMeter* meter : mInputSectionMeters)
        meter->Refresh(true);
}

void GUI_ACSInputSection::RefreshOptions()
{
    // The casts give the braced list a single element type; with mixed pointer classes the loop
    // could not deduce one.
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mPhantomPowerEnabled), static_cast<GUI_Pane*>(m20dBPadEnabled),
          static_cast<GUI_Pane*>(mDigitalSRCDefeated),
          static_cast<GUI_Pane*>(mDigitalModeADATNotAES), static_cast<GUI_Pane*>(mDigitalLock)})
        GUI_ACSRefresh(pane);
}

// The numbers are a contract with the caller, and an unknown kind is ignored without a report.
void GUI_ACSInputSection::RefreshOption(int32_t inKind)
{
    switch (inKind)
    {
    case 0:
        GUI_ACSRefresh(mPhantomPowerEnabled);
        break;
    case 1:
        GUI_ACSRefresh(m20dBPadEnabled);
        break;
    case 2:
        GUI_ACSRefresh(mDigitalSRCDefeated);
        break;
    case 3:
        // A format change redraws conversion and lock too, because both describe the same digital
        // input.
        GUI_ACSRefresh(mDigitalModeADATNotAES);
        GUI_ACSRefresh(mDigitalSRCDefeated);
        GUI_ACSRefresh(mDigitalLock);
        break;
    default:
        break;
    }
}

void GUI_ACSInputSection::RefreshClockStatus()
{
    // Visibility was settled by the last LayoutOptions, so a clock change costs nothing while the
    // target has no digital input.
    if (!mDigitalOptionsPane->IsVisible(false))
        return;
    GUI_ACSRefresh(mDigitalSRCDefeated);
    GUI_ACSRefresh(mDigitalLock);
}

void GUI_ACSInputSection::RefreshGainPanes()
{
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mACSInputGainTextEntry),
                           static_cast<GUI_Pane*>(mACSInputGainRotary),
                           static_cast<GUI_Pane*>(mACSInputGainRightTextEntry),
                           static_cast<GUI_Pane*>(mACSInputGainRightRotary)})
        GUI_ACSRefresh(pane);
}

// Redraws the fader alone. Its number entry is kept here only as one of mInputOnlyPanes and is not
// touched.
void GUI_ACSInputSection::RefreshFader()
{
    GUI_ACSRefresh(mInputSectionFader);
}

// The strings are looked up literally, so renaming a member does not rename its key. The meters
// answer to left and right names although they are stored as elements 0 and 1, and the right
// gain's entry and knob have no key.
GUI_Pane* GUI_ACSInputSection::GetNamedPane(const char* inName) const
{
    return GUI_ACSFindPane(inName, {{"mHPFPane", mHPFPane},
                                    {"mDelayPane", mDelayPane},
                                    {"mGainPane", mGainPane},
                                    {"mRightGainPane", mRightGainPane},
                                    {"mMicOptionsPane", mMicOptionsPane},
                                    {"mDigitalOptionsPane", mDigitalOptionsPane},
                                    {"mWideMeterBackground", mWideMeterBackground},
                                    {"mNarrowMeterBackground", mNarrowMeterBackground},
                                    {"mACSInputGainRotary", mACSInputGainRotary},
                                    {"mACSInputGainTextEntry", mACSInputGainTextEntry},
                                    {"mInputSectionLeftMeter", mInputSectionMeters[0]},
                                    {"mInputSectionRightMeter", mInputSectionMeters[1]}});
}
