/*
 * Gives scripts an object that describes one event action: a type word plus the arguments that
 * type needs. The constructor turns the word into a type and the type into a form, checks the
 * form's argument count, and lets BuildAction fill the record's action info. The getters go the
 * other way, turning stored numbers back into words through the same keyword tables. Pulse and
 * delay lengths sit beside the action info in the record and have their own setters. A new type
 * needs a word in the action table and a form; a new form also needs a count and a branch in
 * BuildAction.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_EventAction.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"

#include <string>

namespace
{
// Two script names, GetFunctionSwitchBehavior and GetUserButtonBehavior, share one function
// because both read the same stored light behavior. A wrong argument count is therefore reported
// under the first name for both.
constexpr JS_FunctionDef cEventActionFunctions[] = {
    {"GetType", &JS_EventAction::GetType, 0},
    {"GetDescriptor", &JS_EventAction::GetDescriptor, 0},
    {"GetBehavior", &JS_EventAction::GetBehavior, 0},
    {"GetStrip", &JS_EventAction::GetStrip, 0},
    {"GetMuteGroupNumber", &JS_EventAction::GetMuteGroupNumber, 0},
    {"GetDeviceNumber", &JS_EventAction::GetDeviceNumber, 0},
    {"GetDeviceID", &JS_EventAction::GetDeviceID, 0},
    {"GetLinkType", &JS_EventAction::GetLinkType, 0},
    {"GetSnapshotNumber", &JS_EventAction::GetSnapshotNumber, 0},
    {"GetFunctionSwitchBehavior", &JS_EventAction::GetFunctionSwitchBehavior, 0},
    {"GetUserButtonBehavior", &JS_EventAction::GetFunctionSwitchBehavior, 0},
    {"GetPulseLength", &JS_EventAction::GetPulseLength, 0},
    {"SetPulseLength", &JS_EventAction::SetPulseLength, 0},
    {"GetDelayLength", &JS_EventAction::GetDelayLength, 0},
    {"SetDelayLength", &JS_EventAction::SetDelayLength, 0},
    {"IsEqual", &JS_EventAction::IsEqual, 0},
};

// These tables start empty and are filled by InitTypeMaps on first use. Each converter below calls
// it before its lookup, so no caller has to prepare them.
JS_KeywordTable sActionTypeMap;
JS_KeywordTable sDescriptorTypeMap;
JS_KeywordTable sBehaviorTypeMap;
JS_KeywordTable sLinkTypeMap;
JS_KeywordTable sSwitchBehaviorTypeMap;

// Common start of the getters: accepts no arguments and gives the record of the object the call
// was made on. Null means the getter must return false without setting a result. The setters and
// IsEqual take an argument, so they do these checks themselves.
const JS_EventActionRecord* ActionCall(JS_Call& ioCall, const char* inFunction)
{
    if (!ioCall.CheckCount(inFunction, 0))
        return nullptr;
    return ioCall.GetThis<JS_EventActionRecord>();
}

// The keyword arguments from inFirst on: the descriptor, then the behavior.
struct SwitchModes
{
    int32_t mDescriptor;
    int32_t mBehavior;
};
SwitchModes ModesAt(const JS_Call& inCall, int32_t inFirst)
{
    // The descriptor is converted in its own statement, ahead of the behavior, so any trace of a
    // bad word comes out in the order the script wrote them.
    const int32_t descriptor = JS_EventAction::GetDescriptorTypeFromStr(inCall.GetText(inFirst));
    return {descriptor, JS_EventAction::GetBehaviorTypeFromStr(inCall.GetText(inFirst + 1))};
}

// The word the type's form builds from the call's arguments, converted in argument order; false
// for a refused strip.
bool BuildAction(const JS_Call& inCall, EEventActionType inType, DM_EventActionInfo& outAction)
{
    // Argument 0 is the type word, so a form's own arguments start at 1. No branch checks the
    // count; the constructor must have matched it against GetFormCount first.
    switch (JS_EventAction::GetForm(inType))
    {
    case JS_EventAction::eActionForm_TypeOnly:
        outAction.InitAsType(inType);
        return true;
    case JS_EventAction::eActionForm_Switch:
    {
        // The values go into locals first because C++ leaves the order in which a call's arguments
        // are evaluated open. The other branches with several conversions do the same.
        const SwitchModes modes = ModesAt(inCall, 1);
        outAction.InitAsSwitchAction(inType, modes.mDescriptor, modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_Latched:
        // These types take no behavior word: the reset mode is fixed to latch, which is why the
        // form counts two arguments and not three.
        outAction.InitAsSwitchAction(inType,
                                     JS_EventAction::GetDescriptorTypeFromStr(inCall.GetText(1)),
                                     eEventResetMode_Latch);
        return true;
    case JS_EventAction::eActionForm_MuteGroup:
    {
        const int32_t number = inCall.GetInt(1);
        const SwitchModes modes = ModesAt(inCall, 2);
        // Scripts count from 1 and the action info from 0, so group 3 is stored as 2. ActionNumber
        // adds the 1 back when reading.
        outAction.InitAsMuteGroup(inType, number - 1, modes.mDescriptor, modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_GPO:
    {
        const int32_t number = inCall.GetInt(1);
        const int32_t deviceID = inCall.GetInt(2);
        const SwitchModes modes = ModesAt(inCall, 3);
        // Only the number is shifted to start at 0; the device ID goes in as given. For example,
        // "gpo", 3, 7, "on", "pulse" stores index 2, device ID 7, descriptor 1 and behavior 1.
        outAction.InitAsGPO(inType, number - 1, deviceID, modes.mDescriptor, modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_RecallSnapshot:
        outAction.InitAsRecallSnapshot(inType, inCall.GetInt(1) - 1);
        return true;
    case JS_EventAction::eActionForm_Link:
    {
        const int32_t link = JS_EventAction::GetLinkTypeFromStr(inCall.GetText(1));
        const SwitchModes modes = ModesAt(inCall, 2);
        outAction.InitAsLinkMainAndSidecars(inType, link, modes.mDescriptor, modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_MuteChannel:
    {
        // The strip must be a Strip object, not a number or a name. Without its record the build
        // fails before the action info is touched.
        const JS_Strip* strip = inCall.GetRecordAs<JS_Strip>(1, JS_Strip::cClass);
        if (strip == nullptr)
            return false;
        const SwitchModes modes = ModesAt(inCall, 2);
        // Only the strip's type value is taken over, so the action keeps no pointer to the
        // script's Strip object.
        outAction.InitAsMuteChannel(inType, strip->GetStripType(), modes.mDescriptor,
                                    modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_FunctionSwitch:
    {
        const int32_t number = inCall.GetInt(1);
        // The light word comes before the descriptor and behavior, so those two start at argument
        // 3 here and at 2 for a user button, which has no number.
        const int32_t light = JS_EventAction::GetSwitchBehaviorTypeFromStr(inCall.GetText(2));
        const SwitchModes modes = ModesAt(inCall, 3);
        outAction.InitAsFunctionSwitch(inType, number - 1, light, modes.mDescriptor,
                                       modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_UserButton:
    {
        const int32_t light = JS_EventAction::GetSwitchBehaviorTypeFromStr(inCall.GetText(1));
        const SwitchModes modes = ModesAt(inCall, 2);
        outAction.InitAsUserButton(inType, light, modes.mDescriptor, modes.mBehavior);
        return true;
    }
    case JS_EventAction::eActionForm_Refused:
        break;
    }
    return false;
}
} // namespace

const JS_ClassDef JS_EventAction::cClass = {
    "EventAction", &JS_EventAction::Constructor, cEventActionFunctions, {}};
namespace
{
// Registers the class while the program's statics are being initialized. It must stay below
// cClass, since statics in one file are initialized in the order they are written.
const JS_ClassRegistrar sEventActionRegistration(JS_EventAction::cClass);
} // namespace

// Chooses which arguments a type takes. The result drives both the count check and the branch in
// BuildAction, so the two cannot disagree about a type's form.
JS_EventAction::EActionForm JS_EventAction::GetForm(int32_t inType)
{
    switch (inType)
    {
    case eEventActionType_Talkback:
    case eEventActionType_MuteAllStageOutputs:
    case eEventActionType_TopRowFlipToFaders:
    case eEventActionType_BottomRowFlipToFaders:
    case eEventActionType_PreviewMode:
    case eEventActionType_VariableGroupsMode:
        return eActionForm_Switch;
    case eEventActionType_AbsoluteEditMode:
    case eEventActionType_RelativeEditMode:
    case eEventActionType_PropagateMode:
        return eActionForm_Latched;
    case eEventActionType_MuteGroup:
        return eActionForm_MuteGroup;
    case eEventActionType_GPO:
        return eActionForm_GPO;
    case eEventActionType_RecallSnapshot:
        return eActionForm_RecallSnapshot;
    case eEventActionType_LinkMainAndSidecars:
        return eActionForm_Link;
    case eEventActionType_MuteChannel:
        return eActionForm_MuteChannel;
    case eEventActionType_FunctionSwitch:
        return eActionForm_FunctionSwitch;
    case eEventActionType_UserButton:
        return eActionForm_UserButton;
    case eEventActionType_None:
    // These types are refused by name because the default below would otherwise accept any of them
    // lying within its range as a type without arguments.
    case eEventActionType_InputSafeSwitchMode:
    case eEventActionType_TapTempo:
    case eEventActionType_CueOnMainsFader:
        return eActionForm_Refused;
    default:
        // Types without a case of their own need only the type word. The bounds exclude both ends
        // and keep out numbers beyond the known types.
        return inType > eEventActionType_None && inType < eEventActionType_UserButton
                   ? eActionForm_TypeOnly
                   : eActionForm_Refused;
    }
}

int32_t JS_EventAction::GetFormCount(EActionForm inForm)
{
    // Indexed by the form's enum value, so the order must follow EActionForm. Each count includes
    // the type word: the GPO form has 5, for type, number, device ID, descriptor and behavior.
    // Refused has 0, which no call with a type word can match.
    constexpr int32_t cCounts[] = {0, 1, 3, 2, 4, 5, 2, 4, 4, 5, 4};
    return cCounts[inForm];
}

void JS_EventAction::InitTypeMaps()
{
    // The constructor casts these numbers straight to EEventActionType, so they must agree with
    // that enum. The numbers 28 to 30 have no word here. Keys are written in lower case, and new
    // ones should be too.
    if (sActionTypeMap.empty())
        sActionTypeMap = {{"none", 1},
                          {"recallnextsnapshot", 2},
                          {"recallprevioussnapshot", 3},
                          {"targetnextstrip", 4},
                          {"targetpreviousstrip", 5},
                          {"clearsolos", 6},
                          {"flashconsolelights", 7},
                          {"talkbackbutton", 8},
                          {"muteallstageoutputs", 9},
                          {"mutegroup", 10},
                          {"toprowfliptofaders", 11},
                          {"bottomrowfliptofaders", 12},
                          {"recallselectedsnapshot", 13},
                          {"gpo", 14},
                          {"cancel", 15},
                          {"recallsnapshot", 16},
                          {"storetoselectedsnapshot", 17},
                          {"absoluteeditmode", 18},
                          {"relativeeditmode", 19},
                          {"previewmode", 20},
                          {"copyselectedchannel", 21},
                          {"pastetoselectedchannel", 22},
                          {"linkmainandsidecars", 23},
                          {"mutechannel", 24},
                          {"variablegroupsmode", 25},
                          {"propagatemode", 26},
                          {"functionswitch", 27},
                          {"userbtn", 31}};
    if (sDescriptorTypeMap.empty())
        sDescriptorTypeMap = {{"none", 0}, {"on", 1}, {"off", 2}, {"toggle", 3}};
    if (sBehaviorTypeMap.empty())
        sBehaviorTypeMap = {{"none", 0}, {"pulse", 1}, {"latch", 2}, {"whileactive", 3}};
    if (sLinkTypeMap.empty())
        sLinkTypeMap = {{"faders", 0}, {"encoders", 1}, {"both", 2}};
    if (sSwitchBehaviorTypeMap.empty())
        sSwitchBehaviorTypeMap = {{"none", 0}, {"flash", 1}, {"light", 2}};
}

int32_t JS_EventAction::GetActionTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    // An unknown word becomes the None type, which GetForm refuses, so a misspelled type makes the
    // constructor fail.
    return JS_LookupKeyword(sActionTypeMap, inName, eEventActionType_None,
                            "JS_EventAction::GetActionTypeFromStr");
}

int32_t JS_EventAction::GetDescriptorTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    // An unknown word falls back to 0, the same value as "none", so a misspelled descriptor does
    // not stop the action from being built.
    return JS_LookupKeyword(sDescriptorTypeMap, inName, 0,
                            "JS_EventAction::GetDescriptorTypeFromStr");
}

int32_t JS_EventAction::GetBehaviorTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sBehaviorTypeMap, inName, 0, "JS_EventAction::GetBehaviorTypeFromStr");
}

int32_t JS_EventAction::GetLinkTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    // The fallback is -1 because 0 already means "faders"; an unknown word would otherwise be
    // taken for a real link type.
    return JS_LookupKeyword(sLinkTypeMap, inName, -1, "JS_EventAction::GetLinkTypeFromStr");
}

int32_t JS_EventAction::GetSwitchBehaviorTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sSwitchBehaviorTypeMap, inName, 0,
                            "JS_EventAction::GetSwitchBehaviorTypeFromStr");
}

Cmn_String JS_EventAction::GetStrFromActionType(int32_t inType)
{
    InitTypeMaps();
    return JS_KeywordName(sActionTypeMap, inType);
}

Cmn_String JS_EventAction::GetStrFromDescriptorType(int32_t inDescriptor)
{
    InitTypeMaps();
    return JS_KeywordName(sDescriptorTypeMap, inDescriptor);
}

Cmn_String JS_EventAction::GetStrFromBehaviorType(int32_t inBehavior)
{
    InitTypeMaps();
    return JS_KeywordName(sBehaviorTypeMap, inBehavior);
}

Cmn_String JS_EventAction::GetStrFromLinkType(int32_t inLink)
{
    InitTypeMaps();
    return JS_KeywordName(sLinkTypeMap, inLink);
}

Cmn_String JS_EventAction::GetStrFromSwitchBehaviorType(int32_t inSwitchBehavior)
{
    InitTypeMaps();
    return JS_KeywordName(sSwitchBehaviorTypeMap, inSwitchBehavior);
}

// Gives the record behind an EventAction passed as an argument, as opposed to GetThis, which gives
// that of the object being called. Callers must check for null.
const JS_EventActionRecord* JS_EventAction::ActionOf(const JS_Call& inCall, int32_t inIndex)
{
    return inCall.GetRecordAs<JS_EventActionRecord>(inIndex, cClass);
}

bool JS_EventAction::Constructor(JS_Call& ioCall)
{
    InitTypeMaps();
    auto* record = new JS_EventActionRecord;
    // With no arguments the object is still created and keeps the record's default action.
    if (ioCall.GetCount() > 0)
    {
        const int32_t type = GetActionTypeFromStr(ioCall.GetText(0));
        const EActionForm form = GetForm(type);
        const int32_t count = GetFormCount(form);
        // The order of these tests matters: BuildAction runs only once the form is accepted and
        // the count is exact, so it reads no argument that was not passed.
        if (form == eActionForm_Refused || ioCall.GetCount() != count ||
            !BuildAction(ioCall, EEventActionType(type), record->mActionInfo))
        {
            // The record has not been handed to the object yet, so it must be deleted here or it
            // would leak.
            delete record;
            // Only a wrong count for an accepted type is reported, with the expected number:
            // "recallsnapshot" with three arguments reports 2. A refused type or strip just
            // returns false. The temporary string lives until WrongCount returns, so its pointer
            // stays valid for the call.
            if (form != eActionForm_Refused && ioCall.GetCount() != count)
                return ioCall.WrongCount("EventAction::Constructor", std::to_string(count).c_str());
            return false;
        }
    }
    return ioCall.SetPrivate(record);
}

bool JS_EventAction::GetType(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetType");
    if (record == nullptr)
        return false;
    ioCall.SetText(GetStrFromActionType(record->mActionInfo.GetActionType()));
    return true;
}

bool JS_EventAction::GetDescriptor(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetDescriptor");
    if (record == nullptr)
        return false;
    // What scripts call the descriptor is the action info's switch mode, and what they call the
    // behavior is its reset mode.
    ioCall.SetText(GetStrFromDescriptorType(record->mActionInfo.GetSwitchMode()));
    return true;
}

bool JS_EventAction::GetBehavior(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetBehavior");
    if (record == nullptr)
        return false;
    ioCall.SetText(GetStrFromBehaviorType(record->mActionInfo.GetResetMode()));
    return true;
}

bool JS_EventAction::GetStrip(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetStrip");
    if (record == nullptr)
        return false;
    // Builds a Strip object for the script from the stored strip type; the object originally
    // passed to the constructor is not kept.
    return JS_Strip::ConstructFor(ioCall, record->mActionInfo.GetStripType(),
                                  "EventAction::GetStrip");
}

namespace
{
// Shared by the mute group, device and snapshot getters, which differ only in the name used for
// reporting. It does not check the action's type, so all three give the same number for the same
// object. A stored index of 2 reads as 3.
bool ActionNumber(JS_Call& ioCall, const char* inFunction)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, inFunction);
    if (record == nullptr)
        return false;
    ioCall.SetInt(record->mActionInfo.GetIndex() + 1);
    return true;
}
} // namespace

bool JS_EventAction::GetMuteGroupNumber(JS_Call& ioCall)
{
    return ActionNumber(ioCall, "EventAction::GetMuteGroupNumber");
}

bool JS_EventAction::GetDeviceNumber(JS_Call& ioCall)
{
    return ActionNumber(ioCall, "EventAction::GetDeviceNumber");
}

bool JS_EventAction::GetSnapshotNumber(JS_Call& ioCall)
{
    return ActionNumber(ioCall, "EventAction::GetSnapshotNumber");
}

bool JS_EventAction::GetDeviceID(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetDeviceID");
    if (record == nullptr)
        return false;
    // Returned without adding 1, because the constructor stored the ID unshifted.
    ioCall.SetInt(record->mActionInfo.GetDeviceID());
    return true;
}

bool JS_EventAction::GetLinkType(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetLinkType");
    if (record == nullptr)
        return false;
    ioCall.SetText(GetStrFromLinkType(record->mActionInfo.GetLinkType()));
    return true;
}

bool JS_EventAction::GetFunctionSwitchBehavior(JS_Call& ioCall)
{
    const JS_EventActionRecord* record =
        ActionCall(ioCall, "EventAction::GetFunctionSwitchBehavior");
    if (record == nullptr)
        return false;
    ioCall.SetText(GetStrFromSwitchBehaviorType(record->mActionInfo.GetSwitchLEDBehavior()));
    return true;
}

bool JS_EventAction::GetPulseLength(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetPulseLength");
    if (record == nullptr)
        return false;
    // The pulse and delay lengths are fields of the record, not of the action info. The
    // constructor's arguments do not set them, so they hold the record's defaults until a setter
    // is called.
    ioCall.SetInt(record->mPulseLength);
    return true;
}

bool JS_EventAction::GetDelayLength(JS_Call& ioCall)
{
    const JS_EventActionRecord* record = ActionCall(ioCall, "EventAction::GetDelayLength");
    if (record == nullptr)
        return false;
    ioCall.SetInt(record->mDelayLength);
    return true;
}

bool JS_EventAction::SetPulseLength(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EventAction::SetPulseLength", 1))
        return false;
    auto* record = ioCall.GetThis<JS_EventActionRecord>();
    if (record == nullptr)
        return false;
    // Stored as given, with no range check, and changed in this object's record alone.
    record->mPulseLength = ioCall.GetInt(0);
    return true;
}

bool JS_EventAction::SetDelayLength(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EventAction::SetDelayLength", 1))
        return false;
    auto* record = ioCall.GetThis<JS_EventActionRecord>();
    if (record == nullptr)
        return false;
    record->mDelayLength = ioCall.GetInt(0);
    return true;
}

// Compares the action info, then the delay, then the pulse length. Two objects built from the same
// arguments are therefore unequal if one was later given another delay.
bool JS_EventAction::IsEqual(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EventAction::IsEqual", 1))
        return false;
    const auto* record = ioCall.GetThis<JS_EventActionRecord>();
    const JS_EventActionRecord* other = ActionOf(ioCall, 0);
    // An argument that is not an EventAction makes the call fail; it does not answer false.
    if (record == nullptr || other == nullptr)
        return false;
    // Null means equal. The chain stops at the first mismatch, so one reason at most is traced
    // even when several parts differ.
    const char* difference = nullptr;
    if (!(record->mActionInfo == other->mActionInfo))
        difference = "Actions are not equal";
    else if (record->mDelayLength != other->mDelayLength)
        difference = "Action delays are not equal";
    else if (record->mPulseLength != other->mPulseLength)
        difference = "Action pulses are not equal";
    if (difference != nullptr)
        JS_Trace("%s", difference);
    // The answer goes into the call's result; the true returned below only says that the
    // comparison was carried out.
    ioCall.SetBool(difference == nullptr);
    return true;
}
