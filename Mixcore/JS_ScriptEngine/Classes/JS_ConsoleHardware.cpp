// Console's functions around the mix: the modules of the control surface and the stage racks, the
// function and foot switches and GPIO, the test oscillator, MIDI time code with the snapshot
// program changes, the current time code and the show files. The waits hand the turn back to the
// event-manager thread, so the console goes on serving (and a module's report arrives) meanwhile.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Console.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_TimeCode.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_FileOperations.h"
#include "Platform/Plt_File.h"

#include <cctype>

namespace
{
constexpr uint64_t cModuleRequestWait = 40;
constexpr int32_t cMTCCommandDomain = 7;

// Hands the turn back at least once and until 40 ms have passed; false when the script must end.
bool WaitAfterModuleRequest()
{
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    do
    {
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
            return false;
    } while (Cmn_Time::GetInMilliseconds() - start < cModuleRequestWait);
    return true;
}

bool ModuleControlCall(JS_Call& ioCall, const char* inFunction, int32_t inValue)
{
    DM_SharedConsole* console = JS_Console::ConsoleOfCall(ioCall, inFunction, 2);
    if (console == nullptr)
        return false;
    JS_Console::SetModuleControl(*console, ioCall.GetInt(0), ioCall.GetInt(1), inValue);
    return WaitAfterModuleRequest();
}

// Where a module name points: a bus (1-4), a module, and a second bus where the module may be
// found instead (0 for none); bus 0 when the name is unknown.
struct ModuleAddress
{
    int32_t mBus = 0;
    int32_t mModule = 0;
    int32_t mSecondBus = 0;
};

ModuleAddress ModuleAddressOf(const Cmn_String& inName)
{
    struct NamedModule
    {
        const char* mName;
        ModuleAddress mAddress;
    };
    static constexpr NamedModule cModules[] = {
        {"Stage", {2, 0, 4}},     {"Stage 1", {2, 0, 0}},   {"Stage1", {2, 0, 0}},
        {"Stage 2", {4, 0, 0}},   {"Stage2", {4, 0, 0}},    {"Inputs", {1, 2, 0}},
        {"ACS", {1, 0, 0}},       {"Master", {1, 1, 0}},    {"Sidecar 1", {1, 3, 0}},
        {"Sidecar1", {1, 3, 0}},  {"Sidecar 2", {1, 4, 0}}, {"Sidecar2", {1, 4, 0}},
        {"Sidecar 3", {1, 5, 0}}, {"Sidecar3", {1, 5, 0}},  {"ZKRack", {2, 1, 4}},
        {"ZK Rack", {2, 1, 4}},   {"ZKRack1", {2, 1, 0}},   {"ZKRack 1", {2, 1, 0}},
        {"ZK Rack 1", {2, 1, 0}}, {"ZKRack2", {4, 1, 0}},   {"ZKRack 2", {4, 1, 0}},
        {"ZK Rack 2", {4, 1, 0}},
    };
    for (const NamedModule& module : cModules)
        if (inName.Equal(module.mName, false))
            return module.mAddress;
    // "ZK" in capitals with one figure, right after it or after one blank: a personal-monitor
    // controller on either side of the stage.
    const int32_t length = inName.GetLength();
    const char* text = inName.c_str();
    const bool shapeIsZK = (length == 3 || (length == 4 && text[2] == ' ')) &&
                           inName.BeginsWith("ZK", true) &&
                           std::isdigit(static_cast<unsigned char>(text[length - 1]));
    if (!shapeIsZK)
        return {};
    // The remainder truncates: figure 9 gives module 2 again, 0 gives module 1.
    return {2, (text[length - 1] - '0' - 1) % 8 + 2, 4};
}

bool ModuleIsReady(DM_SharedConsole& inConsole, int32_t inBus, int32_t inModule)
{
    return DM_IsDevicePresent(DM_DeviceStatus(inConsole, inBus - 1, inModule).GetValue());
}

DM_Property<bool>* FunctionSwitches(DM_SharedConsole& inConsole)
{
    return &DM_FunctionSwitch(inConsole, 0);
}
DM_Property<bool>* FootSwitches(DM_SharedConsole& inConsole)
{
    return inConsole.mFootSwitches;
}
DM_Property<bool>* GPIs(DM_SharedConsole& inConsole)
{
    return inConsole.mGPIInputs;
}
DM_Property<bool>* GPOs(DM_SharedConsole& inConsole)
{
    return inConsole.mGPIOutputs;
}

// The switches of a call: their array by the console's member, their count, the call's name and
// its report of a number out of range; a read (one argument) or a request (two).
using SwitchArray = DM_Property<bool>* (*)(DM_SharedConsole&);
struct SwitchCallRow
{
    const char* mFunction;
    SwitchArray mArray;
    int32_t mCount;
    const char* mOutOfRange;
    bool mRead;
};
// In the order of JS_Console::ESwitchCall.
constexpr SwitchCallRow cSwitchCalls[] = {
    {"Console::PressFunctionSwitch", &FunctionSwitches, 8,
     "Console::PressFunctionSwitch - Function Switch number out of range", false},
    {"Console::IsFunctionSwitchPressed", &FunctionSwitches, 8,
     "Console::IsFunctionSwitchPressed - Function Switch number out of range", true},
    {"Console::PressFootswitch", &FootSwitches, 2,
     "Console::PressFootswitch - Footswitch number out of range", false},
    {"Console::IsFootswitchPressed", &FootSwitches, 2,
     "Console::IsFootswitchPressed - Footswitch Switch number out of range", true},
    {"Console::CloseGPI", &GPIs, 8, "Console::CloseGPI - GPI number out of range", false},
    {"Console::IsGPIClosed", &GPIs, 8, "Console::IsGPIClosed - GPI Switch number out of range",
     true},
    {"Console::CloseGPO", &GPOs, 8, "Console::CloseGPO - GPO number out of range", false},
    {"Console::IsGPOClosed", &GPOs, 8, "Console::IsGPOClosed - GPO Switch number out of range",
     true},
};

// The value of the first prefix that the word begins with (letter case ignored); -1 for none.
struct HardwarePrefix
{
    const char* mPrefix;
    int32_t mValue;
};
template <size_t N>
int32_t HardwarePrefixValue(const Cmn_String& inWord, const HardwarePrefix (&inPrefixes)[N])
{
    for (const HardwarePrefix& prefix : inPrefixes)
        if (inWord.BeginsWith(prefix.mPrefix, false))
            return prefix.mValue;
    return -1;
}

// The value of the call's word (argument 0, as inMatch makes it) by the table; -1 after tracing
// the word as it was given between inBefore and inAfter.
template <size_t N>
int32_t WordOfCall(JS_Call& ioCall, const HardwarePrefix (&inPrefixes)[N], const char* inBefore,
                   const char* inAfter, Cmn_String (*inMatch)(const Cmn_String&) = nullptr)
{
    const Cmn_String word = ioCall.GetText(0);
    const int32_t value =
        HardwarePrefixValue(inMatch != nullptr ? inMatch(word) : word, inPrefixes);
    if (value < 0)
        JS_Trace("%s%s%s", inBefore, word.c_str(), inAfter);
    return value;
}

// Requests the call's one bool argument of the console's property that inProperty names.
template <typename PropertyOf>
bool RequestBoolOfCall(JS_Call& ioCall, const char* inFunction, PropertyOf inProperty)
{
    DM_SharedConsole* console = JS_Console::ConsoleOfCall(ioCall, inFunction, 1);
    if (console == nullptr)
        return false;
    inProperty(*console).RequestSetValue(ioCall.GetBool(0));
    return true;
}

// A show's path below the shows folder, or the reason there is none.
EDM_ShowPath ShowPathOfCall(JS_Call& ioCall, const char* inFunction, Cmn_String& outFolder,
                            Cmn_String& outShow, Cmn_String& outPath,
                            DM_IF_FileOperations*& outOperations)
{
    outFolder = ioCall.GetText(0);
    outShow = ioCall.GetText(1);
    outOperations = gJS_ScriptEngine.GetFileOperations();
    if (outOperations == nullptr)
    {
        JS_Trace("%s: The console's operations are not available.\n", inFunction);
        return eDM_ShowPath_Refused;
    }
    return outOperations->GetShowPath(outFolder, outShow, outPath);
}
} // namespace

void JS_Console::SetModuleControl(DM_SharedConsole& ioConsole, int32_t inBus, int32_t inModule,
                                  int32_t inValue)
{
    DM_RequestDeviceControls(ioConsole, inBus - 1, inModule, static_cast<EModuleControl>(inValue));
}

bool JS_Console::IsModuleReady(DM_SharedConsole& inConsole, const Cmn_String& inName)
{
    const ModuleAddress address = ModuleAddressOf(inName);
    if (address.mBus == 0)
    {
        JS_Trace("'%s' is not a known module name.\n", inName.c_str());
        return true;
    }
    if (ModuleIsReady(inConsole, address.mBus, address.mModule))
        return true;
    return address.mSecondBus != 0 && ModuleIsReady(inConsole, address.mSecondBus, address.mModule);
}

bool JS_Console::DoCSDownload(DM_SharedConsole& ioConsole, const Cmn_String& inFirmware,
                              int32_t inBus, int32_t inModule)
{
    struct Firmware
    {
        const char* mWord;
        EModuleControl mRequest;
    };
    static constexpr Firmware cFirmware[] = {{"boot", eModuleControl_DownloadBootFirmware},
                                             {"main", eModuleControl_DownloadMainFirmware},
                                             {"fader", eModuleControl_DownloadFaderFirmware}};
    const Firmware* found = nullptr;
    for (const Firmware& firmware : cFirmware)
        if (inFirmware.Equal(firmware.mWord, false))
            found = &firmware;
    if (found != nullptr)
        SetModuleControl(ioConsole, inBus, inModule, found->mRequest);
    else
        JS_Trace("JS_Console::DoCSDownload: The parameter \"%s\" isn't valid.\n",
                 inFirmware.c_str());
    return WaitAfterModuleRequest();
}

bool JS_Console::CSTest(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::CSTest", 1);
    if (console == nullptr)
        return false;
    const Cmn_String kind = ioCall.GetText(0);
    int32_t test = 0;
    if (kind.Equal("CANTest1", false))
        test = 1;
    else if (kind.Equal("CANTest2", false))
        test = 2;
    console->mDiagnosticType.RequestSetValue(static_cast<EDiagnosticType>(test));
    return true;
}

bool JS_Console::CSReset(JS_Call& ioCall)
{
    return ModuleControlCall(ioCall, "Console::CSReset", eModuleControl_Reset);
}

bool JS_Console::CSResetToBootSector(JS_Call& ioCall)
{
    return ModuleControlCall(ioCall, "Console::CSResetToBootSector",
                             eModuleControl_ResetToBootSector);
}

bool JS_Console::CSDownload(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::CSDownload", 3);
    if (console == nullptr)
        return false;
    return DoCSDownload(*console, ioCall.GetText(0), ioCall.GetInt(1), ioCall.GetInt(2));
}

bool JS_Console::CallSwitch(JS_Call& ioCall, ESwitchCall inCall)
{
    const SwitchCallRow& row = cSwitchCalls[inCall];
    DM_SharedConsole* console = ConsoleOfCall(ioCall, row.mFunction, row.mRead ? 1 : 2);
    if (console == nullptr)
        return false;
    const int32_t number = ioCall.GetInt(0);
    if (number < 1 || number > row.mCount)
    {
        ioCall.ReportError("%s", row.mOutOfRange);
        return false;
    }
    DM_Property<bool>& flag = row.mArray(*console)[number - 1];
    if (row.mRead)
        ioCall.SetBool(flag.GetValue());
    else
        flag.RequestSetValue(ioCall.GetBool(1));
    return true;
}

bool JS_Console::CSMonitorChanges(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::CSMonitorChanges", 1);
    if (console == nullptr)
        return false;
    DM_SurfaceChangeCount(*console).RequestSetValue(ioCall.GetBool(0) ? 0 : -10);
    return true;
}

bool JS_Console::WaitForModule(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::WaitForModule", 1);
    if (console == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    while (!IsModuleReady(*console, name))
    {
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
            return false;
    }
    return true;
}

bool JS_Console::SetOscillator(JS_Call& ioCall)
{
    return RequestBoolOfCall(
        ioCall, "Console::SetOscillator", [](DM_SharedConsole & inConsole) -> auto& {
            return DM_TalkbackOscSwitch(inConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters);
        });
}

bool JS_Console::SetOscillatorType(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SetOscillatorType", 3);
    if (console == nullptr)
        return false;
    // "100Hz" before "10kHz", which it would otherwise begin.
    static constexpr HardwarePrefix cTypes[] = {{"100Hz", 0}, {"1kHz", 1},         {"10kHz", 2},
                                                {"Sine", 3},  {"VariableSine", 3}, {"Pink", 4},
                                                {"White", 5}};
    const int32_t value =
        WordOfCall(ioCall, cTypes, "Invalid oscillator type '", "'.",
                   [](const Cmn_String& inWord) { return JS_NormaliseKeyword(inWord, false); });
    if (value < 0)
        return true;
    console->mTestSignalType.RequestSetValue(value);
    console->mTestSignalLevel.RequestSetValue(JS_WholeToTenths(ioCall.GetInt(1)));
    console->mVariableTestTone.RequestSetValue(ioCall.GetInt(2));
    return true;
}

bool JS_Console::ControlMTC(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::ControlMTC", 1);
    if (console == nullptr)
        return false;
    static constexpr HardwarePrefix cCommands[] = {
        {"stop", 0}, {"start", 1}, {"resu", 1}, {"pau", 2}};
    const int32_t value = WordOfCall(ioCall, cCommands, "Invalid parameter value: '", "'");
    if (value >= 0)
        SendCommand(*console, cMTCCommandDomain, value);
    return true;
}

bool JS_Console::ChaseMTC(JS_Call& ioCall)
{
    return RequestBoolOfCall(
        ioCall, "Console::ChaseMTC",
        [](DM_SharedConsole & inConsole) -> auto& { return DM_IsChasingTimeCode(inConsole); });
}

bool JS_Console::SetMTCMode(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SetMTCMode", 1);
    if (console == nullptr)
        return false;
    static constexpr HardwarePrefix cModes[] = {{"of", 0}, {"re", 1}, {"ge", 2}};
    const int32_t value = WordOfCall(ioCall, cModes, "Invalid MTC mode: '", "'");
    if (value >= 0)
        console->mMTCMode.RequestSetValue(value);
    return true;
}

bool JS_Console::SetMTCFrameRate(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SetMTCFrameRate", 2);
    if (console == nullptr)
        return false;
    const int32_t rate = ioCall.GetInt(0);
    int32_t index = -1;
    if (rate == 24)
        index = 0;
    else if (rate == 25)
        index = 1;
    else if (rate == 30)
        index = ioCall.GetBool(1) ? 2 : 3;
    if (index < 0)
        JS_Trace("Invalid frame rate: %d\n", rate);
    else
        console->mMTCFrameRate.RequestSetValue(index);
    return true;
}

bool JS_Console::SetMIDIProgramChangeOptions(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SetMIDIProgramChangeOptions", 2);
    if (console == nullptr)
        return false;
    const Cmn_String option = ioCall.GetText(0);
    DM_Property<bool>* flag = nullptr;
    DM_MIDIChannelNumber* channel = nullptr;
    if (option.BeginsWith("se", false))
    {
        flag = &console->mMIDIRecallOutputOn;
        channel = &console->mMIDIRecallOutputChannel;
    }
    else if (option.BeginsWith("re", false))
    {
        flag = &console->mMIDIControlSwitch;
        channel = &console->mMIDIControlChannel;
    }
    else
    {
        JS_Trace("Invalid option: '%s'\n", option.c_str());
        return true;
    }
    // A channel outside 1 to 16 switches the option off and leaves its stored channel.
    const int32_t number = ioCall.GetInt(1);
    const bool valid = number >= 1 && number <= 16;
    if (valid)
        channel->RequestSetValue(number - 1);
    flag->RequestSetValue(valid);
    return true;
}

bool JS_Console::GetTimeCode(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ConsoleOfCall(ioCall, nullptr, -1);
    if (console == nullptr)
        return false;
    return JS_TimeCode::ConstructFrom(ioCall, console->GetCurrentTimeCode(), "Console::GetTimeCode",
                                      "TimeCode");
}

bool JS_Console::SaveShowFile(JS_Call& ioCall)
{
    if (ConsoleOfCall(ioCall, "Console::SaveShowFile", 2) == nullptr)
        return false;
    Cmn_String folder, show, path;
    DM_IF_FileOperations* operations = nullptr;
    if (ShowPathOfCall(ioCall, "Console::SaveShowFile", folder, show, path, operations) !=
        eDM_ShowPath_Found)
        JS_Trace("Couldn't save the show %s\\%s", folder.c_str(), show.c_str());
    else
        operations->SaveShow(path);
    return true;
}

bool JS_Console::LoadShowFile(JS_Call& ioCall)
{
    if (ConsoleOfCall(ioCall, "Console::LoadShowFile", 2) == nullptr)
        return false;
    Cmn_String folder, show, path;
    DM_IF_FileOperations* operations = nullptr;
    const EDM_ShowPath found =
        ShowPathOfCall(ioCall, "Console::LoadShowFile", folder, show, path, operations);
    if (found == eDM_ShowPath_NoShowsFolder)
        JS_Trace("Couldn't the show folder...");
    else if (found != eDM_ShowPath_Found ||
             Plt_File::GetAttributes(path.c_str()) == Plt_File::cInvalidAttributes)
        JS_Trace("Couldn't find the show %s\\%s", folder.c_str(), show.c_str());
    else
        operations->LoadShow(path);
    return true;
}
