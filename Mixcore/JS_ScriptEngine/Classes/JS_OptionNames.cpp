/*
 * Turns an option name into a number, and the number into functions that read or request a console
 * property. The name tables and the reach table are joined just by that number, so a new option
 * needs an entry in both. Each reach starts as a small lambda that picks the property; Plain,
 * Indexed and Channel turn the lambda's type into ordinary function pointers that convert between
 * the property's type and int32_t. The tables are built on first use and don't change afterwards.
 * No accessor here checks an index, so a caller compares it with mIndexCount first.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_OptionNames.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <type_traits>
#include <unordered_map>
#include <utility>

namespace
{
// Converts a script's integer to the type a property stores. For bool, 2 and -1 both become true;
// other types take a plain cast, which checks no range.
template <class T> T FromInt(int32_t inValue)
{
    if constexpr (std::is_same_v<T, bool>)
        return inValue != 0;
    else
        return static_cast<T>(inValue);
}

// The bare type of a property's value, without reference or const, so that FromInt can compare it
// with bool. It also accepts a P that is already a reference, as decltype(property) is in the
// setters, because P& then collapses to a single reference.
template <class P> using ValueOf = std::remove_cvref_t<decltype(std::declval<P&>().GetValue())>;

// Pick: a captureless lambda giving the property (plain) or its element (indexed).
template <class Pick> int32_t PlainGet(DM_SharedConsole& inConsole)
{
    // Pick{} makes the lambda anew from its type, which works just for lambdas without a capture.
    // No lambda object has to be stored, so this function has an ordinary address that fits
    // JS_OptionReach. The cast turns a bool into 0 or 1.
    return static_cast<int32_t>(Pick{}(inConsole).GetValue());
}
template <class Pick> void PlainSet(DM_SharedConsole& inConsole, int32_t inValue)
{
    // The reference keeps hold of the console's own property; a plain auto would name a copy, and
    // the request would not reach the console. The value type comes from the property, so one
    // setter serves switches and numbers alike.
    auto& property = Pick{}(inConsole);
    property.RequestSetValue(FromInt<ValueOf<decltype(property)>>(inValue));
}
template <class Pick> int32_t IndexedGet(DM_SharedConsole& inConsole, int32_t inIndex)
{
    // The index goes to the lambda as it is, often straight into an array subscript, so it must
    // already lie between 0 and the option's count less one.
    return static_cast<int32_t>(Pick{}(inConsole, inIndex).GetValue());
}
template <class Pick> void IndexedSet(DM_SharedConsole& inConsole, int32_t inIndex, int32_t inValue)
{
    // The element is addressed before the request is made, so the property's own range check can't
    // catch a wrong index. The caller's check has to come first.
    auto& property = Pick{}(inConsole, inIndex);
    property.RequestSetValue(FromInt<ValueOf<decltype(property)>>(inValue));
}

template <class Pick> JS_OptionReach Plain(Pick)
{
    // The argument serves only to deduce Pick. The three null members tell callers that the option
    // has no indexed form.
    return {&PlainGet<Pick>, &PlainSet<Pick>, nullptr, nullptr, nullptr};
}
template <class Pick> JS_OptionReach Indexed(Pick, int32_t (*inIndexCount)(DM_SharedConsole&))
{
    // The null plain members mark an option that needs an index. The count function is set
    // together with the accessors, so a caller that finds mGetAt or mSetAt present can call
    // mIndexCount without a test of its own.
    return {nullptr, nullptr, &IndexedGet<Pick>, &IndexedSet<Pick>, inIndexCount};
}
template <int32_t N> int32_t Fixed(DM_SharedConsole&)
{
    // A constant count in the shape mIndexCount needs: Fixed<7> allows the indexes 0 to 6 whatever
    // the console's state.
    return N;
}
int32_t AuxPairs(DM_SharedConsole& inConsole)
{
    // Asks the console on each call, so the bound follows a change of bus configuration. The
    // wrapper is needed because JS_GetNumberAuxBusPairs takes a const console, and its address
    // doesn't fit the mIndexCount pointer.
    return JS_GetNumberAuxBusPairs(inConsole);
}

// The MIDI channel options are switches over a channel number: true stores channel 1, false
// channel 0, and any channel but 0 reads as true.
template <class Pick> int32_t ChannelGet(DM_SharedConsole& inConsole)
{
    // Channel 5 reads as 1, just as channel 1 does.
    return Pick{}(inConsole).GetValue() != 0 ? 1 : 0;
}
template <class Pick> void ChannelSet(DM_SharedConsole& inConsole, int32_t inOn)
{
    Pick{}(inConsole).RequestSetValue(inOn != 0 ? 1 : 0);
}
template <class Pick> JS_OptionReach Channel(Pick)
{
    // Fills the plain slots, so callers treat the option like any other switch. Its name therefore
    // belongs in the boolean table, where 81 and 82 stand.
    return {&ChannelGet<Pick>, &ChannelSet<Pick>, nullptr, nullptr, nullptr};
}

using Console = DM_SharedConsole;

// clang-format off
std::unordered_map<int32_t, JS_OptionReach> MakeReaches()
{
    // The keys are the numbers the name tables give, so changing one here means changing it there.
    // Each lambda must return auto&: a returned copy would cut the setter off from the console. A
    // number entered twice compiles, but the map keeps just one of the entries. The section an
    // entry stands in has no effect by itself; whether its value crosses as a boolean is decided
    // by the name table that lists the number.
    return {
        // Boolean options.
        {0, Plain([](Console& c) -> auto& { return DM_MuteGroupsDisabled(c); })},
        {2, Plain([](Console& c) -> auto& { return DM_IsChasingTimeCode(c); })},
        {3, Plain([](Console& c) -> auto& { return c.mSnapshotSystemIsDisabled; })},
        // On: recall safe is off for the whole console.
        {4, Plain([](Console& c) -> auto& { return c.mRecallSafeOn; })},
        {9, Plain([](Console& c) -> auto& { return DM_AuxSpillOption(c); })},
        {19, Plain([](Console& c) -> auto& { return DM_FilingPanelOpen(c); })},
        {20, Plain([](Console& c) -> auto& { return DM_InputFaderSendsPreFader(c); })},
        {23, Plain([](Console& c) -> auto& { return DM_SimpleGroupPanMode(c); })},
        // Mains, auxes and groups as post-fader sources: the matrices' and the personal mixes'.
        {28, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 0); })},
        {29, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 1); })},
        {30, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 4); })},
        {31, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 5); })},
        {32, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 2); })},
        {33, Plain([](Console& c) -> auto& { return DM_BusSourcePostFader(c, 3); })},
        {35, Plain([](Console& c) -> auto& { return DM_MasterInsertsPreFader(c, 1); })},
        {36, Plain([](Console& c) -> auto& { return DM_MasterInsertsPreFader(c, 2); })},
        {37, Plain([](Console& c) -> auto& { return DM_MasterInsertsPreFader(c, 3); })},
        {38, Plain([](Console& c) -> auto& { return DM_MasterInsertsPreFader(c, 4); })},
        {40, Plain([](Console& c) -> auto& { return DM_MultiAssignMainCMono(c); })},
        {43, Plain([](Console& c) -> auto& { return c.mMeterOption; })},
        {49, Plain([](Console& c) -> auto& { return DM_AuxFollowsAFL(c); })},
        {51, Plain([](Console& c) -> auto& { return DM_MonitorSwitch(c, 0); })},
        {52, Plain([](Console& c) -> auto& { return DM_SoloInputPriority(c); })},
        {54, Plain([](Console& c) -> auto& { return DM_MixToHeadphones(c); })},
        {56, Plain([](Console& c) -> auto& { return DM_MonitorDelayIsInCircuit(c); })},
        {69, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 0); })},
        {70, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 1); })},
        {71, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 2); })},
        {72, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 3); })},
        {73, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 4); })},
        {74, Plain([](Console& c) -> auto& { return DM_TalkbackOscSwitch(c, 5); })},
        {79, Plain([](Console& c) -> auto& { return c.mMIDIControlSwitch; })},
        {80, Plain([](Console& c) -> auto& { return c.mMIDIRecallOutputOn; })},
        {81, Channel([](Console& c) -> auto& { return c.mMIDIRecallOutputChannel; })},
        {82, Channel([](Console& c) -> auto& { return c.mMIDIControlChannel; })},
        {94, Plain([](Console& c) -> auto& { return c.mMIDIRecallOutputBlocked; })},
        {95, Plain([](Console& c) -> auto& { return c.mPlugInRecallBlocked; })},
        {101, Plain([](Console& c) -> auto& { return DM_FaderBanksAreLinked(c); })},
        {102, Plain([](Console& c) -> auto& { return DM_EncodersAreLinked(c); })},
        {104, Plain([](Console& c) -> auto& { return DM_PlugInWindowLinkedToConsole(c); })},
        {106, Plain([](Console& c) -> auto& { return DM_TouchingFadersSelects(c, true); })},
        {107, Plain([](Console& c) -> auto& { return DM_SelectOnSolo(c, true); })},
        {108, Plain([](Console& c) -> auto& { return DM_TouchingFadersSelects(c, false); })},
        {109, Plain([](Console& c) -> auto& { return DM_SelectOnSolo(c, false); })},
        {110, Plain([](Console& c) -> auto& { return DM_PageFollowsSelection(c); })},
        {111, Plain([](Console& c) -> auto& { return DM_SnapshotRecallsInput(c, 0); })},
        {112, Plain([](Console& c) -> auto& { return DM_SnapshotRecallsInput(c, 1); })},
        {113, Plain([](Console& c) -> auto& { return DM_SnapshotRecallsInput(c, 2); })},
        {114, Plain([](Console& c) -> auto& { return DM_SnapshotRecallsInput(c, 3); })},
        // Indexed boolean options.
        {1, Indexed([](Console& c, int32_t i) -> auto& { return c.mAllStripsSafe[i]; }, &Fixed<10>)},
        {10, Indexed([](Console& c, int32_t i) -> auto& { return DM_RotaryIsFlipped(c, true, i); }, &Fixed<7>)},
        {11, Indexed([](Console& c, int32_t i) -> auto& { return DM_RotaryIsFlipped(c, false, i); }, &Fixed<7>)},
        {57, Indexed([](Console& c, int32_t i) -> auto& { return c.mAuxBusPairLinks[0][i]; }, &AuxPairs)},
        // One switch per aux, but bounded by the pairs as the option has always been.
        {92, Indexed([](Console& c, int32_t i) -> auto& { return DM_AuxIsMonitorNotFX(c, i); }, &AuxPairs)},
        // Integer options.
        {5, Plain([](Console& c) -> auto& { return c.mGUIActivePage; })},
        {6, Plain([](Console& c) -> auto& { return c.mSelectButtonMode; })},
        {7, Plain([](Console& c) -> auto& { return c.mMasterStripTopMode; })},
        {8, Plain([](Console& c) -> auto& { return c.mMasterStripBottomMode; })},
        {14, Plain([](Console& c) -> auto& { return c.mMasterMeterMode; })},
        {15, Plain([](Console& c) -> auto& { return c.m31BandEQBankUnderControl; })},
        {21, Plain([](Console& c) -> auto& { return c.mDelayCompensationMode; })},
        {22, Plain([](Console& c) -> auto& { return c.mPanCenterPercent; })},
        {24, Plain([](Console& c) -> auto& { return c.mDelayDisplayUnit; })},
        {26, Plain([](Console& c) -> auto& { return c.mMatrixSources[0]; })},
        {27, Plain([](Console& c) -> auto& { return c.mMatrixSources[1]; })},
        {41, Plain([](Console& c) -> auto& { return c.mScribbleViewingAngle; })},
        {42, Plain([](Console& c) -> auto& { return c.mACSDynamicsAccess; })},
        {44, Plain([](Console& c) -> auto& { return c.mClipMargins[0]; })},
        {45, Plain([](Console& c) -> auto& { return c.mClipMargins[1]; })},
        {46, Plain([](Console& c) -> auto& { return c.mMeterHoldTimeOuts[0]; })},
        {47, Plain([](Console& c) -> auto& { return c.mMeterHoldTimeOuts[1]; })},
        {48, Plain([](Console& c) -> auto& { return c.mSoloOperationType; })},
        {53, Plain([](Console& c) -> auto& { return c.mSoloBusTrim; })},
        {55, Plain([](Console& c) -> auto& { return c.mMonitorDelay; })},
        {62, Plain([](Console& c) -> auto& { return c.mDiagnosticType; })},
        {64, Plain([](Console& c) -> auto& { return c.mTestSignalLevel; })},
        {65, Plain([](Console& c) -> auto& { return c.mTestSignalType; })},
        {66, Plain([](Console& c) -> auto& { return c.mVariableTestTone; })},
        {67, Plain([](Console& c) -> auto& { return DM_SafeButtonMode(c); })},
        {68, Plain([](Console& c) -> auto& { return c.mTBOscSectionView; })},
        {76, Plain([](Console& c) -> auto& { return c.mTalkbackLevel; })},
        {77, Plain([](Console& c) -> auto& { return c.mTalkbackDimLevel; })},
        {78, Plain([](Console& c) -> auto& { return c.m2TrackTrim; })},
        {85, Plain([](Console& c) -> auto& { return c.mMTCFrameRate; })},
        {87, Plain([](Console& c) -> auto& { return c.mMTCGenerateState; })},
        {88, Plain([](Console& c) -> auto& { return c.mMTCMode; })},
        {93, Plain([](Console& c) -> auto& { return c.mDefaultXFadeTime; })},
        {99, Plain([](Console& c) -> auto& { return c.mScribbleViewingAngle; })},
        {103, Plain([](Console& c) -> auto& { return c.mPreviewMode; })},
        {115, Plain([](Console& c) -> auto& { return c.mMeterDecayTime; })},
        // Indexed integer options.
        {12, Indexed([](Console& c, int32_t i) -> auto& { return c.mInputStripTopRotaryModes[i]; }, &Fixed<7>)},
        {13, Indexed([](Console& c, int32_t i) -> auto& { return c.mInputStripBottomRotaryModes[i]; }, &Fixed<7>)},
        {16, Indexed([](Console& c, int32_t i) -> auto& { return c.mFXReturnsInBank[i]; }, &Fixed<2>)},
        {17, Indexed([](Console& c, int32_t i) -> auto& { return c.mFaderBankIndexes[i]; }, &Fixed<7>)},
    };
}

// Names must be written as JS_NormaliseKeyword leaves them, in lower case without blanks or
// hyphens, or no lookup will find them. For example "Mix to Headphones" becomes "mixtoheadphones",
// gives 54 and reaches DM_MixToHeadphones.
JS_OptionNameTable MakeBoolNames()
{
    return {
        {"mutegrouplockoutenabled", 0}, {"ischasingtimecode", 2}, {"snapshotsystemisdisabled", 3},
        {"snapshotrecallsafeisdisabled", 4}, {"csshowvargroupsoninputrotaries", 9},
        {"guifilingpanelisopen", 19}, {"inputstripfadersendisprefader", 20},
        {"matrixlcrsourceispostfader", 28}, {"zklcrsourceispostfader", 29},
        {"matrixauxsourcesarepostfader", 30}, {"zkauxsourcesarepostfader", 31},
        {"matrixgrpsourcesarepostfader", 32}, {"zkgrpsourcesarepostfader", 33},
        {"groupmasterinsertsareprefader", 35}, {"matrixmasterinsertsareprefader", 36},
        {"zkmasterinsertsareprefader", 37}, {"lcrmasterinsertsareprefader", 38},
        {"auxfollowsafl", 49}, {"maincmbusisassigned", 40}, {"solodoautocancel", 51},
        {"solodoinputpriority", 52}, {"mixtoheadphones", 54}, {"monitordelayisincircuit", 56},
        {"talkbacktomasterson", 69}, {"2tracktomasterson", 70}, {"oscillatorstomasterson", 71},
        {"2tracktohpmonitoron", 72}, {"intercomtohpmonitoron", 73}, {"2tracksrcisanaloginput", 74},
        {"snapshotsrespondtoprogrambankchanges", 79}, {"snapshotssendoutprogrambankchanges", 80},
        {"midichanneltosendoutprogrambankchanges", 81},
        {"midichanneltorespondtoprogrambankchanges", 82}, {"midisnapshotoutputsafe", 94},
        {"pluginsnapshotsafe", 95}, {"faderbanksarelinked", 101}, {"encodersarelinked", 102},
        {"pluginwindowislinkedtoconsole", 104}, {"simplegrouppanmode", 23},
        {"meterballisticsrmsnotpeak", 43}, {"touchinginputfaderschangesinputtarget", 106},
        {"engaginginputsoloschangesinputtarget", 107},
        {"touchingoutputfaderschangesoutputtarget", 108},
        {"engagingoutputsoloschangesoutputtarget", 109}, {"targetingchangesviewmode", 110},
        {"snapshotrecallinputgainpadphase", 111}, {"snapshotrecallinputphantompower", 112},
        {"snapshotrecallinputdelay", 113}, {"snapshotrecallinputhpf", 114},
    };
}

// Each number here needs an Indexed entry in MakeReaches. The indexes count from 0, unlike the
// pair numbers of the Options pair functions: the link of aux bus pair 3 is index 2 of
// "auxbuspairislinked".
JS_OptionNameTable MakeIndexedBoolNames()
{
    return {
        {"stripsareallautosafe", 1}, {"inputstriptoprotaryisflipped", 10},
        {"inputstripbottomrotaryisflipped", 11}, {"auxbuspairislinked", 57},
        {"snapshotauxesscope", 92},
    };
}

// Names whose values cross as numbers, in the same normalised spelling as the boolean ones. Two
// names may lead to one property: "scribbleviewingangle" (41) and "csscribbleviewingangle" (99)
// both reach mScribbleViewingAngle, so a write through one shows in the other.
JS_OptionNameTable MakeIntNames()
{
    return {
        {"guiactivepage", 5}, {"selectbuttonmode", 6}, {"csmasterstriptopmode", 7},
        {"csmasterstripbottommode", 8}, {"csmastermetermode", 14}, {"31bandeqbankundercontrol", 15},
        {"delaycompensationmode", 21}, {"pancenterpercent", 22}, {"delaydisplayunits", 24},
        {"matrix1to8source", 26}, {"zk1to8source", 27}, {"scribbleviewingangle", 41},
        {"acsdynamicsaccess", 42}, {"clipmarginforinputs", 44}, {"clipmarginforoutputs", 45},
        {"clipholdtimeout", 46}, {"peakholdtimeout", 47}, {"solooperation", 48},
        {"solobustrim", 53}, {"monitordelay", 55}, {"csdiagnostictest", 62},
        {"testsignallevel", 64}, {"testsignaltype", 65}, {"testsignalvariablefrequency", 66},
        {"tboscsectionview", 68}, {"talkbacklevel", 76}, {"talkbackdimlevel", 77},
        {"2tracktrimlevel", 78}, {"controlswitch1function", 83}, {"controlswitch2function", 84},
        {"mtcframerate", 85}, {"mtcgeneratestate", 87}, {"mtcmode", 88},
        {"defaultsnapshotxfadetime", 93}, {"csscribbleviewingangle", 99}, {"previewmode", 103},
        {"meterdecay", 115}, {"safeswitchmode", 67},
    };
}

// The bounds come from the reach entries: "fxreturnsinbank" takes the indexes 0 and 1, the other
// names 0 to 6.
JS_OptionNameTable MakeIndexedIntNames()
{
    return {
        {"fxreturnsinbank", 16}, {"faderbankindex", 17}, {"inputstriptoprotarymode", 12},
        {"inputstripbottomrotarymode", 13},
    };
}
// clang-format on

// The plain table holds the indexed names too, so that one lookup finds every option.
JS_OptionNameTable WithIndexed(JS_OptionNameTable inPlain, const JS_OptionNameTable& inIndexed)
{
    // inPlain is the function's own copy, so the merge leaves the indexed table as it was. Should
    // a name stand in both, the indexed number replaces the plain one.
    for (const auto& [name, number] : inIndexed)
        inPlain[name] = number;
    return inPlain;
}
} // namespace

const JS_OptionNameTable& JS_IndexedBoolOptionNames()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. C++ makes this first build happen once even when threads call together.
    static const JS_OptionNameTable sTable = MakeIndexedBoolNames();
    return sTable;
}

const JS_OptionNameTable& JS_IndexedIntOptionNames()
{
    static const JS_OptionNameTable sTable = MakeIndexedIntNames();
    return sTable;
}

const JS_OptionNameTable& JS_BoolOptionNames()
{
    // The initialiser calls JS_IndexedBoolOptionNames, which builds its own table if it must, so
    // it doesn't matter which of the two functions a caller uses first.
    static const JS_OptionNameTable sTable =
        WithIndexed(MakeBoolNames(), JS_IndexedBoolOptionNames());
    return sTable;
}

const JS_OptionNameTable& JS_IntOptionNames()
{
    // Merged like the boolean table, which is why a name search needs to try just two tables and
    // not four.
    static const JS_OptionNameTable sTable =
        WithIndexed(MakeIntNames(), JS_IndexedIntOptionNames());
    return sTable;
}

// Finds the accessors by number and always gives a valid reference, since the empty reach is
// static as well. Callers test the function pointer they need and not the number: a plain option
// has a null mSetAt, an indexed one a null mSet, and an unknown number has all five null.
const JS_OptionReach& JS_GetOptionReach(int32_t inNumber)
{
    static const std::unordered_map<int32_t, JS_OptionReach> sReaches = MakeReaches();
    static const JS_OptionReach sNone{};
    const auto found = sReaches.find(inNumber);
    return found != sReaches.end() ? found->second : sNone;
}

int32_t JS_GetNumberAuxBusPairs(const DM_SharedConsole& inConsole)
{
    // Two neighbouring sends make a pair, so 16 sends in use give 8 pairs.
    return CME_ConfigDescriptor::GetNumberAuxSendsInUse(inConsole.GetBusConfigMode()) / 2;
}
