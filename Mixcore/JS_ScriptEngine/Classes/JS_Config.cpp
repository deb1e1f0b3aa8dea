/*
 * Gives scripts an editable object holding their own copy of the console's software configuration.
 * The constructor copies the console's current value into a Record attached to the script object;
 * the getter and setter find that Record through the call and pick the field by property id. No
 * edit made here reaches the console by itself.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Config.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// The order must match EProperty, since the getter and setter know a property by its number:
// "busConfigMode" is entry 4 and eProperty_BusConfigMode is 4. Add a new property at the same
// place in both.
constexpr const char* cConfigProperties[] = {
    "numChannels",
    "numFXReturns",
    "numGEQs",
    "LCRnotLRPanningMode",
    "busConfigMode",
    "enableStage2",
    "enableJessek2",
    "replaceStage1InWithJessek1",
    "replaceStage2InWithJessek2",
};
} // namespace

const JS_ClassDef JS_Config::cClass = {
    "Config",          &JS_Config::Constructor, {},
    cConfigProperties, &JS_Config::Getter,      &JS_Config::Setter};
namespace
{
// Registers the class during static initialisation; it stands below cClass so that the definition
// it refers to is initialised first.
const JS_ClassRegistrar sConfigRegistration(JS_Config::cClass);
} // namespace

bool JS_Config::Constructor(JS_Call& ioCall)
{
    auto* record = new Record;
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        record->mConfig = console->mConfiguration.GetValue();
    return ioCall.SetPrivate(record);
}

// Fails when the call's object has no Config record; an unknown id succeeds without setting a
// result.
bool JS_Config::Getter(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    const CME_ConfigDescriptor& config = record->mConfig;
    switch (ioCall.GetPropertyId())
    {
    case eProperty_NumChannels:
        ioCall.SetInt(config.mNumChannels);
        break;
    case eProperty_NumFXReturns:
        ioCall.SetInt(config.mNumFXReturns);
        break;
    case eProperty_NumGEQs:
        ioCall.SetInt(config.mNumGEQs);
        break;
    case eProperty_LCRnotLRPanningMode:
        ioCall.SetBool(config.mLCRNotLRMPanning);
        break;
    case eProperty_BusConfigMode:
        ioCall.SetInt(config.mBusConfigMode);
        break;
    case eProperty_EnableStage2:
        ioCall.SetBool(config.mEnableStage2);
        break;
    case eProperty_EnableJessek2:
        ioCall.SetBool(config.mEnableOrvend2);
        break;
    case eProperty_ReplaceStage1InWithJessek1:
        // The input source is shown as a yes or no: any source other than eInputSource_Jessek
        // reads as false.
        ioCall.SetBool(config.mInputSource1To48 == eInputSource_Jessek);
        break;
    case eProperty_ReplaceStage2InWithJessek2:
        ioCall.SetBool(config.mInputSource49To96 == eInputSource_Jessek);
        break;
    default:
        break;
    }
    return true;
}

// Changes just this object's record, so two Config objects in one script do not affect each other.
bool JS_Config::Setter(JS_Call& ioCall)
{
    auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    CME_ConfigDescriptor& config = record->mConfig;
    switch (ioCall.GetPropertyId())
    {
    case eProperty_NumChannels:
        config.mNumChannels = ioCall.GetInt(0);
        break;
    case eProperty_NumFXReturns:
        config.mNumFXReturns = ioCall.GetInt(0);
        break;
    case eProperty_NumGEQs:
        config.mNumGEQs = ioCall.GetInt(0);
        break;
    case eProperty_LCRnotLRPanningMode:
        config.mLCRNotLRMPanning = ioCall.GetBool(0);
        break;
    case eProperty_BusConfigMode:
        config.mBusConfigMode = ioCall.GetInt(0);
        break;
    case eProperty_EnableStage2:
        config.mEnableStage2 = ioCall.GetBool(0);
        break;
    case eProperty_EnableJessek2:
        config.mEnableOrvend2 = ioCall.GetBool(0);
        break;
    case eProperty_ReplaceStage1InWithJessek1:
        // False writes eInputSource_Stage, whatever source was there before.
        config.mInputSource1To48 = ioCall.GetBool(0) ? eInputSource_Jessek : eInputSource_Stage;
        break;
    case eProperty_ReplaceStage2InWithJessek2:
        config.mInputSource49To96 = ioCall.GetBool(0) ? eInputSource_Jessek : eInputSource_Stage;
        break;
    default:
        break;
    }
    return true;
}
