/*
 * Connects the console's properties to the pages when the GUI starts. The install function walks
 * the rack slots, strips, inputs, switches, equalisers and surface pages and appends a new
 * behaviour to each property it watches, built with the numbers that identify the property. When a
 * value changes, the behaviour passes those numbers, in some cases with the new value, to one hook
 * of the page on screen, and does without the hook when there is no page. Equaliser gains also
 * show their text in the footer, and a change of the hardware environment goes to the startup
 * pages whether or not they are on screen.
 */
#include "GUI/Client/GUI_StartupBehaviors.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"

#include <iterator>

namespace
{
// The Routing page's number in the page table.
constexpr int32_t cRoutingPage = 4;
// The hardware environment is reported to the pages numbered 0 to 6.
constexpr int32_t cStartupPageCount = 7;
// Null when no page is on screen. The behaviours below test for that and skip their hook, without
// the report that GUI_ActivePageOrReport makes.
CGUIPage* PageOnScreen()
{
    return GUI_Shell::Get().GetPageOnScreen();
}

// Equalisers are numbered from 1, so number 1 is m31BandEQs[0]. Null without a console, and for 0
// or a number above the maximum, so callers must test the result before they use it.
DM_31BandEQ* GEQ(int32_t inGEQ)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && inGEQ >= 1 && inGEQ <= CME_HWEnvironment::cMaxNumberGEQs
               ? &console->m31BandEQs[inGEQ - 1]
               : nullptr;
}

// T is deduced from the property alone and B from the behaviour, so a derived behaviour can be
// passed without naming its base; the pointer converts in the call below.
template <class T, class B> void Attach(DM_Property<T>& inProperty, B* inBehavior)
{
    inProperty.AddValueChangedBehavior(inBehavior);
}

// Makes one behaviour for each pair of strip and insert. Inserts are counted from 0, and the strip
// is identified by its type value, not by its place in the array.
template <class Strips> void AttachInserts(Strips& inStrips)
{
    for (auto& strip : inStrips)
        for (int32_t insert = 0; insert < cNumberSWInserts; ++insert)
            Attach(strip.mSWInsert[insert],
                   new GUI_StripInsertChanged(strip.GetStripType(), insert));
}

template <class Strips> void AttachMixInputs(Strips& inStrips)
{
    for (auto& strip : inStrips)
        for (int32_t record = 0; record < cNumberMatrixSends; ++record)
            Attach(strip.mSends[record].mSource,
                   new GUI_MixInputChanged(strip.GetStripType(), record));
}

// Stage inputs 1 to 96 are watched on the gain that serves them: the mic preamp's where the
// input's card has one, else the digital gain and the gain of a replacing source; inputs 97 to 161
// have one gain each.
void AttachInputGains(DM_SharedConsole& inConsole)
{
    for (int32_t input = 1; input <= cMaxNumberStageInputs; ++input)
    {
        // The gain is chosen once, while the behaviours are installed. Whichever gain is watched,
        // the page is told the same input number, so it need not know which one serves the input.
        if (inConsole.StageInputHasMicPre(input))
        {
            Attach(inConsole.mInputGains[input - 1], new GUI_InputGainChanged(0, input));
            continue;
        }
        // Both gains carry a behaviour with the same input number, so a move of either one reaches
        // the page as a change of this input.
        Attach(inConsole.mDigitalStageInputGains[input - 1], new GUI_InputGainChanged(0, input));
        Attach(inConsole.mJessekInputGains[input - 1], new GUI_InputGainChanged(0, input));
    }
    const auto otherInputs = static_cast<int32_t>(std::size(inConsole.mOtherInputGains));
    for (int32_t other = 0; other < otherInputs; ++other)
    {
        // Continues the numbering after the stage inputs: with 96 of them, element 0 is input 97
        // and element 64 is input 161.
        const int32_t input = cMaxNumberStageInputs + 1 + other;
        Attach(inConsole.mOtherInputGains[other], new GUI_InputGainChanged(0, input));
    }
}

// Kinds 0 to 3 are the switches of the stage inputs, numbered by the input they belong to: pad
// and phantom power per input, the sample-rate converter per pair and per card of eight, the
// ADAT mode per card. Kinds 4 to 7 are the option switches and the GPI inputs, GPI outputs and
// monitor options, numbered from 0.
constexpr int32_t kStageInputsPerCard = 8;

// N comes from the array itself, so the loop follows its size. The element is reported from 0,
// unlike the stage input switches, which report an input number from 1.
template <size_t N> void AttachSwitches(DM_Property<bool> (&inSwitches)[N], int32_t inKind)
{
    for (int32_t element = 0; element < static_cast<int32_t>(N); ++element)
        Attach(inSwitches[element], new GUI_InputSwitchChanged(inKind, element));
}

void AttachInputSwitches(DM_SharedConsole& inConsole)
{
    for (int32_t input = 1; input <= cMaxNumberStageInputs; ++input)
    {
        Attach(inConsole.mPads[input - 1], new GUI_InputSwitchChanged(0, input));
        Attach(inConsole.mPhantomPowers[input - 1], new GUI_InputSwitchChanged(1, input));
        // A pair is handled at its even input: input 2 gives index 0 and input 96 gives index 47.
        // A change is reported under that even number, also when the page shows the odd input of
        // the pair.
        if (input % 2 == 0)
            Attach(inConsole.mAESPairSRCDefeat[input / 2 - 1],
                   new GUI_InputSwitchChanged(2, input));
        // Only the last input of a card goes on: input 8 gives card 0, input 16 card 1 and input
        // 96 card 11.
        if (input % kStageInputsPerCard != 0)
            continue;
        const int32_t card = input / kStageInputsPerCard - 1;
        // Kind 2 is shared with the pair converters. For input 8 both the converter of pair 7 and
        // 8 and that of card 0 report kind 2 and element 8, so a page cannot tell them apart by
        // these numbers and has to consider both.
        Attach(inConsole.mADATSRCDefeat[card], new GUI_InputSwitchChanged(2, input));
        Attach(inConsole.mADATNotAESMode[card], new GUI_InputSwitchChanged(3, input));
    }
    AttachSwitches(inConsole.mOptionSwitches, 4);
    AttachSwitches(inConsole.mGPIInputs, 5);
    AttachSwitches(inConsole.mGPIOutputs, 6);
    AttachSwitches(inConsole.mMonitorOptions, 7);
}
} // namespace

void GUI_CloseConsoleAlert()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    DM_AlertControlProperty& alert = DM_ConsoleAlert(*console);
    // Requested only when the console's image of the alert is not already closed, so repeated
    // calls add no further requests.
    if (console->GetImageValue(alert) != eAlertControl_Close)
        alert.RequestValue(eAlertControl_Close);
}

template <class T> void GUI_RackSlotBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnRackSlotChanged(mSlot);
}

// The member function is defined in this source file, so the value types in use are instantiated
// here. A rack slot behaviour for another type needs its own line, or the program does not link.
template class GUI_RackSlotBehavior<int32_t>;
template class GUI_RackSlotBehavior<bool>;
template class GUI_RackSlotBehavior<EFX_EffectState>;
template class GUI_RackSlotBehavior<DM_EffectPatch>;
template class GUI_RackSlotBehavior<DM_ExternalSource>;

void GUI_RackSideChainChanged::OnValueChanged(DM_Property<DM_ExternalSource>*,
                                              const DM_ExternalSource*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnRackSideChainChanged(mSlot);
}

void GUI_StripInsertChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnStripInsertChanged(mStrip, inValue);
}

void GUI_MixInputChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    // The strip type given at installation arrives here as a matrix flag and an index, so one hook
    // serves both the matrix and the ZK strips.
    if (CGUIPage* page = PageOnScreen())
        page->OnMixInputChanged(mIsMatrix, mIndex, mRecord, inValue);
}

void GUI_StripExternalSourceChanged::OnValueChanged(DM_Property<DM_ExternalSource>*,
                                                    const DM_ExternalSource* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnStripExternalSourceChanged(mStrip, inValue);
}

void GUI_OutputAssignmentsChanged::OnValueChanged(DM_Property<DM_OutputAssignments>*,
                                                  const DM_OutputAssignments* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnOutputAssignmentsChanged(inValue);
}

void GUI_GEQSwitchChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQSwitchChanged(mGEQ);
}

void GUI_GEQControlChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQControlChanged(mGEQ);
    // The footer text does not depend on a page being on screen. Of the equaliser's controls only
    // the output trim is watched by this behaviour, so its text is the right one to show.
    if (DM_31BandEQ* geq = GEQ(mGEQ))
        GUI_ShowControlFeedback(geq->mOutputTrim);
}

void GUI_GEQBandChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQBandChanged(mGEQ, mBand);
    DM_31BandEQ* geq = GEQ(mGEQ);
    // Bands are numbered from 1, so band 1 reads mBandGains[0]. The range test guards that index;
    // a number outside it still reaches the page but gives no text.
    if (geq != nullptr && mBand >= 1 && mBand <= cNumberBandsIn31BandEQ)
        GUI_ShowControlFeedback(geq->mBandGains[mBand - 1]);
}

void GUI_InputGainChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnInputGainChanged(mFirst, mInput);
}

void GUI_InputSwitchChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnInputSwitchChanged(mKind, mElement);
}

// The alert closes also when no page is on screen.
void GUI_ConsoleFlagChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnConsoleFlagChanged();
    GUI_CloseConsoleAlert();
}

// Unlike GUI_ConsoleFlagChanged, this leaves an open console alert alone.
void GUI_ConsoleFlagWatcher::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnStripDisplayFlagChanged();
}

void GUI_RackColumnChanged::OnValueChanged(DM_Property<DM_Name<31>>*, const DM_Name<31>*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnRackColumnChanged(mColumn);
}

void GUI_LurrenFormatChanged::OnValueChanged(DM_Property<ELurrenChannelFormat>*,
                                             const ELurrenChannelFormat*)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The hook is called only while the console's active page is the Routing page; a format change
    // at another time is dropped here, not kept for later.
    if (console == nullptr || console->GetImageValue(console->mGUIActivePage) != cRoutingPage)
        return;
    if (CGUIPage* page = PageOnScreen())
        page->OnChannelFormatChanged();
}

void GUI_TargetEffectPageChanged::OnValueChanged(DM_Property<DM_TargetEffectPage>*,
                                                 const DM_TargetEffectPage* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnTargetEffectPageChanged(mWhich, inValue);
}

// Building this behaviour already acts on the property. The constructor runs before Attach is
// entered, so the property is marked changed before the behaviour joins its chain.
GUI_HWEnvironmentChanged::GUI_HWEnvironmentChanged(DM_Property<CME_HWEnvironment>& inProperty)
{
    inProperty.MarkChanged();
}

void GUI_HWEnvironmentChanged::OnValueChanged(DM_Property<CME_HWEnvironment>*,
                                              const CME_HWEnvironment* inValue)
{
    // Goes through the page table instead of asking for the page on screen, so hidden pages learn
    // of the new environment too. Numbers without a page are skipped.
    for (int32_t number = 0; number < cStartupPageCount; ++number)
        if (CGUIPage* page = GUI_Shell::Get().GetPage(number))
            page->OnHWEnvironmentChanged(inValue);
}

// Meant to run once per console: only the suppression mirror checks whether it is already
// attached, and a second run would append a second set of all the other behaviours, calling each
// hook twice per change.
void GUI_InstallStartupBehaviors(DM_SharedConsole& inConsole)
{
    // Comes first so that the mirror is in place before the equaliser behaviours, whose footer
    // texts ask it.
    GUI_FollowChangeMessageSuppression(inConsole);
    for (int32_t slot = 0; slot < cMaxNumberRackEffects; ++slot)
    {
        DM_RackSlot& rack = inConsole.mRackSlots[slot];
        Attach(rack.mEffectType, new GUI_RackEffectTypeChanged(slot));
        Attach(rack.mUserActive, new GUI_RackEffectUserActiveChanged(slot));
        Attach(rack.mInCircuit, new GUI_RackEffectIsInCircuitChanged(slot));
        Attach(rack.mActiveState, new GUI_RackEffectActiveStateChanged(slot));
        Attach(rack.mEffectPatch, new GUI_RackEffectPatchChanged(slot));
        Attach(rack.mExternalSource, new GUI_RackSideChainChanged(slot));
    }
    DM_ConsoleStrips& strips = inConsole.mStrips;
    AttachInserts(strips.mMicLineStrips);
    AttachInserts(strips.mFXReturnStrips);
    AttachInserts(strips.mAuxStrips);
    AttachInserts(strips.mGroupStrips);
    AttachInserts(strips.mMatrixStrips);
    AttachInserts(strips.mZKStrips);
    AttachInserts(strips.mLCRStrips);
    AttachMixInputs(strips.mMatrixStrips);
    AttachMixInputs(strips.mZKStrips);
    for (DM_MicLineInputStrip& channel : strips.mMicLineStrips)
        Attach(channel.mExpGate.mSidechain.mKeySource,
               new GUI_StripExternalSourceChanged(channel.GetStripType()));
    Attach(inConsole.mOutputAssignments, new GUI_OutputAssignmentsChanged);
    AttachInputGains(inConsole);
    AttachInputSwitches(inConsole);
    Attach(DM_CSTargetIsInput(inConsole), new GUI_ConsoleFlagChanged);
    Attach(DM_ShowVCAContribution(inConsole), new GUI_ConsoleFlagWatcher);
    for (int32_t column = 0; column < cMaxNumberRackColumns; ++column)
        Attach(inConsole.mRackColumnNames[column], new GUI_RackColumnChanged(column));
    // Equalisers and bands are counted from 1 here, as GEQ() and the band test in
    // GUI_GEQBandChanged expect; rack slots and columns above are counted from 0.
    for (int32_t number = 1; number <= CME_HWEnvironment::cMaxNumberGEQs; ++number)
    {
        DM_31BandEQ& geq = inConsole.m31BandEQs[number - 1];
        Attach(geq.mInCircuit, new GUI_GEQSwitchChanged(number));
        Attach(geq.mOutputTrim, new GUI_GEQControlChanged(number));
        for (int32_t band = 1; band <= cNumberBandsIn31BandEQ; ++band)
            Attach(geq.mBandGains[band - 1], new GUI_GEQBandChanged(number, band));
    }
    // The two arrays decay to pointers in the braced list, so the loop reaches the console's own
    // properties and not copies. Their length is lost that way, which is why the card count is
    // written out.
    for (auto* formats : {inConsole.mMADIChannelFormats, inConsole.mMADIChannelFormats2})
        for (int32_t card = 0; card < 2; ++card)
            Attach(formats[card], new GUI_LurrenFormatChanged);
    // The numbers 1 to 4 tell the page which surface page changed its target: main, EQ, comp and
    // gate in this order.
    Attach(inConsole.mSurfaceMainPage.mTargetPage, new GUI_TargetEffectPageChanged(1));
    Attach(inConsole.mSurfaceEQPage.mTargetPage, new GUI_TargetEffectPageChanged(2));
    Attach(inConsole.mSurfaceCompPage.mTargetPage, new GUI_TargetEffectPageChanged(3));
    Attach(inConsole.mSurfaceGatePage.mTargetPage, new GUI_TargetEffectPageChanged(4));
    Attach(inConsole.mCurrentHWEnvironment,
           new GUI_HWEnvironmentChanged(inConsole.mCurrentHWEnvironment));
}
