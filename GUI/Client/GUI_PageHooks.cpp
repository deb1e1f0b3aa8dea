/*
 * Connects the console's properties to the GUI, so that a change of an option, an effect-page
 * control or a link program entry becomes an event for the pages, and some option changes reach
 * the footer too. GUI_InstallPageHookBehaviors runs through the properties once and gives them
 * their behaviours; after that everything is driven by change notifications. The event codes are
 * plain numbers that properties may share, and several loops build a run of codes by adding an
 * offset to the first. The indexed events and the updates of the GUI settings look up their
 * receiver when the change arrives, so it need not exist at installation.
 */
#include "GUI/Client/GUI_PageHooks.h"

#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_ShellBehaviors.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"

#include <iterator>

namespace
{
// The options' event codes, as the pages and the footer know them.
enum EGUIOptionCode : int32_t
{
    eGUIOptionCode_MuteGroupsDisabled = 0,
    eGUIOptionCode_ChasingTimeCode = 2,
    eGUIOptionCode_SnapshotSystemDisabled = 3,
    eGUIOptionCode_RecallSafeOn = 4,
    eGUIOptionCode_SelectButtonMode = 6,
    eGUIOptionCode_AuxSpill = 9,
    eGUIOptionCode_TopRotaryFlipped = 10,
    eGUIOptionCode_BottomRotaryFlipped = 11,
    eGUIOptionCode_InputFaderSendsPreFader = 20,
    eGUIOptionCode_DelayCompensation = 21,
    eGUIOptionCode_SimpleGroupPanMode = 23,
    eGUIOptionCode_StageInputCards = 25,
    // First of six consecutive codes, 28 to 33, one for each entry of kSourceFlags. Only this
    // first one has a name, so a new option must not take a number inside the run.
    eGUIOptionCode_MatrixMainsPostFader = 28,
    // First of five codes, 34 to 38, one for each kind of master; it starts right after the run of
    // 28 to 33.
    eGUIOptionCode_MasterInsertsPreFader = 34,
    eGUIOptionCode_MeterBallistics = 43,
    // First of four codes: 44 and 45 are the two clip margins, 46 and 47 the two hold times. The
    // next named code is 48, so the run has no room to grow.
    eGUIOptionCode_FirstMeterSetting = 44,
    eGUIOptionCode_SoloOperation = 48,
    eGUIOptionCode_AuxFollowsAFL = 49,
    eGUIOptionCode_AFLFollowsAux = 50,
    eGUIOptionCode_SoloAutoCancel = 51,
    eGUIOptionCode_SoloInputPriority = 52,
    eGUIOptionCode_MixToHeadphones = 54,
    eGUIOptionCode_MonitorDelayIn = 55,
    eGUIOptionCode_AuxPairLinked = 57,
    eGUIOptionCode_AuxPairPanFollows = 58,
    eGUIOptionCode_FaderTest = 61,
    eGUIOptionCode_EffectCards = 63,
    eGUIOptionCode_SafeSwitchMode = 67,
    // First of cTalkbackToMastersOptions codes, 69 to 71.
    eGUIOptionCode_TalkbackToMasters = 69,
    eGUIOptionCode_2TrackSourceAnalog = 74,
    eGUIOptionCode_SnapshotsTakeProgramChanges = 79,
    eGUIOptionCode_SnapshotsSendProgramChanges = 80,
    eGUIOptionCode_SendChannel = 81,
    eGUIOptionCode_TakeChannel = 82,
    eGUIOptionCode_FrameRate = 85,
    eGUIOptionCode_StartTime = 86,
    eGUIOptionCode_GenerateState = 87,
    eGUIOptionCode_TimeCodeSource = 88,
    eGUIOptionCode_GenerateSwitch = 89,
    eGUIOptionCode_ConfigMode = 90,
    eGUIOptionCode_SnapshotAuxScope = 92,
    eGUIOptionCode_DefaultCrossFadeTime = 93,
    eGUIOptionCode_MIDISnapshotSafe = 94,
    eGUIOptionCode_PlugInSnapshotSafe = 95,
    eGUIOptionCode_ViewingAngle = 99,
    eGUIOptionCode_SnapshotListCentring = 96,
    // Two properties raise this code, so a page that hears 100 has to reread both of them to know
    // what changed.
    eGUIOptionCode_InteractionDefaultOn = 100,
    eGUIOptionCode_FaderBanksLinked = 101,
    eGUIOptionCode_EncodersLinked = 102,
    eGUIOptionCode_PreviewMode = 103,
    eGUIOptionCode_PlugInWindowLinked = 104,
    // First of four codes, 106 to 109: touching and soloing for one side, then the same two for
    // the other. 110 is already another option.
    eGUIOptionCode_TouchingInputFadersTargets = 106,
    eGUIOptionCode_PageFollowsTarget = 110,
    // First of cSnapshotInputRecallParts codes, 111 to 114, in the order of the parts listed at
    // that constant.
    eGUIOptionCode_SnapshotRecallsInputGain = 111,
    eGUIOptionCode_LEDBrightness = 119,
    eGUIOptionCode_LightsBrightness = 120,
    eGUIOptionCode_MADISwitches = 121,
    eGUIOptionCode_GPIFlags = 122,
    // Raised by two separate flags, the rack following the targeted strip and the display of the
    // VCA contribution.
    eGUIOptionCode_SecondDefaultOn = 128,
    eGUIOptionCode_AviomLinkedPairs = 129,
    eGUIOptionCode_TapTempoFormat = 131,
    eGUIOptionCode_TapTempoEnabled = 132,
    eGUIOptionCode_MonitorLevelEnabled = 133,
    eGUIOptionCode_SnapshotMoreOptions = 135,
    eGUIOptionCode_CueOnMainsFader = 136,
    eGUIOptionCode_PanFollowsSnapshots = 137,
};
// Divides the number of aux buses into pairs where the pair options are bound.
constexpr int32_t cAuxSendsPerPair = 2;
constexpr int32_t cTalkbackToMastersOptions = 3;
// What a snapshot recall restores of the input strips: gain, pad and phase; phantom power; delay;
// high-pass filter.
constexpr int32_t cSnapshotInputRecallParts = 4;

// The behaviour gets the code and the footer choice but no index or name of the property, so two
// properties bound with one code are given the same arguments. By default the footer is left out.
template <class T> void Bind(DM_Property<T>& inProperty, int32_t inCode, bool inAlsoFooter = false)
{
    inProperty.AddValueChangedBehavior(new GUI_ActivePageHookBehavior<T>(inCode, inAlsoFooter));
}

// Binds the elements of an array to one single code, which tells the page that something in the
// array changed but not which element. Options that need a code for each element are bound in a
// loop with an offset instead.
template <class T, size_t N> void BindEach(T (&inProperties)[N], int32_t inCode, size_t inCount = N)
{
    // The second test caps the count at the array size, so a configuration with more buses than
    // the array has elements binds N of them and never reads past the end.
    for (size_t element = 0; element < inCount && element < N; ++element)
        Bind(inProperties[element], inCode);
}

// The order of the calls carries no meaning except inside the loops, where the offset added to the
// first code must match the order in which the pages expect the elements.
void BindOptions(DM_SharedConsole& inConsole)
{
    Bind(DM_MuteGroupsDisabled(inConsole), eGUIOptionCode_MuteGroupsDisabled);
    Bind(DM_IsChasingTimeCode(inConsole), eGUIOptionCode_ChasingTimeCode);
    Bind(inConsole.mSnapshotSystemIsDisabled, eGUIOptionCode_SnapshotSystemDisabled);
    Bind(inConsole.mRecallSafeOn, eGUIOptionCode_RecallSafeOn);
    Bind(inConsole.mSelectButtonMode, eGUIOptionCode_SelectButtonMode);
    Bind(DM_AuxSpillOption(inConsole), eGUIOptionCode_AuxSpill);
    BindEach(inConsole.mFOHUnitSwitchesA, eGUIOptionCode_TopRotaryFlipped);
    BindEach(inConsole.mFOHUnitSwitchesB, eGUIOptionCode_BottomRotaryFlipped);
    Bind(DM_InputFaderSendsPreFader(inConsole), eGUIOptionCode_InputFaderSendsPreFader);
    Bind<int32_t>(inConsole.mDelayCompensationMode, eGUIOptionCode_DelayCompensation);
    Bind(DM_SimpleGroupPanMode(inConsole), eGUIOptionCode_SimpleGroupPanMode);
    BindEach(inConsole.mStageInputCards, eGUIOptionCode_StageInputCards);
    // Mains, auxes and groups as sources of the matrices, then of the personal mixes.
    constexpr int32_t kSourceFlags[6] = {0, 1, 4, 5, 2, 3};
    // The code follows the position in kSourceFlags and not the flag itself: option 2 binds flag 4
    // to code 30, and option 4 binds flag 2 to code 32. Reordering the table would therefore move
    // options to other codes.
    for (int32_t option = 0; option < 6; ++option)
        Bind(DM_BusSourcePostFader(inConsole, kSourceFlags[option]),
             eGUIOptionCode_MatrixMainsPostFader + option);
    // Kind 0 gets code 34 and kind 4 gets code 38.
    for (int32_t kind = 0; kind < 5; ++kind)
        Bind(DM_MasterInsertsPreFader(inConsole, kind),
             eGUIOptionCode_MasterInsertsPreFader + kind);
    Bind(inConsole.mMeterOption, eGUIOptionCode_MeterBallistics);
    // The clip margins (inputs, outputs), then the clip and peak hold times.
    for (int32_t side = 0; side < 2; ++side)
    {
        // Side 0 gets 44 for its margin and 46 for its hold time, side 1 gets 45 and 47. The
        // offset of 2 keeps both margins ahead of both hold times.
        Bind<int32_t>(inConsole.mClipMargins[side], eGUIOptionCode_FirstMeterSetting + side);
        Bind<int32_t>(inConsole.mMeterHoldTimeOuts[side],
                      eGUIOptionCode_FirstMeterSetting + 2 + side);
    }
    Bind(inConsole.mSoloOperationType, eGUIOptionCode_SoloOperation);
    Bind(DM_AuxFollowsAFL(inConsole), eGUIOptionCode_AuxFollowsAFL);
    Bind(DM_AFLFollowsAux(inConsole), eGUIOptionCode_AFLFollowsAux);
    Bind(DM_MonitorSwitch(inConsole, 0), eGUIOptionCode_SoloAutoCancel);
    Bind(DM_SoloInputPriority(inConsole), eGUIOptionCode_SoloInputPriority);
    Bind(DM_MixToHeadphones(inConsole), eGUIOptionCode_MixToHeadphones);
    Bind(DM_MonitorDelayIsInCircuit(inConsole), eGUIOptionCode_MonitorDelayIn);
    // One per aux pair and per aux bus of the configuration the GUI starts with.
    const CME_ConfigDescriptor configuration = inConsole.GetImageValue(inConsole.mConfiguration);
    // The count is read once, here. With 16 sends in use, 8 pair links of each sort and 16
    // snapshot options are bound; an odd count would round down to whole pairs. A later change of
    // the configuration does not add bindings through this function.
    const auto buses = static_cast<size_t>(
        CME_ConfigDescriptor::GetNumberAuxSendsInUse(configuration.mBusConfigMode));
    BindEach(inConsole.mAuxBusPairLinks[0], eGUIOptionCode_AuxPairLinked, buses / cAuxSendsPerPair);
    BindEach(inConsole.mAuxBusPairLinks[1], eGUIOptionCode_AuxPairPanFollows,
             buses / cAuxSendsPerPair);
    BindEach(inConsole.mSnapshotDataTypeOptions, eGUIOptionCode_SnapshotAuxScope, buses);
    Bind(inConsole.mFaderTest, eGUIOptionCode_FaderTest);
    Bind(inConsole.mFXCards, eGUIOptionCode_EffectCards);
    Bind(DM_SafeButtonMode(inConsole), eGUIOptionCode_SafeSwitchMode);
    // Talkback, two-track and oscillators to the masters.
    for (int32_t option = 0; option < cTalkbackToMastersOptions; ++option)
        Bind(DM_TalkbackOscSwitch(inConsole, option), eGUIOptionCode_TalkbackToMasters + option);
    Bind(DM_TalkbackOscSwitch(inConsole, eDM_TalkbackOscSwitch_2TrackSourceIsAnalog),
         eGUIOptionCode_2TrackSourceAnalog);
    Bind(inConsole.mMIDIControlSwitch, eGUIOptionCode_SnapshotsTakeProgramChanges);
    Bind(inConsole.mMIDIRecallOutputOn, eGUIOptionCode_SnapshotsSendProgramChanges);
    Bind<int32_t>(inConsole.mMIDIRecallOutputChannel, eGUIOptionCode_SendChannel);
    Bind<int32_t>(inConsole.mMIDIControlChannel, eGUIOptionCode_TakeChannel);
    Bind<int32_t>(inConsole.mDefaultXFadeTime, eGUIOptionCode_DefaultCrossFadeTime);
    Bind(DM_SnapshotSetting(inConsole), eGUIOptionCode_SnapshotListCentring);
    // The frame rate's text waits for the rate of incoming time code.
    Bind(DM_MTCRateDetected(inConsole), eGUIOptionCode_GenerateSwitch);
    // The time-code settings ask for the footer as well, apart from the start time, which goes to
    // the pages alone. The detected rate above shares code 89 with the generate switch but does
    // not ask for the footer.
    Bind(inConsole.mMTCFrameRate, eGUIOptionCode_FrameRate, true);
    Bind(inConsole.mMTCStartTime, eGUIOptionCode_StartTime);
    Bind(inConsole.mMTCGenerateState, eGUIOptionCode_GenerateState, true);
    Bind(inConsole.mMTCMode, eGUIOptionCode_TimeCodeSource, true);
    Bind(inConsole.mMTCGenerateSwitch, eGUIOptionCode_GenerateSwitch, true);
    Bind(DM_ConfigModeSwitch(inConsole), eGUIOptionCode_ConfigMode, true);
    Bind(inConsole.mMIDIRecallOutputBlocked, eGUIOptionCode_MIDISnapshotSafe);
    Bind(inConsole.mPlugInRecallBlocked, eGUIOptionCode_PlugInSnapshotSafe);
    Bind(inConsole.mInteractionLastSwitches[0], eGUIOptionCode_InteractionDefaultOn);
    // The Options page shows the surface's display options under the same codes.
    Bind(inConsole.mShowValueWhileMovingFader, eGUIOptionCode_InteractionDefaultOn);
    Bind<int32_t>(inConsole.mScribbleViewingAngle, eGUIOptionCode_ViewingAngle);
    Bind<int32_t>(inConsole.mLEDBrightness, eGUIOptionCode_LEDBrightness);
    Bind<int32_t>(inConsole.mLittliteBrightness, eGUIOptionCode_LightsBrightness);
    Bind(DM_FaderBanksAreLinked(inConsole), eGUIOptionCode_FaderBanksLinked, true);
    Bind(DM_EncodersAreLinked(inConsole), eGUIOptionCode_EncodersLinked, true);
    Bind(inConsole.mPreviewMode, eGUIOptionCode_PreviewMode, true);
    Bind(DM_PlugInWindowLinkedToConsole(inConsole), eGUIOptionCode_PlugInWindowLinked);
    // Touching faders and engaging solos of each side change its target.
    Bind(DM_TouchingFadersSelects(inConsole, true), eGUIOptionCode_TouchingInputFadersTargets);
    // The offsets pair up by side: 106 and 107 belong to the calls made with true, 108 and 109 to
    // those made with false.
    Bind(DM_SelectOnSolo(inConsole, true), eGUIOptionCode_TouchingInputFadersTargets + 1);
    Bind(DM_TouchingFadersSelects(inConsole, false), eGUIOptionCode_TouchingInputFadersTargets + 2);
    Bind(DM_SelectOnSolo(inConsole, false), eGUIOptionCode_TouchingInputFadersTargets + 3);
    Bind(DM_PageFollowsSelection(inConsole), eGUIOptionCode_PageFollowsTarget);
    for (int32_t part = 0; part < cSnapshotInputRecallParts; ++part)
        Bind(DM_SnapshotRecallsInput(inConsole, part),
             eGUIOptionCode_SnapshotRecallsInputGain + part);
    BindEach(inConsole.mMADISwitches, eGUIOptionCode_MADISwitches);
    BindEach(inConsole.mGPIMore, eGUIOptionCode_GPIFlags);
    // The second console flag that is on by default: the rack following the targeted strip (the
    // plug-in window's own option is 104).
    Bind(DM_RackFollowsTargetedStrip(inConsole), eGUIOptionCode_SecondDefaultOn);
    Bind(DM_ShowVCAContribution(inConsole), eGUIOptionCode_SecondDefaultOn);
    BindEach(inConsole.mStageAviomLinkedPair, eGUIOptionCode_AviomLinkedPairs);
    Bind(inConsole.mTapTempoFormat, eGUIOptionCode_TapTempoFormat);
    Bind(DM_TapTempoEnabled(inConsole), eGUIOptionCode_TapTempoEnabled);
    Bind(DM_MonitorLevelEnabled(inConsole), eGUIOptionCode_MonitorLevelEnabled);
    // The elements share code 135, so a change of the pans' switch is heard under 135 and also
    // under 137 from the binding below.
    BindEach(inConsole.mSnapshotMoreOptions, eGUIOptionCode_SnapshotMoreOptions);
    // The pans' switch is among those, and the Options page knows it by a code of its own.
    Bind(DM_PanFollowsSnapshots(inConsole), eGUIOptionCode_PanFollowsSnapshots);
    Bind(DM_CueOnMainsFader(inConsole), eGUIOptionCode_CueOnMainsFader);
}

// Page supplies both the number of controls and their value type, so one template serves the four
// effect pages even where those differ. The kind passed in is what tells the pages apart later.
template <class Page> void BindIndexedEvents(Page& inPage, int32_t inKind)
{
    // Records count from 1 while the array counts from 0: record 1 stands for mControls[0], and
    // the last record equals cNumberControls.
    for (int32_t record = 1; record <= Page::cNumberControls; ++record)
        inPage.mControls[record - 1].mValue.AddValueChangedBehavior(
            new GUI_IndexedEventBehavior<typename Page::Control::ValueType>(inKind, record));
}

// The console's controls whose new values show in the footer.
void WatchControlTexts(DM_SharedConsole& inConsole)
{
    // The watchers write to one common message property, so the footer has a single place to read
    // from.
    DM_PropertyBase& messages = DM_ChangeMessage(inConsole);
    // The headphone and monitor levels are left out because the paired display built at the end of
    // the installation handles those two. A control added here needs no other registration in this
    // function.
    DM_Control* controls[] = {&inConsole.mPanCenterPercent,
                              &inConsole.mClipMargins[0],
                              &inConsole.mClipMargins[1],
                              &inConsole.mMeterHoldTimeOuts[0],
                              &inConsole.mMeterHoldTimeOuts[1],
                              &inConsole.mMeterDecayTime,
                              &inConsole.mSoloBusTrim,
                              &inConsole.mMonitorDelay,
                              &inConsole.mTestSignalLevel,
                              &inConsole.mVariableTestTone,
                              &inConsole.mTalkbackLevel,
                              &inConsole.mTalkbackDimLevel,
                              &inConsole.m2TrackTrim,
                              &inConsole.mDefaultXFadeTime,
                              &inConsole.mTapTempo,
                              &inConsole.mLEDBrightness};
    // The pointer is not kept, so nothing here can detach a watcher again once it has been made.
    for (DM_Control* control : controls)
        new GUI_ControlTextWatcher(*control, messages);
}
} // namespace

// The definition stands in this source file, so it is generated for the value types that
// BindIndexedEvents uses here; a use with another type elsewhere would not find it when linking.
template <class T> void GUI_IndexedEventBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    // The page is looked up at each change, so the event goes to whichever page is on screen at
    // that moment. With no page on screen the event is dropped and not kept for later.
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen())
        page->OnStripPropertyChanged(mKind, mIndex);
}

GUI_StoreCommandObserver::GUI_StoreCommandObserver(DM_Property<DM_StoreCommand>& inProperty)
{
    // This runs while the argument of AddValueChangedBehavior is being evaluated, so the property
    // is marked before the observer is attached to it. Setting the first state relies on the
    // notification coming later than the mark.
    inProperty.MarkChanged();
}

// Both arguments are ignored: the content of the command does not matter, only that it changed.
// Without GUI settings the change passes with no effect.
void GUI_StoreCommandObserver::OnValueChanged(DM_Property<DM_StoreCommand>*, const DM_StoreCommand*)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mFilingOperationMode.Set(cStoredState);
}

// Meant to be called once for a console. Nothing checks for earlier bindings, so a second call
// would add a second set of behaviours and watchers to the same properties.
std::unique_ptr<GUI_PairedControlDisplay> GUI_InstallPageHookBehaviors(DM_SharedConsole& inConsole)
{
    BindOptions(inConsole);
    // The literals 1 to 4 are the list kinds that the pages receive as the first argument of the
    // event; they must stay in step with what the pages expect.
    BindIndexedEvents(inConsole.mSurfaceMainPage, 1);
    BindIndexedEvents(inConsole.mSurfaceEQPage, 2);
    BindIndexedEvents(inConsole.mSurfaceCompPage, 3);
    BindIndexedEvents(inConsole.mSurfaceGatePage, 4);
    // The link program's two entries: their names and their second words.
    for (DM_LinkProgramEntry& entry : inConsole.mLinkProgram.mEntries)
    {
        // The name and mValues[1] have different types and so need different instances of the
        // behaviour. mValues[0] is not bound, so a change of it alone raises no event from here.
        entry.mName.AddValueChangedBehavior(new GUI_PageHookBehavior<DM_Name<64>>);
        entry.mValues[1].AddValueChangedBehavior(new GUI_PageHookBehavior<int32_t>);
    }
    WatchControlTexts(inConsole);
    // A one-way mirror from the console to the GUI settings. The lambda captures nothing and tests
    // the settings pointer at each change, so it may be installed before the settings exist.
    GUI_OnValueChanged(DM_OutputTargetOption(inConsole),
                       [](const bool& inOn)
                       {
                           if (gGUIMixcore != nullptr)
                               gGUIMixcore->mOutputPageFlag.Set(inOn);
                       });
    inConsole.mStoreCommand.AddValueChangedBehavior(
        new GUI_StoreCommandObserver(inConsole.mStoreCommand));
    return std::make_unique<GUI_PairedControlDisplay>(
        inConsole.mHeadphoneLevel, inConsole.mMonitorLevel, DM_ChangeMessage(inConsole));
}
