/*
 * Implements the script object through which scripts read and steer the shared console.
 * ConsoleOfCall checks a call and yields the console; the methods then turn the script's 1-based
 * numbers into 0-based indexes. Changes leave as RequestSetValue on a shared value, as a
 * DM_Command through SendCommand, or through the operations interfaces of gJS_ScriptEngine. Other
 * methods construct further script objects such as Strip or Config. Strip type and bank safe names
 * are translated by two file-wide tables, filled on first use.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Console.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Config.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Event.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_ExtHardware.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_GEQ.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Options.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Patchbay.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_RecallSafeGrid.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_SnapshotList.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_RackOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"

#include <cstdlib>
#include <vector>

namespace
{
// Script name, method and argument count. Where a method passes a count to ConsoleOfCall it is the
// same number as here, such as 3 for MultiSelectStrip, so change both together. SetConfigMode and
// SetGUIPage pass -1 and skip that check.
constexpr JS_FunctionDef cConsoleFunctions[] = {
    {"GetStrip", &JS_Console::GetStrip, 2},
    {"GetSnapshotList", &JS_Console::GetSnapshotList, 0},
    {"GetRecallSafeGrid", &JS_Console::GetRecallSafeGrid, 0},
    {"GetPatchbay", &JS_Console::GetPatchbay, 1},
    {"GetExtHardware", &JS_Console::GetExtHardware, 0},
    {"GetOptions", &JS_Console::GetOptions, 0},
    {"GetGEQ", &JS_Console::GetGEQ, 1},
    {"GetConfig", &JS_Console::GetConfig, 0},
    {"GetEventList", &JS_Console::GetEventList, 0},
    {"GetStripTypeArray", &JS_Console::GetStripTypeArray, 0},
    {"GetPatchbayTypeArray", &JS_Console::GetPatchbayTypeArray, 0},
    {"SetConfigMode", &JS_Console::SetConfigMode, 1},
    {"SetConfig", &JS_Console::SetConfig, 1},
    {"SetGUIPage", &JS_Console::SetGUIPage, 1},
    {"GetNumStripsOfType", &JS_Console::GetNumStripsOfType, 1},
    {"SelectStrip", &JS_Console::SelectStrip, 2},
    {"MultiSelectStrip", &JS_Console::MultiSelectStrip, 3},
    {"MakeBreakStereo", &JS_Console::MakeBreakStereo, 1},
    {"MoveSelectedStrips", &JS_Console::MoveSelectedStrips, 1},
    {"GetStripFromInputLayout", &JS_Console::GetStripFromInputLayout, 1},
    {"InsertBlankStrip", &JS_Console::InsertBlankStrip, 1},
    {"InsertBlankStripAtSelection", &JS_Console::InsertBlankStripAtSelection, 0},
    {"IsBlankStripAtPosition", &JS_Console::IsBlankStripAtPosition, 1},
    {"RemoveBlankStrip", &JS_Console::RemoveBlankStrip, 1},
    {"RemoveAllBlankStrips", &JS_Console::RemoveAllBlankStrips, 0},
    {"GetLastInputStripPosition", &JS_Console::GetLastInputStripPosition, 0},
    {"GetBankSafeTypeAtPosition", &JS_Console::GetBankSafeTypeAtPosition, 1},
    {"SetBankSafeTypeAtPosition", &JS_Console::SetBankSafeTypeAtPosition, 2},
    {"ClearAllBankSafes", &JS_Console::ClearAllBankSafes, 0},
    {"GetNumPhysicalFaders", &JS_Console::GetNumPhysicalFaders, 0},
    {"CSTest", &JS_Console::CSTest, 1},
    {"CSReset", &JS_Console::CSReset, 2},
    {"CSResetToBootSector", &JS_Console::CSResetToBootSector, 2},
    {"CSDownload", &JS_Console::CSDownload, 3},
    {"CSMonitorChanges", &JS_Console::CSMonitorChanges, 1},
    {"WaitForModule", &JS_Console::WaitForModule, 1},
    {"PressFunctionSwitch", &JS_Console::SwitchCall<JS_Console::eSwitchCall_PressFunctionSwitch>,
     2},
    {"IsFunctionSwitchPressed",
     &JS_Console::SwitchCall<JS_Console::eSwitchCall_IsFunctionSwitchPressed>, 1},
    {"PressFootswitch", &JS_Console::SwitchCall<JS_Console::eSwitchCall_PressFootswitch>, 2},
    {"IsFootswitchPressed", &JS_Console::SwitchCall<JS_Console::eSwitchCall_IsFootswitchPressed>,
     1},
    {"CloseGPI", &JS_Console::SwitchCall<JS_Console::eSwitchCall_CloseGPI>, 2},
    {"IsGPIClosed", &JS_Console::SwitchCall<JS_Console::eSwitchCall_IsGPIClosed>, 1},
    {"CloseGPO", &JS_Console::SwitchCall<JS_Console::eSwitchCall_CloseGPO>, 2},
    {"IsGPOClosed", &JS_Console::SwitchCall<JS_Console::eSwitchCall_IsGPOClosed>, 1},
    {"SetOscillator", &JS_Console::SetOscillator, 1},
    {"SetOscillatorType", &JS_Console::SetOscillatorType, 3},
    {"ControlMTC", &JS_Console::ControlMTC, 1},
    {"ChaseMTC", &JS_Console::ChaseMTC, 1},
    {"SetMTCMode", &JS_Console::SetMTCMode, 1},
    {"SetMTCFrameRate", &JS_Console::SetMTCFrameRate, 2},
    {"SetMIDIProgramChangeOptions", &JS_Console::SetMIDIProgramChangeOptions, 2},
    {"GetTimeCode", &JS_Console::GetTimeCode, 0},
    {"SaveShowFile", &JS_Console::SaveShowFile, 2},
    {"LoadShowFile", &JS_Console::LoadShowFile, 2},
};

// In type order: the name of type k is entry k - 1.
constexpr const char* cConsoleStripTypeNames[] = {"channel", "fxreturn", "aux",   "group",
                                                  "matrix",  "zk",       "mains", "vca"};
// In value order.
constexpr const char* cBankSafeTypeNames[] = {"none", "a", "b", "c", "d", "fx1", "fx2"};
constexpr const char* cConsolePatchbayKinds[] = {"inputs", "directs", "inserts", "outputs"};

JS_KeywordTable sStripTypeByName;
JS_KeywordTable sBankSafeTypeByName;

// Script positions in the input layout run from 1 to this number; the array index is one less.
constexpr int32_t cLayoutSlots = 96;
constexpr int32_t cPhysicalFaders = 56;
// Reported by GetNumPhysicalFaders when the console's own count is not positive.
constexpr int32_t cFallbackFaderCount = 24;

// The domain is the first number of a DM_Command, and the command number counts within it. In the
// layout domain 0 inserts a blank strip, 1 inserts one at the selection, 2 removes one and 3
// removes all.
enum EConsoleCommand : int32_t
{
    eConsoleCommand_StereoDomain = 23,
    eConsoleCommand_MoveDomain = 24,
    eConsoleCommand_LayoutDomain = 29,
};

// Strip types start at 1, which leaves 0 to mean no such type, while bank safes start at 0 for
// "none". So "aux" becomes 3 and "b" becomes 2. A table that is already filled is left alone,
// which makes repeated calls harmless.
void InitConsoleTables()
{
    if (sStripTypeByName.empty())
        for (size_t i = 0; i < std::size(cConsoleStripTypeNames); ++i)
            sStripTypeByName[cConsoleStripTypeNames[i]] = static_cast<int32_t>(i) + 1;
    if (sBankSafeTypeByName.empty())
        for (size_t i = 0; i < std::size(cBankSafeTypeNames); ++i)
            sBankSafeTypeByName[cBankSafeTypeNames[i]] = static_cast<int32_t>(i);
}

// The name is normalised before the search. An unknown one is traced and gives 0, which callers
// read as no type for strips and which equals "none" for bank safes.
int32_t LookupConsoleName(const JS_KeywordTable& inTable, const Cmn_String& inName,
                          const char* inFunction)
{
    // The table comes in by reference, so filling it here is in time for the search below even if
    // no Console object has been constructed yet.
    InitConsoleTables();
    const auto found = inTable.find(JS_NormaliseKeyword(inName, true).c_str());
    if (found != inTable.end())
        return found->second;
    JS_Trace("JS_Console::%s: The parameter \"%s\" isn't valid.\n", inFunction, inName.c_str());
    return 0;
}

// A layout command after the count; a position outside the layout is reported with inMessage.
bool SendLayoutCommand(JS_Call& ioCall, const char* inFunction, int32_t inCommand, bool inChecked,
                       const char* inMessage)
{
    DM_SharedConsole* console = JS_Console::ConsoleOfCall(ioCall, inFunction, 1);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    // Only a checked command tests the range; InsertBlankStrip passes false and a null message,
    // which is then not used.
    if (inChecked && (position < 1 || position > cLayoutSlots))
        return ioCall.ReportError("%s", inMessage);
    // The console counts from 0, so script position 5 is sent as 4.
    JS_Console::SendCommand(*console, eConsoleCommand_LayoutDomain, inCommand, position - 1);
    return true;
}

// The array's length is deduced from the name list, so a name added to the list appears in the
// script's array without a change here.
template <size_t N> bool ConsoleNameArray(JS_Call& ioCall, const char* const (&inNames)[N])
{
    std::vector<Cmn_String> names;
    for (const char* name : inNames)
        names.emplace_back(name);
    ioCall.SetTextArray(names);
    return true;
}

// The strip of a type name and a 1-based number at arguments 0 and 1.
DM_Strip* NamedStrip(JS_Call& ioCall, DM_SharedConsole& ioConsole)
{
    // An unknown name goes on as type 0, and callers must test the returned pointer for null. The
    // arguments "aux" and 3 ask for type 3, index 2.
    const int32_t type = JS_Console::GetStripTypeByName(ioCall.GetText(0));
    return ioConsole.GetStrip(DM_StripType::Make(static_cast<uint32_t>(type),
                                                 static_cast<uint32_t>(ioCall.GetInt(1) - 1)));
}

// The GUI page a target names: a page word's beginning, else a page number 1 to 7; -1 for none.
int32_t GUIPageOf(const Cmn_String& inTarget)
{
    struct Prefix
    {
        const char* mText;
        int32_t mPage;
    };
    constexpr Prefix cPrefixes[] = {{"In", 0},  {"Out", 1}, {"Sna", 3}, {"Rou", 4},
                                    {"Pat", 4}, {"Fil", 2}, {"Plu", 5}, {"Opt", 6}};
    // Words are tried before numbers. "Snapshots" matches "Sna" and gives page 3, the same page as
    // the number 4, since numbers count from 1.
    for (const Prefix& prefix : cPrefixes)
        if (inTarget.BeginsWith(prefix.mText, false))
            return prefix.mPage;
    // Text without a leading number parses as 0, which falls outside 1 to 7 and so gives -1.
    // Trailing text is ignored: "3x" counts as 3 and gives page 2.
    const long number = std::strtol(inTarget.c_str(), nullptr, 10);
    return number >= 1 && number <= 7 ? static_cast<int32_t>(number) - 1 : -1;
}
} // namespace

const JS_ClassDef JS_Console::cClass = {"Console", &JS_Console::Constructor, cConsoleFunctions, {}};
namespace
{
const JS_ClassRegistrar sConsoleRegistration(JS_Console::cClass);
} // namespace

// Null stands for three cases: a wrong argument count, an object without a Console record, or no
// shared console. Callers answer it by returning false. A negative inCount skips the count check.
DM_SharedConsole* JS_Console::ConsoleOfCall(JS_Call& ioCall, const char* inFunction,
                                            int32_t inCount)
{
    if (inCount >= 0 && !ioCall.CheckCount(inFunction, inCount))
        return nullptr;
    if (ioCall.GetThis<Record>() == nullptr)
        return nullptr;
    return DM_SharedConsole::GetConsole();
}

// Commands go through the first commander, with the second and third arguments sent as 0.
void JS_Console::SendCommand(DM_SharedConsole& ioConsole, int32_t inDomain, int32_t inCommand,
                             int32_t inArgument1)
{
    ioConsole.mCommanders[0].RequestSetValue(DM_Command{inDomain, inCommand, {inArgument1, 0, 0}});
}

int32_t JS_Console::GetStripTypeByName(const Cmn_String& inName)
{
    return LookupConsoleName(sStripTypeByName, inName, "GetStripTypeByName");
}

int32_t JS_Console::GetBankSafeTypeByName(const Cmn_String& inName)
{
    return LookupConsoleName(sBankSafeTypeByName, inName, "GetBankSafeTypeByName");
}

bool JS_Console::Constructor(JS_Call& ioCall)
{
    InitConsoleTables();
    // The record marks the object as a Console: ConsoleOfCall refuses a call whose object has
    // none.
    return ioCall.SetPrivate(new Record);
}

bool JS_Console::GetStrip(JS_Call& ioCall)
{
    // The script's own arguments are handed on to the Strip constructor and not looked at here.
    // GetPatchbay and GetGEQ work the same way, while the getters without parameters pass an empty
    // list.
    return ioCall.ConstructWithCallArguments(JS_Strip::cClass, "Console::GetStrip", "Strip");
}

bool JS_Console::GetSnapshotList(JS_Call& ioCall)
{
    return ioCall.Construct(JS_SnapshotList::cClass, {}, "Console::GetSnapshotList",
                            "SnapshotList");
}

bool JS_Console::GetRecallSafeGrid(JS_Call& ioCall)
{
    return ioCall.Construct(JS_RecallSafeGrid::cClass, {}, "Console::GetRecallSafeGrid",
                            "RecallSafeGrid");
}

bool JS_Console::GetPatchbay(JS_Call& ioCall)
{
    return ioCall.ConstructWithCallArguments(JS_Patchbay::cClass, "Console::GetPatchbay",
                                             "Patchbay");
}

bool JS_Console::GetExtHardware(JS_Call& ioCall)
{
    return ioCall.Construct(JS_ExtHardware::cClass, {}, "Console::GetExtHardware", "Hardware");
}

bool JS_Console::GetOptions(JS_Call& ioCall)
{
    return ioCall.Construct(JS_Options::cClass, {}, "Console::GetOptions", "Options");
}

bool JS_Console::GetGEQ(JS_Call& ioCall)
{
    return ioCall.ConstructWithCallArguments(JS_GEQ::cClass, "Console::GetGEQ", "GEQ");
}

bool JS_Console::GetConfig(JS_Call& ioCall)
{
    // Each call constructs a new Config with its own copy, so edits made to an earlier one do not
    // show in it.
    return ioCall.Construct(JS_Config::cClass, {}, "Console::GetConfig", "Config");
}

bool JS_Console::GetEventList(JS_Call& ioCall)
{
    return ioCall.Construct(JS_EventList::cClass, {}, "Console::GetEventList", "EventList");
}

bool JS_Console::GetStripTypeArray(JS_Call& ioCall)
{
    return ConsoleNameArray(ioCall, cConsoleStripTypeNames);
}

bool JS_Console::GetPatchbayTypeArray(JS_Call& ioCall)
{
    return ConsoleNameArray(ioCall, cConsolePatchbayKinds);
}

bool JS_Console::SetConfigMode(JS_Call& ioCall)
{
    // The console pointer serves as a guard only; the work is done by the rack operations. When
    // those are not available this is traced and the call still succeeds, so the script goes on.
    if (ConsoleOfCall(ioCall, nullptr, -1) == nullptr)
        return false;
    if (DM_IF_RackOperations* operations = gJS_ScriptEngine.GetRackOperations())
        operations->CancelEditModes(ioCall.GetBool(0));
    else
        JS_Trace("Console::SetConfigMode: The console's operations are not available.\n");
    return true;
}

bool JS_Console::SetConfig(JS_Call& ioCall)
{
    if (ConsoleOfCall(ioCall, "Console::SetConfig", 1) == nullptr)
        return false;
    // Null when the argument does not carry a Config record; the call then fails before anything
    // is written.
    const auto* config = ioCall.GetRecordAs<JS_Config::Record>(0, JS_Config::cClass);
    if (config == nullptr)
        return false;
    const CME_ConfigDescriptor descriptor = config->mConfig;
    // The comparison chooses the trace text and nothing else: the descriptor is written below in
    // both cases.
    if (descriptor.IsCurrentConfiguration())
        JS_Trace("System config is unchanged: %s.", descriptor.GetDescription().c_str());
    else
        JS_Trace("Changing system config to %s.", descriptor.GetDescription().c_str());
    descriptor.WriteToRegistry();
    return true;
}

bool JS_Console::SetGUIPage(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, nullptr, -1);
    if (console == nullptr)
        return false;
    const Cmn_String target = ioCall.GetText(0);
    const int32_t page = GUIPageOf(target);
    if (page < 0)
        JS_Trace("GUIPage target not recognized: '%s'\n", target.c_str());
    else
        console->mGUIActivePage.RequestSetValue(page);
    return true;
}

bool JS_Console::GetNumStripsOfType(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::GetNumStripsOfType", 1);
    if (console == nullptr)
        return false;
    const int32_t type = GetStripTypeByName(ioCall.GetText(0));
    // An unknown type name answers 0 without asking the console, as type 0 is no strip type.
    ioCall.SetInt(type == 0 ? 0 : console->GetNumberStrips(static_cast<EStripType>(type)));
    return true;
}

bool JS_Console::SelectStrip(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SelectStrip", 2);
    if (console == nullptr)
        return false;
    // When no strip is found nothing is requested and the call still succeeds. The second flag is
    // false here and true in MultiSelectStrip, which is what tells the two requests apart.
    if (DM_Strip* strip = NamedStrip(ioCall, *console))
        strip->mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(true, false));
    return true;
}

bool JS_Console::MultiSelectStrip(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::MultiSelectStrip", 3);
    if (console == nullptr)
        return false;
    // The third argument chooses between adding the strip to the selection and taking it out.
    const bool select = ioCall.GetBool(2);
    if (DM_Strip* strip = NamedStrip(ioCall, *console))
        strip->mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(select, true));
    return true;
}

// Works on the selected mic/line channels. The command sent at the end carries neither the
// direction nor the channels, so channels already in the wanted state must be deselected first.
// With channels 1 to 4 selected, 1 and 2 already stereo and true passed, 1 and 2 are deselected
// and one command follows for 3 and 4.
bool JS_Console::MakeBreakStereo(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::MakeBreakStereo", 1);
    if (console == nullptr)
        return false;
    const bool make = ioCall.GetBool(0);
    int32_t agreeing = 0;
    for (int32_t index = 0; index < console->GetNumberStrips(eStripType_Input_MicLine); ++index)
    {
        DM_MicLineInputStrip& channel = console->mStrips.mMicLineStrips[index];
        if (!channel.mIsSelected.GetValue())
            continue;
        // A channel that is already what the operation makes leaves the selection.
        if (channel.mIsStereo.GetValue() == make)
            channel.mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(false, true));
        else
            ++agreeing;
    }
    // Without a channel left to change no command is sent. The deselection requests above have to
    // be made before it.
    if (agreeing > 0)
        SendCommand(*console, eConsoleCommand_StereoDomain, 0);
    return true;
}

bool JS_Console::MoveSelectedStrips(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::MoveSelectedStrips", 1);
    if (console == nullptr)
        return false;
    // The target position is sent 0-based: 10 goes out as 9.
    SendCommand(*console, eConsoleCommand_MoveDomain, 0, ioCall.GetInt(0) - 1);
    return true;
}

bool JS_Console::GetStripFromInputLayout(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::GetStripFromInputLayout", 1);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    // Must come before the layout is read, because position - 1 indexes its strip array directly.
    if (position < 1 || position > cLayoutSlots)
        return ioCall.ReportError("Console::GetStripFromInputLayout - position out of range.");
    const DM_StripType strip = console->mInputStripLayout.GetValue().mStrips[position - 1];
    // A blank slot is an error here, so a script can ask IsBlankStripAtPosition first, which makes
    // the same IsNone test.
    if (strip.IsNone())
        return ioCall.ReportError("Console::GetStripFromInputLayout - No strip at this position");
    // Builds the strip from the same arguments a script would give GetStrip: a slot holding strip
    // index 11 becomes "channel", 12.
    return ioCall.Construct(JS_Strip::cClass, {"channel", strip.GetIndex() + 1},
                            "Console::GetStripFromInputLayout", "Strip");
}

bool JS_Console::InsertBlankStrip(JS_Call& ioCall)
{
    return SendLayoutCommand(ioCall, "Console::InsertBlankStrip", 0, false, nullptr);
}

bool JS_Console::InsertBlankStripAtSelection(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::InsertBlankStripAtSelection", 0);
    if (console == nullptr)
        return false;
    // No position is passed, since this command works from the console's selection.
    SendCommand(*console, eConsoleCommand_LayoutDomain, 1);
    return true;
}

bool JS_Console::IsBlankStripAtPosition(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::IsBlankStripAtPosition", 1);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    if (position < 1 || position > cLayoutSlots)
        return ioCall.ReportError("Console::IsBlankStripAtPosition - position out of range");
    // Reads the layout's current value at the time of the call; a position outside 1 to 96 was
    // reported as an error above and gives no answer.
    ioCall.SetBool(console->mInputStripLayout.GetValue().mStrips[position - 1].IsNone());
    return true;
}

bool JS_Console::RemoveBlankStrip(JS_Call& ioCall)
{
    // The range is checked here, so position 0 or 97 reports the error and sends nothing.
    return SendLayoutCommand(ioCall, "Console::RemoveBlankStrip", 2, true,
                             "Console::RemoveBlankStrip - position out of range");
}

bool JS_Console::RemoveAllBlankStrips(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::RemoveAllBlankStrips", 0);
    if (console == nullptr)
        return false;
    SendCommand(*console, eConsoleCommand_LayoutDomain, 3);
    return true;
}

bool JS_Console::GetLastInputStripPosition(JS_Call& ioCall)
{
    const DM_SharedConsole* console =
        ConsoleOfCall(ioCall, "Console::GetLastInputStripPosition", 0);
    if (console == nullptr)
        return false;
    // Turns the 0-based index into a script position: a last used index of 11 is reported as 12.
    ioCall.SetInt(console->mInputStripLayout.GetValue().GetLastUsedIndex() + 1);
    return true;
}

bool JS_Console::GetBankSafeTypeAtPosition(JS_Call& ioCall)
{
    const DM_SharedConsole* console =
        ConsoleOfCall(ioCall, "Console::GetBankSafeValueAtPosition", 1);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    // Positions here count physical faders, 1 to 56, and not the 96 slots of the input layout.
    if (position < 1 || position > cPhysicalFaders)
        return ioCall.ReportError("Console::GetBankSafeValueAtPosition - position out of range");
    // The search from value to name does not pass through LookupConsoleName, so the table has to
    // be filled here. A value of 5 then reads as "fx1".
    InitConsoleTables();
    ioCall.SetText(
        JS_KeywordName(sBankSafeTypeByName, console->mBankSafeTypes[position - 1].GetValue()));
    return true;
}

bool JS_Console::SetBankSafeTypeAtPosition(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::SetBankSafeValueAtPosition", 2);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    if (position < 1 || position > cPhysicalFaders)
        return ioCall.ReportError("Console::SetBankSafeValueAtPosition - position out of range");
    // An unknown name is traced and gives 0, the value of "none", so the request below clears the
    // bank safe at that position.
    const int32_t type = GetBankSafeTypeByName(ioCall.GetText(1));
    console->mBankSafeTypes[position - 1].RequestSetValue(static_cast<EBankSafeType>(type));
    return true;
}

bool JS_Console::ClearAllBankSafes(JS_Call& ioCall)
{
    DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::ClearAllBankSafes", 0);
    if (console == nullptr)
        return false;
    // The entries are set through the strip operations and not by value requests as in
    // SetBankSafeTypeAtPosition. Without those operations nothing is cleared, but the script goes
    // on.
    DM_IF_StripOperations* operations = gJS_ScriptEngine.GetStripOperations();
    if (operations == nullptr)
    {
        JS_Trace("Console::ClearAllBankSafes: The console's operations are not available.\n");
        return true;
    }
    // Sets all 56 entries to 0, the value of "none".
    for (int32_t index = 0; index < cPhysicalFaders; ++index)
        operations->SetBankSafeEntry(index, 0);
    // One notification, on the first entry, follows the whole loop, so that clients reading the
    // array in answer to it find every entry already cleared.
    console->mBankSafeTypes[0].NotifyClients();
    return true;
}

bool JS_Console::GetNumPhysicalFaders(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ConsoleOfCall(ioCall, "Console::GetNumPhysicalFaders", 0);
    if (console == nullptr)
        return false;
    // The shared value is a structure; the count is its field of the same name.
    const int32_t faders = console->mNumberFadersInBank.GetValue().mNumberFadersInBank;
    // FailedVerify is called only when the count is not positive, and its answer then decides:
    // false gives the script 24, true gives it the console's number as it is.
    const bool known =
        faders > 0 || Cmn_Assert::FailedVerify("mNumberFadersInBank > 0", __FILE__, __LINE__);
    ioCall.SetInt(known ? faders : cFallbackFaderCount);
    return true;
}
