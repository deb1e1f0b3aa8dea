// Patchbay: patches the console's physical inputs and outputs as the routing page's patchbays do,
// one kind per object: physical inputs to channel and FX-return inputs ("inputs"), strip hardware
// inserts to physical I/O ("inserts", "outputs"), strip direct outputs to physical outputs
// ("directs"). Every patch is a request on a console property, so the mix engine and the clients
// follow as for a change from the screens.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_Patchbay : public JS_PrivateRecord
{
public:
    static const JS_ClassDef cClass;

    // (kind name).
    static bool Constructor(JS_Call& ioCall);
    static bool SetPatchPointNative(JS_Call& ioCall);
    static bool GetNumPatchPoints(JS_Call& ioCall);
    static bool GetNumPatchbayOutputsAvailable(JS_Call& ioCall);
    static bool CanHandleIOTypeNative(JS_Call& ioCall);
    static bool GetPositionTypeArray(JS_Call& ioCall);
    static bool GetPatchbayTypesArray(JS_Call& ioCall);

    // The kind's patch: names (blanks and dashes dropped, case ignored) and 1-based numbers; a
    // name or number it does not take changes nothing, after a trace line.
    virtual void SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                               const Cmn_String& inSide, const Cmn_String& inPickOff,
                               const Cmn_String& inPatchbayType, int32_t inIONumber,
                               bool inConnect) = 0;
    virtual bool CanHandleIOType(const Cmn_String&) { return true; }

    // The lookups: side 1 (left or mono) or 2 (right), else 0; the strip type code, else 0; the
    // direct-out pick-off (0-2), else 6; the I/O group (1-5), else 0. Each traces a miss.
    static int32_t GetSideByName(const Cmn_String& inName);
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    static int32_t GetPickOffPointByName(const Cmn_String& inName);
    static int32_t GetPatchbayTypeByName(const Cmn_String& inName);
};

class JS_InputsPatchbay : public JS_Patchbay
{
public:
    void SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                       const Cmn_String& inSide, const Cmn_String& inPickOff,
                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                       bool inConnect) override;
};

class JS_InsertsPatchbay : public JS_Patchbay
{
public:
    void SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                       const Cmn_String& inSide, const Cmn_String& inPickOff,
                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                       bool inConnect) override;
    // The front-of-house analog I/O has no insert points.
    bool CanHandleIOType(const Cmn_String& inPatchbayType) override;
};

// The outputs patchbay patches hardware inserts as the inserts one does, over every group.
class JS_OutputsPatchbay : public JS_Patchbay
{
public:
    void SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                       const Cmn_String& inSide, const Cmn_String& inPickOff,
                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                       bool inConnect) override;
};

class JS_DirectsPatchbay : public JS_Patchbay
{
public:
    void SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                       const Cmn_String& inSide, const Cmn_String& inPickOff,
                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                       bool inConnect) override;
};
