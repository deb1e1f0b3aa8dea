/*
 * Implements the script object for one console strip: native functions that read or change the
 * strip's controls, name, VCA membership, graphic EQs, bank safe and meter. The object stores just
 * a strip identity, fixed at construction. A native that works on the strip first fetches that
 * identity together with the current console, then looks the strip up again, so no strip pointer
 * outlives a call. Changes go out as requests on the strip's or console's properties, or as strip
 * operations. In these natives a false result stands for a wrong argument count, a missing object
 * or a failed construction, while a strip that can't be found gives a neutral answer or no action.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_ControlInfo.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_GEQ.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Binds the script-visible names to the natives. For a native that calls CheckCount, the number
// here equals the count it demands, so change both together.
constexpr JS_FunctionDef cStripFunctions[] = {
    {"SetControlValue", &JS_Strip::SetControlValue, 2},
    {"GetControlValue", &JS_Strip::GetControlValue, 1},
    {"SetName", &JS_Strip::SetName, 1},
    {"GetName", &JS_Strip::GetName, 0},
    {"SetVCAAssignment", &JS_Strip::SetVCAAssignment, 2},
    {"SetOscillator", &JS_Strip::SetOscillator, 1},
    {"SetGEQ", &JS_Strip::SetGEQ, 1},
    {"GetGEQ", &JS_Strip::GetGEQ, 1},
    {"GetControlRecallSafe", &JS_Strip::GetControlRecallSafe, 1},
    {"GetMeterValue", &JS_Strip::GetMeterValue, 1},
    {"GetControlInfo", &JS_Strip::GetControlInfo, 1},
    {"GetSideCount", &JS_Strip::GetSideCount, 0},
    {"GetType", &JS_Strip::GetType, 0},
    {"GetNumber", &JS_Strip::GetNumber, 0},
    {"GetPositionInInputLayout", &JS_Strip::GetPositionInInputLayout, 0},
    {"IsBankSafed", &JS_Strip::IsBankSafed, 0},
    {"SetBankSafe", &JS_Strip::SetBankSafe, 1},
    {"ToggleBankSafe", &JS_Strip::ToggleBankSafe, 0},
    {"Reset", &JS_Strip::Reset, 0},
    {"GetControlNameArray", &JS_Strip::GetControlNameArray, 0},
    {"GetBoolControlNameArray", &JS_Strip::GetBoolControlNameArray, 0},
    {"GetIntControlNameArray", &JS_Strip::GetIntControlNameArray, 0},
};

// In type order: the keyword of type k is entry k - 1.
constexpr const char* cStripKeywords[] = {"channel", "fxreturn", "aux",   "group",
                                          "matrix",  "zk",       "mains", "vca"};
// What GetType answers, by type 0 to 8.
constexpr const char* cStripTypeTexts[] = {"None",   "Channel", "FX Return", "Aux", "Group",
                                           "Matrix", "ZK",      "Mains",     "VCA"};

// Maps a keyword to its type number, built from the keyword array so that the two directions of
// the lookup can't drift apart. The lookup normalises its input first, so the array's entries must
// be written in normalised form: lower case, with no blanks or hyphens. "FX-Return" becomes
// "fxreturn" and gives 2.
const std::map<Cmn_String, int32_t>& StripKeywordTable()
{
    // A function-local static is built once, on first use, and is read-only afterwards.
    static const std::map<Cmn_String, int32_t> sTypes = []
    {
        std::map<Cmn_String, int32_t> types;
        // Entry 0, "channel", becomes type 1, which leaves 0 free to mean that no type was found.
        for (size_t i = 0; i < std::size(cStripKeywords); ++i)
            types[cStripKeywords[i]] = static_cast<int32_t>(i) + 1;
        return types;
    }();
    return sTypes;
}

// The object the native was called on, and the console; false when either is missing (the
// native then ends the script without a word, or does nothing without a console).
struct Target
{
    // The lookup helpers below dereference this without a test once a console exists, so a native
    // must return on null before calling them.
    const JS_Strip* mStrip = nullptr;
    DM_SharedConsole* mConsole = nullptr;
};
// Gathers both pointers afresh for each call; neither is tested here, and the callers treat them
// differently. A missing strip object ends the native with false, a missing console leads to a
// neutral answer or no action.
Target TargetOf(const JS_Call& inCall)
{
    return {inCall.GetThis<JS_Strip>(), DM_SharedConsole::GetConsole()};
}

// Finds the live strip of any type, or null without a console or for an object of type None. The
// console is tested first, so a non-null result also proves that mConsole may be dereferenced.
DM_Strip* StripOf(const Target& inTarget)
{
    if (inTarget.mConsole == nullptr || inTarget.mStrip->GetStripType().IsNone())
        return nullptr;
    return inTarget.mConsole->GetStrip(inTarget.mStrip->GetStripType());
}

// Same lookup, limited to audio strips, for natives that need members which the general strip type
// isn't used for here: meters and VCA membership.
DM_AudioStrip* AudioStripOf(const Target& inTarget)
{
    if (inTarget.mConsole == nullptr || !inTarget.mStrip->GetStripType().IsAnAudio())
        return nullptr;
    return inTarget.mConsole->mStrips.GetAudioStrip(inTarget.mStrip->GetStripType());
}

// Same lookup, limited to audio master strips, the ones through which the oscillator and the
// graphic EQs are set here.
DM_AudioMasterStrip* OutputStripOf(const Target& inTarget)
{
    if (inTarget.mConsole == nullptr || !inTarget.mStrip->GetStripType().IsAnAudioMaster())
        return nullptr;
    return inTarget.mConsole->mStrips.GetAudioMasterStrip(inTarget.mStrip->GetStripType());
}

// The bank value that holds an input strip on its physical fader: a channel's fader bank (0
// beyond the fourth), an FX return's bank 5 or 6.
int32_t BankValueOf(const DM_SharedConsole& inConsole, DM_StripType inStrip,
                    int32_t inLayoutPosition)
{
    constexpr int32_t cFXReturnsPerBank = 8;
    constexpr int32_t cFirstFXReturnBank = 5;
    // Integer division picks the group of eight: FX return index 7 gives 7 / 8 + 5 = 5, index 8
    // gives 8 / 8 + 5 = 6. The layout position plays no part for FX returns.
    if (inStrip.GetType() == eStripType_Input_FXReturn)
        return inStrip.GetIndex() / cFXReturnsPerBank + cFirstFXReturnBank;
    return inConsole.mNumberFadersInBank.GetValue().GetFaderBankOfLayoutIndex(inLayoutPosition);
}

// Takes the first list by value because it is extended in place; the second list follows it, so
// the result is not sorted as a whole.
void SetJoinedArray(JS_Call& ioCall, std::vector<Cmn_String> inFirst,
                    const std::vector<Cmn_String>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    ioCall.SetTextArray(inFirst);
}
} // namespace

// Ties the class name, constructor and function table together. ConstructFor passes this same
// definition when native code makes a Strip.
const JS_ClassDef JS_Strip::cClass = {"Strip", &JS_Strip::Constructor, cStripFunctions, {}};
namespace
{
// Objects in one source file are initialised in order of definition, so this must stay below
// cClass, which it takes as its argument.
const JS_ClassRegistrar sStripRegistration(JS_Strip::cClass);
} // namespace

// Normalises the name before the search, so the spelling variants need no table entries of their
// own. The 0 returned for an unknown word is what makes Constructor refuse the object.
int32_t JS_Strip::GetStripTypeByName(const Cmn_String& inName)
{
    const auto found = StripKeywordTable().find(JS_NormaliseKeyword(inName, true));
    if (found != StripKeywordTable().end())
        return found->second;
    JS_Trace("JS_Strip::GetStripTypeByName: The parameter \"%s\" isn't valid.\n", inName.c_str());
    return eStripType_None;
}

Cmn_String JS_Strip::GetStripTypeName(int32_t inType)
{
    // The range test guards the array access below: type None would otherwise index entry -1.
    if (inType < eStripType_Input_MicLine || inType > eStripType_VCA)
        return Cmn_String();
    return Cmn_String(cStripKeywords[inType - 1]);
}

// Lets other native code hand a strip to a script. The identity is turned back into the keyword
// and number that Constructor takes, so the same checks apply to both routes.
bool JS_Strip::ConstructFor(JS_Call& ioCall, DM_StripType inStrip, const char* inCaller)
{
    const Cmn_String name = GetStripTypeName(inStrip.GetType());
    if (name.IsEmpty())
        return ioCall.ReportError("%s - Failed to construct Strip object", inCaller);
    // Scripts count from 1 and strip identities from 0. Index 4 is passed as number 5, which
    // Constructor turns back into 4.
    return ioCall.Construct(cClass, {name.c_str(), inStrip.GetIndex() + 1}, inCaller, "Strip");
}

double JS_Strip::MeterLevelToDB(int32_t inLevel)
{
    // One factor of two is 20 * log10(2), about 6.02 dB, and takes 131072 units. Level 0 gives 20
    // dB, level -131072 about 13.98 dB. The arithmetic is done in double, so extreme levels can't
    // overflow before the clamp.
    const double dB = inLevel * (20.0 * std::log10(2.0)) / 131072.0 + 20.0;
    return std::clamp(dB, -70.0, 80.0);
}

// Separates two kinds of bad input: an unknown keyword fails the construction, while a number out
// of range still yields an object, one whose natives find no strip.
bool JS_Strip::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::Constructor", 2))
        return false;
    const int32_t type = GetStripTypeByName(ioCall.GetText(0));
    if (type == eStripType_None)
        return false;
    // Number 1 becomes index 0. Number 0 becomes -1, which the lower bound below rejects.
    const int32_t index = ioCall.GetInt(1) - 1;
    DM_StripType strip;
    // A number beyond the type's strips names no strip: the object stands for None.
    if (index >= 0 && index < DM_StripType::cStripCounts[type])
        strip = DM_StripType(static_cast<EStripType>(type), index);
    else
        Cmn_Assert::FailedVerify(
            "mStripType.SetFrom12Bits( DM_StripType( type, index ).GetAs12Bits() )", __FILE__,
            __LINE__);
    return ioCall.SetPrivate(new JS_Strip(strip));
}

// Tries the on/off words first and the continuous words second, so a word found in both tables
// would be treated as on/off. The table that matches also decides whether the second argument is
// read as a boolean or an integer. An unknown word is traced and still returns true, so it doesn't
// count as a failed call.
bool JS_Strip::SetControlValue(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetControlValue", 2))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    const DM_StripType stripType = target.mStrip->GetStripType();
    DM_Strip* strip = StripOf(target);
    if (const int32_t control = GetBoolControlID(name); control >= 0)
    {
        const bool value = ioCall.GetBool(1);
        // A solo goes through the solo request, so that the console's solo rules act as for a
        // solo key.
        if (strip != nullptr && control == eBoolControlType_Solo)
            strip->mSoloRequest.RequestSetValue(DM_SoloRequest{static_cast<uint16_t>(value)});
        else if (strip != nullptr)
            if (DM_Property<bool>* property =
                    DM_GetStripBoolControl(target.mConsole->mStrips, stripType, control))
                property->RequestSetValue(value);
        return true;
    }
    // A known word returns true even when the strip is absent or has no such control; the value is
    // then dropped without a trace.
    if (const int32_t control = GetIntControlID(name); control >= 0)
    {
        if (strip != nullptr)
            if (DM_Control* property =
                    DM_GetStripIntControl(target.mConsole->mStrips, stripType, control))
                property->RequestSetValue(ioCall.GetInt(1));
        return true;
    }
    JS_Trace("JS_Strip::SetControlValue: The parameter \"%s\" isn't valid.\n", name.c_str());
    return true;
}

// Resolves the word in the same order as SetControlValue, so reading and writing reach the same
// control. The result's script type follows the table: boolean for an on/off word, number for a
// continuous one. An unknown word sets no result.
bool JS_Strip::GetControlValue(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::GetControlValue", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    const DM_StripType stripType = target.mStrip->GetStripType();
    // Tested before the control lookups because they dereference the console, which may be null
    // when no strip was found.
    const bool hasStrip = StripOf(target) != nullptr;
    if (const int32_t control = GetBoolControlID(name); control >= 0)
    {
        const DM_Property<bool>* property =
            hasStrip ? DM_GetStripBoolControl(target.mConsole->mStrips, stripType, control)
                     : nullptr;
        // An absent strip or control reads as false, just like a control that is off; the
        // continuous branch likewise answers 0.
        ioCall.SetBool(property != nullptr && property->GetValue());
        return true;
    }
    if (const int32_t control = GetIntControlID(name); control >= 0)
    {
        const DM_Control* property =
            hasStrip ? DM_GetStripIntControl(target.mConsole->mStrips, stripType, control)
                     : nullptr;
        ioCall.SetInt(property != nullptr ? property->GetValue() : 0);
        return true;
    }
    JS_Trace("JS_Strip::GetControlValue: The parameter \"%s\" isn't valid.\n", name.c_str());
    return true;
}

bool JS_Strip::SetName(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetName", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // The first 16 bytes; a name that fills them keeps no terminator.
    if (DM_Strip* strip = StripOf(target))
        strip->mName.RequestSetValue(DM_Name<16>(ioCall.GetText(0).c_str()));
    return true;
}

bool JS_Strip::GetName(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_Strip* strip = StripOf(target);
    // Answers the strip's display name, or an empty text when there is no strip.
    ioCall.SetText(strip != nullptr ? strip->GetDisplayName() : Cmn_String());
    return true;
}

bool JS_Strip::SetVCAAssignment(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetVCAAssignment", 2))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const int32_t vca = ioCall.GetInt(0);
    DM_AudioStrip* strip = AudioStripOf(target);
    // VCA numbers run from 1 to cMaxNumberVCAStrips. Anything outside is ignored, which also keeps
    // the index vca - 1 valid for the set below.
    if (strip == nullptr || vca < 1 || vca > cMaxNumberVCAStrips)
        return true;
    // The membership is one property holding all VCAs, so it is copied, changed in one place and
    // requested as a whole; the other assignments are kept. VCA 1 is entry 0.
    auto membership = strip->mVCAMembership.GetValue();
    membership.Set(vca - 1, ioCall.GetBool(1));
    strip->mVCAMembership.RequestSetValue(membership);
    return true;
}

bool JS_Strip::SetOscillator(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetOscillator", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // A strip that isn't an audio master is left alone, and the call still succeeds.
    if (DM_AudioMasterStrip* strip = OutputStripOf(target))
        strip->mInjectOscillator.RequestSetValue(ioCall.GetBool(0));
    return true;
}

// Assigns graphic EQs according to how the strip carries its sides. A stereo strip takes two
// consecutive EQs itself, a linked pair shares two between its strips, and a single mono strip
// takes one. For EQ 3, a stereo strip gets (3, 4); in a linked pair the first side gets (3, 0) and
// the second (4, 0).
bool JS_Strip::SetGEQ(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetGEQ", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const auto* geq = ioCall.GetRecordAs<JS_GEQ::Record>(0, JS_GEQ::cClass);
    if (geq == nullptr)
    {
        JS_Trace("Strip::SetGEQ: The parameter is not a GEQ object.\n");
        return true;
    }
    DM_AudioMasterStrip* strip = OutputStripOf(target);
    if (strip == nullptr)
        return true;
    const int32_t number = geq->mNumber;
    DM_StripType partner;
    bool isFirstSide = true;
    const bool linked =
        target.mConsole->GetLinkedPartnerStrip(target.mStrip->GetStripType(), partner, isFirstSide);
    // Stays null when the strip isn't linked or the partner isn't found; the strip is then handled
    // on its own.
    DM_AudioMasterStrip* partnerStrip =
        linked ? target.mConsole->mStrips.GetAudioMasterStrip(partner) : nullptr;
    // A GEQ object numbered below 1 means no EQ: both sides are cleared, and the linked partner is
    // cleared too so that the pair stays alike.
    if (number < 1)
    {
        strip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(0, 0));
        if (partnerStrip != nullptr)
            partnerStrip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(0, 0));
        return true;
    }
    if (strip->mIsStereo.GetValue())
        strip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(number, number + 1));
    else if (partnerStrip != nullptr)
    {
        // The left side takes the first EQ of the two, the right side the second.
        const int32_t own = isFirstSide ? number : number + 1;
        // The numbers depend on position in the pair, not on which strip the script named. Called
        // with EQ 3 on the second side, own is 4 and other is 3, the same outcome as calling it on
        // the first side.
        const int32_t other = isFirstSide ? number + 1 : number;
        strip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(own, 0));
        partnerStrip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(other, 0));
    }
    else
        strip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(number, 0));
    return true;
}

// Reports just the left side's EQ: a stereo strip holding (3, 4) answers GEQ 3. A GEQ object is
// requested in every case, with number 0 when no output strip is found or no EQ is assigned.
bool JS_Strip::GetGEQ(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    int32_t number = 0;
    if (const DM_AudioMasterStrip* strip = OutputStripOf(target))
    {
        number = strip->m31BandEQsAssigned.GetValue().GetLeftSideEQNum();
        if (!(number >= 0 && number <= CME_HWEnvironment::cMaxNumberGEQs))
        {
            Cmn_Assert::FailedVerify(
                "leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs", __FILE__,
                __LINE__);
            // After the failed check is reported, an out-of-range number is replaced by 0 so that
            // it never reaches the GEQ constructor.
            number = 0;
        }
    }
    return ioCall.Construct(JS_GEQ::cClass, {number}, "Strip::GetGEQ", "GEQ");
}

bool JS_Strip::GetControlRecallSafe(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::GetControlRecallSafe", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // The console test must come first, as the right-hand side dereferences it. Without a console
    // the answer is false.
    ioCall.SetBool(target.mConsole != nullptr &&
                   JS_StripControls::IsRecallSafe(*target.mConsole, target.mStrip->GetStripType(),
                                                  ioCall.GetText(0)));
    return true;
}

bool JS_Strip::GetMeterValue(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::GetMeterValue", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_AudioStrip* strip = AudioStripOf(target);
    if (strip == nullptr)
    {
        // The lowest level lies far below the scale and is clamped, so a strip without a meter
        // reads -70 dB.
        ioCall.SetNumber(MeterLevelToDB(INT32_MIN));
        return true;
    }
    // A true argument asks for the second side, which is used only on a stereo strip; a mono strip
    // answers with side 0 whatever was asked.
    const int32_t side = ioCall.GetBool(0) && strip->mIsStereo.GetValue() ? 1 : 0;
    ioCall.SetNumber(MeterLevelToDB(target.mConsole->InImage(strip->mSignalMeters[side]).mLevel));
    return true;
}

bool JS_Strip::GetControlInfo(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::GetControlInfo", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // The defaults describe an unusable control with a zero range, and they are what the script
    // receives when there is no console.
    JS_StripControlInfo info;
    if (target.mConsole != nullptr)
        info = JS_StripControls::Describe(*target.mConsole, target.mStrip->GetStripType(),
                                          ioCall.GetText(0));
    // The values are passed by position, so their order must match what the ControlInfo
    // constructor expects.
    return ioCall.Construct(
        JS_ControlInfo::cClass,
        {info.mUsable, info.mMin, info.mMax, info.mIncrement, info.mLinked, info.mIsLeft},
        "Strip::GetControlInfo", "ControlInfo");
}

bool JS_Strip::GetSideCount(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_Strip* strip = StripOf(target);
    // 0 stands for no strip, 1 for mono and 2 for stereo.
    ioCall.SetInt(strip == nullptr ? 0 : strip->mIsStereo.GetValue() ? 2 : 1);
    return true;
}

bool JS_Strip::GetType(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // The index needs no range test because Constructor stores either None or a type from 1 to 8.
    // Apart from "None", the texts are accepted by Constructor again, since "FX Return" normalises
    // to "fxreturn".
    ioCall.SetText(cStripTypeTexts[target.mStrip->GetStripType().GetType()]);
    return true;
}

bool JS_Strip::GetNumber(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    // Turns the stored index back into the number counted from 1 that scripts use.
    ioCall.SetInt(target.mStrip->GetStripType().GetIndex() + 1);
    return true;
}

bool JS_Strip::GetPositionInInputLayout(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::GetPositionInInputLayout", 0))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_StripType strip = target.mStrip->GetStripType();
    // 0 is the answer for any strip that isn't a channel and when there is no console. Channel
    // positions count from 1, so layout index 0 is reported as 1.
    int32_t position = 0;
    if (target.mConsole != nullptr && strip.GetType() == eStripType_Input_MicLine)
        position = target.mConsole->FindInputStripLayoutIndex(strip) + 1;
    ioCall.SetInt(position);
    return true;
}

bool JS_Strip::IsBankSafed(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::IsBankSafed", 0))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_StripType strip = target.mStrip->GetStripType();
    // Bank safing applies to input strips, so other types answer false without asking the console.
    ioCall.SetBool(target.mConsole != nullptr && strip.IsAnInput() &&
                   target.mConsole->IsStripBankSafe(strip));
    return true;
}

// Each physical fader has one entry that records which bank is held on it. The strip's fader slot
// and its bank value are worked out first, then the entry is changed by request. Strips that
// aren't inputs, and a missing console, are passed over with success.
bool JS_Strip::SetBankSafe(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::SetBankSafe", 1))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_StripType strip = target.mStrip->GetStripType();
    if (target.mConsole == nullptr || !strip.IsAnInput())
        return true;
    int32_t layoutPosition = -1;
    // This call also fills in layoutPosition, so it has to precede BankValueOf. The slot indexes
    // mBankSafeTypes, hence the range test that follows.
    const int32_t slot = target.mConsole->GetBankSafeIndex(strip, layoutPosition);
    if (slot < 0 || slot >= cMaxNumberPhysicalFaders)
        return true;
    const bool safed = ioCall.GetBool(0);
    const int32_t bank = BankValueOf(*target.mConsole, strip, layoutPosition);
    // Take a strip whose bank is 2. Safing it requests 2 whatever the entry held, replacing
    // another bank's hold. Releasing it requests 0 if the entry is 2, but leaves an entry of 1
    // untouched, since that hold belongs to a strip of another bank.
    DM_Property<EBankSafeType>& entry = target.mConsole->mBankSafeTypes[slot];
    // Releasing frees the fader only while it holds this strip's bank.
    if (entry.GetValue() == bank)
        entry.RequestSetValue(static_cast<EBankSafeType>(safed ? bank : 0));
    else if (safed)
        entry.RequestSetValue(static_cast<EBankSafeType>(bank));
    return true;
}

bool JS_Strip::ToggleBankSafe(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Strip::ToggleBankSafe", 0))
        return false;
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    const DM_StripType strip = target.mStrip->GetStripType();
    if (!strip.IsAnInput())
        return true;
    if (DM_IF_StripOperations* operations = gJS_ScriptEngine.GetStripOperations())
        operations->SetStripBankSafe(strip, true);
    else
        JS_Trace("Strip::ToggleBankSafe: the console's strip operations are not available.\n");
    return true;
}

bool JS_Strip::Reset(JS_Call& ioCall)
{
    const Target target = TargetOf(ioCall);
    if (target.mStrip == nullptr)
        return false;
    DM_Strip* strip = StripOf(target);
    // This return also covers a missing console, which the bulk change below dereferences.
    if (strip == nullptr)
        return true;
    // Held for the duration, so that clients take the many changes as one.
    const DM_ScopedBoolRequest bulkChange(DM_BulkChange(*target.mConsole), true);
    strip->Reset(false);
    return true;
}

// Lists the continuous words first and the on/off words after them. The lists don't depend on a
// strip, so the three name natives work without looking at the object.
bool JS_Strip::GetControlNameArray(JS_Call& ioCall)
{
    SetJoinedArray(ioCall, GetIntControlNames(), GetBoolControlNames());
    return true;
}

bool JS_Strip::GetBoolControlNameArray(JS_Call& ioCall)
{
    ioCall.SetTextArray(GetBoolControlNames());
    return true;
}

bool JS_Strip::GetIntControlNameArray(JS_Call& ioCall)
{
    ioCall.SetTextArray(GetIntControlNames());
    return true;
}
