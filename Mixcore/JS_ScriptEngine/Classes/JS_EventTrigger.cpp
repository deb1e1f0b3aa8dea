/*
 * Turns script arguments into an event trigger word and reads its parts back. The constructor maps
 * the type keyword to a number, GetForm maps the number to a parameter form, GetFormCount gives
 * that form's argument count, and BuildTrigger fills the record by the matching builder. After
 * that the methods here only read the record. The keyword tables serve both directions, words to
 * numbers when building and numbers to words when reading, and each conversion makes sure that
 * they are filled first.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_EventTrigger.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"

#include <string>

namespace
{
constexpr JS_FunctionDef cEventTriggerFunctions[] = {
    {"GetType", &JS_EventTrigger::GetType, 0},
    {"GetDescriptor", &JS_EventTrigger::GetDescriptor, 0},
    {"GetStrip", &JS_EventTrigger::GetStrip, 0},
    {"GetGainLevel", &JS_EventTrigger::GetGainLevel, 0},
    {"IsFaderType", &JS_EventTrigger::IsFaderType, 0},
    {"IsChannelType", &JS_EventTrigger::IsChannelType, 0},
    {"GetDeviceNumber", &JS_EventTrigger::GetDeviceNumber, 0},
    {"GetDeviceID", &JS_EventTrigger::GetDeviceID, 0},
    {"GetSoloType", &JS_EventTrigger::GetSoloType, 0},
    {"GetSnapshotNumber", &JS_EventTrigger::GetSnapshotNumber, 0},
    {"IsEqual", &JS_EventTrigger::IsEqual, 0},
};

// Empty until InitTypeMaps fills them, so reach them through the conversion functions, which call
// it first.
JS_KeywordTable sTriggerTypeMap;
JS_KeywordTable sTriggerDescriptorTypeMap;
JS_KeywordTable sSoloTypeMap;

// The record of a call on an EventTrigger object with no arguments; none (the call fails) after a
// wrong count or on another object.
const JS_EventTriggerRecord* TriggerCall(JS_Call& ioCall, const char* inFunction)
{
    if (!ioCall.CheckCount(inFunction, 0))
        return nullptr;
    return ioCall.GetThis<JS_EventTriggerRecord>();
}

// The word the type's form builds from the call's arguments, converted in argument order; false
// for a refused strip.
bool BuildTrigger(const JS_Call& inCall, EEventTriggerType inType, DM_EventTriggerInfo& outTrigger)
{
    // An unknown descriptor word does not stop the build: the lookup gives 0, the same value as
    // "none".
    const auto descriptorAt = [&](int32_t inIndex)
    {
        return JS_EventTrigger::GetDescriptorTypeFromStr(inCall.GetText(inIndex));
    };
    switch (JS_EventTrigger::GetForm(inType))
    {
    case JS_EventTrigger::eTriggerForm_TypeOnly:
        outTrigger.InitAsStartUpOrPluginsReady(inType);
        return true;
    case JS_EventTrigger::eTriggerForm_Fader:
    case JS_EventTrigger::eTriggerForm_MuteChannel:
    {
        // A null record means that the argument is not a usable Strip object. The builder has not
        // run yet, so outTrigger is left untouched and the constructor drops the record.
        const JS_Strip* strip = inCall.GetRecordAs<JS_Strip>(1, JS_Strip::cClass);
        if (strip == nullptr)
            return false;
        // Both forms start with a strip and differ in the third argument: a descriptor word for
        // the mute, a whole-number level for the faders, converted to the tenths the trigger
        // holds.
        if (inType == eEventTriggerType_MuteChannel)
            outTrigger.InitAsMuteChannel(inType, strip->GetStripType(), descriptorAt(2));
        else
            outTrigger.InitAsFader(inType, strip->GetStripType(),
                                   JS_WholeToTenths(inCall.GetInt(2)));
        return true;
    }
    case JS_EventTrigger::eTriggerForm_Solo:
    {
        // Looked up in a statement of its own because C++ does not fix the order in which a call's
        // arguments are evaluated. This way an unknown solo word is traced before an unknown
        // descriptor.
        const int32_t soloType = JS_EventTrigger::GetSoloTypeFromStr(inCall.GetText(1));
        outTrigger.InitAsSoloAFL(inType, soloType, descriptorAt(2));
        return true;
    }
    case JS_EventTrigger::eTriggerForm_Switch:
        outTrigger.InitAsSwitch(inType, inCall.GetInt(1), descriptorAt(2));
        return true;
    case JS_EventTrigger::eTriggerForm_GPI:
        outTrigger.InitAsGPI(inType, inCall.GetInt(1), inCall.GetInt(2), descriptorAt(3));
        return true;
    case JS_EventTrigger::eTriggerForm_RecallSnapshot:
        outTrigger.InitAsRecallSnapshot(inType, inCall.GetInt(1));
        return true;
    case JS_EventTrigger::eTriggerForm_Descriptor:
        outTrigger.InitAsType(inType, descriptorAt(1));
        return true;
    // The constructor turns this form away before it calls here; the case keeps the switch
    // complete and ends in false.
    case JS_EventTrigger::eTriggerForm_Refused:
        break;
    }
    return false;
}
} // namespace

const JS_ClassDef JS_EventTrigger::cClass = {
    "EventTrigger", &JS_EventTrigger::Constructor, cEventTriggerFunctions, {}};
namespace
{
// Has to stay below cClass: statics of one file are initialised in the order of their definitions,
// and this one takes cClass as its argument.
const JS_ClassRegistrar sEventTriggerRegistration(JS_EventTrigger::cClass);
} // namespace

// The one place that decides which parameters a type takes. GetFormCount and BuildTrigger both
// work from its result, so a type moved to another form changes its count and its builder
// together.
JS_EventTrigger::ETriggerForm JS_EventTrigger::GetForm(int32_t inType)
{
    switch (inType)
    {
    case eEventTriggerType_StartUp:
    case eEventTriggerType_PluginsReady:
        return eTriggerForm_TypeOnly;
    case eEventTriggerType_FaderAbove:
    case eEventTriggerType_FaderBelow:
        return eTriggerForm_Fader;
    case eEventTriggerType_MuteChannel:
        return eTriggerForm_MuteChannel;
    case eEventTriggerType_SoloAFL:
        return eTriggerForm_Solo;
    case eEventTriggerType_FunctionBtn:
    case eEventTriggerType_Footswitch:
        return eTriggerForm_Switch;
    case eEventTriggerType_GPI:
        return eTriggerForm_GPI;
    case eEventTriggerType_RecallSnapshot:
        return eTriggerForm_RecallSnapshot;
    // Types without a case of their own take just a descriptor, such as "talkback" with "on". The
    // range test is open at the lower end, so the none type is refused along with the values
    // outside the types.
    default:
        return inType > eEventTriggerType_None && inType <= eEventTriggerType_Last
                   ? eTriggerForm_Descriptor
                   : eTriggerForm_Refused;
    }
}

int32_t JS_EventTrigger::GetFormCount(ETriggerForm inForm)
{
    // Indexed by the form's value, so the order must follow ETriggerForm, and a new form needs an
    // entry here. For example, the GPI form is 6 and entry 6 is 4: type, GPI number, device ID and
    // descriptor.
    constexpr int32_t cCounts[] = {0, 1, 3, 3, 3, 3, 4, 2, 2};
    return cCounts[inForm];
}

// Each table is filled only while it is empty, so repeated calls cost three tests. The conversions
// are public and static and may run before any EventTrigger is built, which is why they call this
// too.
void JS_EventTrigger::InitTypeMaps()
{
    if (sTriggerTypeMap.empty())
        sTriggerTypeMap = {{"none", 1},
                           {"faderabove", 2},
                           {"faderbelow", 3},
                           {"mutechannel", 4},
                           {"soloafl", 5},
                           {"functionbtn", 6},
                           {"gpi", 7},
                           {"footswitch", 8},
                           {"preview", 9},
                           {"editmode", 10},
                           {"propagatemode", 11},
                           {"talkback", 12},
                           {"fliptofaders", 13},
                           {"configmode", 14},
                           {"startup", 15},
                           {"soloinplace", 16},
                           {"recallsnapshot", 17},
                           {"pluginsready", 18},
                           {"variablegroupsmode", 19},
                           {"userbtn", 20}};
    // Here 0 has a name, so GetStrFromDescriptorType(0) gives "none".
    if (sTriggerDescriptorTypeMap.empty())
        sTriggerDescriptorTypeMap = {{"none", 0}, {"on", 1}, {"off", 2}};
    // Starts at 1, so the 0 that GetSoloTypeFromStr gives for an unknown word has no name and
    // converts back to an empty text.
    if (sSoloTypeMap.empty())
        sSoloTypeMap = {{"any", 1}, {"input", 2}, {"output", 3}, {"vca", 4}};
}

// An unknown word falls back to the none type, which GetForm refuses. A misspelt type therefore
// ends like "none", apart from the trace.
int32_t JS_EventTrigger::GetTriggerTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sTriggerTypeMap, inName, eEventTriggerType_None,
                            "JS_EventTrigger::GetTriggerTypeFromStr");
}

int32_t JS_EventTrigger::GetDescriptorTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sTriggerDescriptorTypeMap, inName, 0,
                            "JS_EventTrigger::GetDescriptorTypeFromStr");
}

int32_t JS_EventTrigger::GetSoloTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sSoloTypeMap, inName, 0, "JS_EventTrigger::GetSoloTypeFromStr");
}

Cmn_String JS_EventTrigger::GetStrFromTriggerType(int32_t inType)
{
    InitTypeMaps();
    return JS_KeywordName(sTriggerTypeMap, inType);
}

Cmn_String JS_EventTrigger::GetStrFromDescriptorType(int32_t inDescriptor)
{
    InitTypeMaps();
    return JS_KeywordName(sTriggerDescriptorTypeMap, inDescriptor);
}

Cmn_String JS_EventTrigger::GetStrFromSoloType(int32_t inSoloType)
{
    InitTypeMaps();
    return JS_KeywordName(sSoloTypeMap, inSoloType);
}

// The pointer leads into the record of the script's object, so copy the trigger if it must outlast
// the call.
const DM_EventTriggerInfo* JS_EventTrigger::TriggerOf(const JS_Call& inCall, int32_t inIndex)
{
    const auto* record = inCall.GetRecordAs<JS_EventTriggerRecord>(inIndex, cClass);
    return record != nullptr ? &record->mTriggerInfo : nullptr;
}

// With no arguments the record keeps its default trigger. Otherwise the type keyword alone decides
// how many arguments must follow.
bool JS_EventTrigger::Constructor(JS_Call& ioCall)
{
    InitTypeMaps();
    auto* record = new JS_EventTriggerRecord;
    if (ioCall.GetCount() > 0)
    {
        const int32_t type = GetTriggerTypeFromStr(ioCall.GetText(0));
        const ETriggerForm form = GetForm(type);
        const int32_t count = GetFormCount(form);
        // The order matters: a refused form stops first, then the count is compared, and only then
        // does BuildTrigger read the arguments by position, so it can rely on their being there.
        if (form == eTriggerForm_Refused || ioCall.GetCount() != count ||
            !BuildTrigger(ioCall, EEventTriggerType(type), record->mTriggerInfo))
        {
            // The record has not been handed to SetPrivate yet, so it is still owned here and must
            // be freed on this path.
            delete record;
            // Only a wrong count for a known form is reported. "gpi" with three arguments in all
            // gives a message with the expected 4, while "none" or a null strip ends in the plain
            // false below.
            if (form != eTriggerForm_Refused && ioCall.GetCount() != count)
                return ioCall.WrongCount("EventTrigger::Constructor",
                                         std::to_string(count).c_str());
            return false;
        }
    }
    return ioCall.SetPrivate(record);
}

bool JS_EventTrigger::GetType(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetType");
    if (record == nullptr)
        return false;
    // Goes back through the table that the constructor used, so the script can compare the answer
    // with the keywords it passes in.
    ioCall.SetText(GetStrFromTriggerType(record->mTriggerInfo.GetTriggerType()));
    return true;
}

bool JS_EventTrigger::GetDescriptor(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetDescriptor");
    if (record == nullptr)
        return false;
    // A snapshot trigger answers with the name of 0, "none". Reading its condition bits instead
    // would let the snapshot number pass for "on" or "off".
    const DM_EventTriggerInfo& trigger = record->mTriggerInfo;
    // A snapshot trigger's number fills the descriptor's bits: it has no descriptor.
    const int32_t descriptor =
        trigger.GetTriggerType() == eEventTriggerType_RecallSnapshot ? 0 : trigger.GetCondition();
    ioCall.SetText(GetStrFromDescriptorType(descriptor));
    return true;
}

bool JS_EventTrigger::GetStrip(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetStrip");
    if (record == nullptr)
        return false;
    // ConstructFor makes the Strip object for the stored strip type and sets the call's result, so
    // its return value is passed straight on.
    return JS_Strip::ConstructFor(ioCall, record->mTriggerInfo.GetStripType(),
                                  "EventTrigger::GetStrip");
}

bool JS_EventTrigger::GetGainLevel(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetGainLevel");
    if (record == nullptr)
        return false;
    // The trigger holds tenths and the script gets whole units, cut towards zero: -125 gives -12
    // and -5 gives 0. The trigger's type is not checked, so a script should ask IsFaderType first.
    ioCall.SetInt(record->mTriggerInfo.GetFaderLevel() / 10);
    return true;
}

bool JS_EventTrigger::IsFaderType(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::IsFaderType");
    if (record == nullptr)
        return false;
    ioCall.SetBool(record->mTriggerInfo.IsFaderType());
    return true;
}

bool JS_EventTrigger::IsChannelType(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::IsChannelType");
    if (record == nullptr)
        return false;
    ioCall.SetBool(record->mTriggerInfo.IsChannelType());
    return true;
}

bool JS_EventTrigger::GetDeviceNumber(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetDeviceNumber");
    if (record == nullptr)
        return false;
    // Read from the trigger word whatever its type is; the value has a meaning only for a type
    // that was built with a number.
    ioCall.SetInt(record->mTriggerInfo.GetIndex());
    return true;
}

bool JS_EventTrigger::GetDeviceID(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetDeviceID");
    if (record == nullptr)
        return false;
    ioCall.SetInt(record->mTriggerInfo.GetDeviceID());
    return true;
}

bool JS_EventTrigger::GetSoloType(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetSoloType");
    if (record == nullptr)
        return false;
    // A solo value that the table does not name gives an empty text, and the call still succeeds.
    ioCall.SetText(GetStrFromSoloType(record->mTriggerInfo.GetSoloType()));
    return true;
}

bool JS_EventTrigger::GetSnapshotNumber(JS_Call& ioCall)
{
    const JS_EventTriggerRecord* record = TriggerCall(ioCall, "EventTrigger::GetSnapshotNumber");
    if (record == nullptr)
        return false;
    ioCall.SetInt(record->mTriggerInfo.GetSnapshotNumber());
    return true;
}

// Two outcomes must be kept apart: a different trigger gives the script false, while an argument
// that is no EventTrigger fails the call.
bool JS_EventTrigger::IsEqual(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EventTrigger::IsEqual", 1))
        return false;
    const auto* record = ioCall.GetThis<JS_EventTriggerRecord>();
    const DM_EventTriggerInfo* other = TriggerOf(ioCall, 0);
    if (record == nullptr || other == nullptr)
        return false;
    // Compares the trigger values, not the objects, so two triggers built separately from the same
    // arguments can be equal.
    const bool equal = record->mTriggerInfo == *other;
    if (!equal)
        JS_Trace("Triggers are not equal");
    ioCall.SetBool(equal);
    return true;
}
