// Console: the scripts' door to the console as a whole. It builds the objects of the other
// classes, switches configuration mode and the GUI's page, counts, selects and pairs strips, edits
// the input strip layout and the physical faders' bank safes. Every call works on the console
// afresh: requests and command records on its properties, or the server console's operations.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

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

    // Blanks and dashes dropped, case ignored; a word the table lacks is traced and gives 0.
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    static int32_t GetBankSafeTypeByName(const Cmn_String& inName);
};
