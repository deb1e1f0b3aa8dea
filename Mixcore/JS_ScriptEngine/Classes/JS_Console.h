// Console: the scripts' door to the console as a whole. It builds the objects of the other
// classes, switches configuration mode and the GUI's page, counts, selects and pairs strips, edits
// the input strip layout and the physical faders' bank safes, and drives what lies around the mix:
// the modules of the control surface and the stage racks, the switches and GPIO, the test
// oscillator, MIDI time code and the show files. Every call works on the console afresh: requests
// and command records on its properties, or the server console's operations.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

#include <cstdint>

class DM_SharedConsole;

class JS_Console
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    // Objects of the other classes.
    static bool GetStrip(JS_Call& ioCall);
    static bool GetSnapshotList(JS_Call& ioCall);
    static bool GetRecallSafeGrid(JS_Call& ioCall);
    static bool GetPatchbay(JS_Call& ioCall);
    static bool GetExtHardware(JS_Call& ioCall);
    static bool GetOptions(JS_Call& ioCall);
    static bool GetGEQ(JS_Call& ioCall);
    static bool GetConfig(JS_Call& ioCall);
    static bool GetEventList(JS_Call& ioCall);
    static bool GetStripTypeArray(JS_Call& ioCall);
    static bool GetPatchbayTypeArray(JS_Call& ioCall);
    // Configuration and the GUI's page.
    static bool SetConfigMode(JS_Call& ioCall);
    static bool SetConfig(JS_Call& ioCall);
    static bool SetGUIPage(JS_Call& ioCall);
    // Strips and selection.
    static bool GetNumStripsOfType(JS_Call& ioCall);
    static bool SelectStrip(JS_Call& ioCall);
    static bool MultiSelectStrip(JS_Call& ioCall);
    static bool MakeBreakStereo(JS_Call& ioCall);
    // The input strip layout.
    static bool MoveSelectedStrips(JS_Call& ioCall);
    static bool GetStripFromInputLayout(JS_Call& ioCall);
    static bool InsertBlankStrip(JS_Call& ioCall);
    static bool InsertBlankStripAtSelection(JS_Call& ioCall);
    static bool IsBlankStripAtPosition(JS_Call& ioCall);
    static bool RemoveBlankStrip(JS_Call& ioCall);
    static bool RemoveAllBlankStrips(JS_Call& ioCall);
    static bool GetLastInputStripPosition(JS_Call& ioCall);
    // The physical faders' bank safes.
    static bool GetBankSafeTypeAtPosition(JS_Call& ioCall);
    static bool SetBankSafeTypeAtPosition(JS_Call& ioCall);
    static bool ClearAllBankSafes(JS_Call& ioCall);
    static bool GetNumPhysicalFaders(JS_Call& ioCall);
    // The modules of the control surface and the stage racks; the resets and downloads hand the
    // turn back for 40 ms after their request, WaitForModule until the module is ready.
    static bool CSTest(JS_Call& ioCall);
    static bool CSReset(JS_Call& ioCall);
    static bool CSResetToBootSector(JS_Call& ioCall);
    static bool CSDownload(JS_Call& ioCall);
    static bool CSMonitorChanges(JS_Call& ioCall);
    static bool WaitForModule(JS_Call& ioCall);
    // Function switches, foot switches and GPIO: pressing or closing one (a request of its flag)
    // and reading it, each call a row of the switch table.
    enum ESwitchCall : int32_t
    {
        eSwitchCall_PressFunctionSwitch,
        eSwitchCall_IsFunctionSwitchPressed,
        eSwitchCall_PressFootswitch,
        eSwitchCall_IsFootswitchPressed,
        eSwitchCall_CloseGPI,
        eSwitchCall_IsGPIClosed,
        eSwitchCall_CloseGPO,
        eSwitchCall_IsGPOClosed,
    };
    template <ESwitchCall tCall> static bool SwitchCall(JS_Call& ioCall)
    {
        return CallSwitch(ioCall, tCall);
    }
    static bool CallSwitch(JS_Call& ioCall, ESwitchCall inCall);
    // The test oscillator, MIDI time code and program changes, the current time code.
    static bool SetOscillator(JS_Call& ioCall);
    static bool SetOscillatorType(JS_Call& ioCall);
    static bool ControlMTC(JS_Call& ioCall);
    static bool ChaseMTC(JS_Call& ioCall);
    static bool SetMTCMode(JS_Call& ioCall);
    static bool SetMTCFrameRate(JS_Call& ioCall);
    static bool SetMIDIProgramChangeOptions(JS_Call& ioCall);
    static bool GetTimeCode(JS_Call& ioCall);
    // Show files below the shows folder.
    static bool SaveShowFile(JS_Call& ioCall);
    static bool LoadShowFile(JS_Call& ioCall);

    // Blanks and dashes dropped, case ignored; a word the table lacks is traced and gives 0.
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    static int32_t GetBankSafeTypeByName(const Cmn_String& inName);

    // The console of a call on a Console object after its count is checked (inCount below 0: not
    // checked); none when the count is wrong, on another object or without a console.
    static DM_SharedConsole* ConsoleOfCall(JS_Call& ioCall, const char* inFunction,
                                           int32_t inCount);
    // A command record {domain, command, argument, 0, 0}, carried out within the call.
    static void SendCommand(DM_SharedConsole& ioConsole, int32_t inDomain, int32_t inCommand,
                            int32_t inArgument1 = 0);
    // Requests inValue of the module (0-9, below 0 all ten) on the bus (1-4, below 1 all four).
    static void SetModuleControl(DM_SharedConsole& ioConsole, int32_t inBus, int32_t inModule,
                                 int32_t inValue);
    // Whether the named module is ready; an unknown name is traced and counts as ready.
    static bool IsModuleReady(DM_SharedConsole& inConsole, const Cmn_String& inName);
    // The firmware word's request of the module, then the 40 ms wait; false when the script ends.
    static bool DoCSDownload(DM_SharedConsole& ioConsole, const Cmn_String& inFirmware,
                             int32_t inBus, int32_t inModule);
};
