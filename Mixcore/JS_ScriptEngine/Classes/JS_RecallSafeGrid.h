// RecallSafeGrid: the console's recall-safe grid, one bit per (data scope, strip) that keeps that
// part of the strip through a snapshot recall, read and set by scope name, strip-type keyword
// and strip number. The object holds nothing; every call reads or requests the console's grid.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"

class JS_RecallSafeGrid
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    static bool SetRecallSafe(JS_Call& ioCall);
    static bool GetRecallSafe(JS_Call& ioCall);
    static bool IsRecallSafable(JS_Call& ioCall);
    static bool GetRecallSafeTypeArray(JS_Call& ioCall);
    static bool GetStripTypeArray(JS_Call& ioCall);

    // Scope 1 to 22 of a name (blanks, hyphens and letter case ignored); the scope count (63)
    // for a name that is none. Writes nothing.
    static int32_t GetScopeByName(const Cmn_String& inName);
    // Strip type 1 to 8 of a keyword ("input" for channels); 0, with a trace line, for another.
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    // The strip's grid bit for the scope (false while recall safe is off console-wide), or true
    // when the strip's own safe switch is on.
    static bool IsSafe(int32_t inScope, DM_StripType inStrip);
};
