// EffectPatch: the value of how a rack position's plug-in is wired into the console (a software
// insert on a strip, fed from a strip's bus or direct output into a strip or physical outputs, or a
// monitor effect), one DM_EffectPatch word built by its own initialisers. It changes nothing of the
// console; RackSlot stores it into a position and hands one back.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

class JS_EffectPatch : public JS_PrivateRecord
{
public:
    static const JS_ClassDef cClass;

    // By the argument count: none (an insert without slot), 2 (a monitor on an output strip),
    // 3 (a software insert), 5 (a strip output), 6 (physical outputs).
    static bool Constructor(JS_Call& ioCall);
    static bool IsValidForRackPos(JS_Call& ioCall);
    static bool PlugInIsCompatible(JS_Call& ioCall);
    static bool GetInputType(JS_Call& ioCall);
    static bool GetInputStrip(JS_Call& ioCall);
    static bool GetOutputSWInsertNumber(JS_Call& ioCall);
    static bool IsStripNotAToDOutput(JS_Call& ioCall);
    static bool GetOutputStrip(JS_Call& ioCall);
    static bool GetBaseOutputType(JS_Call& ioCall);
    static bool GetBaseOutputNumber(JS_Call& ioCall);
    static bool GetStripTypeArray(JS_Call& ioCall);
    static bool GetPatchBayTypeArray(JS_Call& ioCall);

    // The keyword tables, filled once.
    static void InitTypeMaps();
    // Blanks and dashes dropped, case ignored; a word the table lacks is traced and gives 0.
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    static int32_t GetPatchbayTypeByName(const Cmn_String& inName);

    const DM_EffectPatch& GetPatch() const { return mEffectPatch; }
    void SetPatch(const DM_EffectPatch& inPatch) { mEffectPatch = inPatch; }

private:
    explicit JS_EffectPatch(const DM_EffectPatch& inPatch) : mEffectPatch(inPatch) {}

    DM_EffectPatch mEffectPatch;
};
