/*
 * Lets scripts build and inspect an effect patch. The constructor picks one of five forms by
 * argument count, turns names and 1-based numbers into a DM_EffectPatch and stores it in a new
 * JS_EffectPatch, which the query functions read back. Strip and patch-bay words are looked up in
 * two shared tables that are filled on first use. The queries that need a patch fail when the
 * object holds none; strips come back to the script as Strip objects.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_EffectPatch.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"

#include <vector>

namespace
{
constexpr JS_FunctionDef cEffectPatchFunctions[] = {
    {"IsValidForRackPos", &JS_EffectPatch::IsValidForRackPos, 1},
    {"PlugInIsCompatible", &JS_EffectPatch::PlugInIsCompatible, 2},
    {"GetInputType", &JS_EffectPatch::GetInputType, 0},
    {"GetInputStrip", &JS_EffectPatch::GetInputStrip, 0},
    {"GetOutputSWInsertNumber", &JS_EffectPatch::GetOutputSWInsertNumber, 0},
    {"IsStripNotAToDOutput", &JS_EffectPatch::IsStripNotAToDOutput, 0},
    {"GetOutputStrip", &JS_EffectPatch::GetOutputStrip, 0},
    {"GetBaseOutputType", &JS_EffectPatch::GetBaseOutputType, 0},
    {"GetBaseOutputNumber", &JS_EffectPatch::GetBaseOutputNumber, 0},
    {"GetStripTypeArray", &JS_EffectPatch::GetStripTypeArray, 0},
    {"GetPatchBayTypeArray", &JS_EffectPatch::GetPatchBayTypeArray, 0},
};

// In the orders the arrays give them.
constexpr const char* cPatchStripTypeNames[] = {"channel", "fxreturn", "aux",   "group",
                                                "matrix",  "zk",       "mains", "vca"};
// The position plus one is the group number that goes into the high byte of a physical output, so
// "foh" is 3. Reordering the names changes both the patches built from them and the array scripts
// get.
constexpr const char* cPatchOutputGroupNames[] = {"stage1", "stage2", "foh", "fohmisc",
                                                  "trackmill"};
// By the patch's input type.
constexpr const char* cInputTypeNames[] = {"Insert", "BusOut", "DirectOut", "Monitor"};

// Shared by all EffectPatch objects and empty until InitTypeMaps runs, which is why the lookups
// call it first.
JS_KeywordTable sStripTypeMap;
JS_KeywordTable sPatchbayTypeMap;

// Numbers the names from 1, which leaves 0 free to mean an unknown word. A table that already has
// entries is left alone, so repeated calls are harmless.
template <size_t N> void FillFromOne(JS_KeywordTable& outTable, const char* const (&inNames)[N])
{
    if (!outTable.empty())
        return;
    for (size_t i = 0; i < N; ++i)
        outTable[inNames[i]] = static_cast<int32_t>(i) + 1;
}

// The keys are stored just as the name lists spell them, so a new name must be written there in
// its normalised form or the search will not match it.
int32_t LookupPatchName(const JS_KeywordTable& inTable, const Cmn_String& inName)
{
    const auto found = inTable.find(JS_NormaliseKeyword(inName, true).c_str());
    return found != inTable.end() ? found->second : 0;
}

// The strip of a type name and a 1-based number at arguments inFirst and inFirst + 1.
DM_StripType PatchStripAt(const JS_Call& inCall, int32_t inFirst)
{
    const int32_t type = JS_EffectPatch::GetStripTypeByName(inCall.GetText(inFirst));
    const int32_t number = inCall.GetInt(inFirst + 1);
    // Scripts count strips from 1 and the strip type counts from 0: "aux" and 5 become type 3 and
    // index 4. An unknown name arrives here as type 0.
    return DM_StripType::Make(static_cast<uint32_t>(type), static_cast<uint32_t>(number - 1));
}

// The patch the constructor's form builds; false when the form refuses (a wrong count is
// reported, an unknown patch-bay name only traced).
bool BuildPatch(JS_Call& ioCall, DM_EffectPatch& outPatch)
{
    switch (ioCall.GetCount())
    {
    // Without arguments the patch stays as its default constructor left it.
    case 0:
        return true;
    case 2:
        outPatch.InitAsMonitor(PatchStripAt(ioCall, 0));
        return true;
    case 3:
    {
        const DM_StripType strip = PatchStripAt(ioCall, 0);
        // A script's insert 1 is slot 0; GetOutputSWInsertNumber adds the 1 back.
        outPatch.InitAsInsert(strip, ioCall.GetInt(2) - 1);
        return true;
    }
    case 5:
    {
        const DM_StripType input = PatchStripAt(ioCall, 0);
        const DM_StripType output = PatchStripAt(ioCall, 2);
        outPatch.InitAsStripOutput(input, output, ioCall.GetBool(4));
        return true;
    }
    case 6:
    {
        const DM_StripType input = PatchStripAt(ioCall, 0);
        const int32_t group = JS_EffectPatch::GetPatchbayTypeByName(ioCall.GetText(2));
        // Stopped here because 0 would otherwise be packed as the group byte.
        if (group == 0)
            return false;
        // The group sits in the high byte and the 0-based output in the low one: "foh" with output
        // 2 gives 3 << 8 | 1, or 0x0301. The mask keeps the output from spilling into the group.
        const auto output = static_cast<uint16_t>(group << 8 | ((ioCall.GetInt(3) - 1) & 0xFF));
        outPatch.InitAsAToDOutput(input, DM_PatchBayIO::FromRaw(output), ioCall.GetInt(4),
                                  ioCall.GetBool(5));
        return true;
    }
    default:
        return ioCall.ReportError("EffectPatch::Constructor - Wrong number of parameters: %d",
                                  ioCall.GetCount());
    }
}

// Null when the object carries no patch; the callers then fail the call.
const JS_EffectPatch* PatchCall(const JS_Call& inCall)
{
    return inCall.GetThis<JS_EffectPatch>();
}

template <size_t N> bool PatchNameArray(JS_Call& ioCall, const char* const (&inNames)[N])
{
    std::vector<Cmn_String> names;
    for (const char* name : inNames)
        names.emplace_back(name);
    ioCall.SetTextArray(names);
    return true;
}
} // namespace

const JS_ClassDef JS_EffectPatch::cClass = {
    "EffectPatch", &JS_EffectPatch::Constructor, cEffectPatchFunctions, {}};
namespace
{
// Stands below cClass because objects in one source file are initialised in the order of their
// definitions.
const JS_ClassRegistrar sEffectPatchRegistration(JS_EffectPatch::cClass);
} // namespace

void JS_EffectPatch::InitTypeMaps()
{
    FillFromOne(sStripTypeMap, cPatchStripTypeNames);
    FillFromOne(sPatchbayTypeMap, cPatchOutputGroupNames);
}

int32_t JS_EffectPatch::GetStripTypeByName(const Cmn_String& inName)
{
    // Needed here too, since this public function may be called before an EffectPatch has been
    // constructed.
    InitTypeMaps();
    const int32_t type = LookupPatchName(sStripTypeMap, inName);
    if (type == 0)
        JS_Trace("JS_EffectPatch::GetStripTypeByName: The parameter \"%s\" isn't valid.\n",
                 inName.c_str());
    return type;
}

int32_t JS_EffectPatch::GetPatchbayTypeByName(const Cmn_String& inName)
{
    InitTypeMaps();
    const int32_t group = LookupPatchName(sPatchbayTypeMap, inName);
    if (group == 0)
        JS_Trace("Invalid patchbay name: '%s'", inName.c_str());
    return group;
}

bool JS_EffectPatch::Constructor(JS_Call& ioCall)
{
    InitTypeMaps();
    // Built on the stack first, so a refused form ends without an allocated object.
    DM_EffectPatch patch;
    if (!BuildPatch(ioCall, patch))
        return false;
    return ioCall.SetPrivate(new JS_EffectPatch(patch));
}

bool JS_EffectPatch::IsValidForRackPos(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EffectPatch::IsValidForRackPos", 1))
        return false;
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    // The rack position is passed on as the script gave it, without the shift by one used for
    // strips and insert slots.
    ioCall.SetBool(patch->mEffectPatch.IsValidForRackPos(ioCall.GetInt(0)));
    return true;
}

bool JS_EffectPatch::PlugInIsCompatible(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("EffectPatch::PlugInIsCompatible", 2))
        return false;
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    ioCall.SetBool(patch->mEffectPatch.PlugInIsCompatible(ioCall.GetInt(0), ioCall.GetInt(1)));
    return true;
}

bool JS_EffectPatch::GetInputType(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    // The mask keeps the index within the four names; a type of 2 reads "DirectOut".
    ioCall.SetText(cInputTypeNames[patch->mEffectPatch.GetInputType() & 3]);
    return true;
}

bool JS_EffectPatch::GetInputStrip(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    // The Strip object becomes the call's result, so a failure to build it fails this call as
    // well.
    return JS_Strip::ConstructFor(ioCall, patch->mEffectPatch.GetInputStripType(),
                                  "EffectPatch::GetInputStrip");
}

bool JS_EffectPatch::GetOutputSWInsertNumber(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    const int32_t index = patch->mEffectPatch.GetInsertSlot();
    // An insert without a slot has no number.
    ioCall.SetInt(Cmn_VERIFY(index >= 0) ? index + 1 : 0);
    return true;
}

bool JS_EffectPatch::IsStripNotAToDOutput(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    ioCall.SetBool(patch->mEffectPatch.IsStripNotAToDOutput());
    return true;
}

bool JS_EffectPatch::GetOutputStrip(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    return JS_Strip::ConstructFor(ioCall, patch->mEffectPatch.GetOutputStripType(),
                                  "EffectPatch::GetOutputStrip");
}

bool JS_EffectPatch::GetBaseOutputType(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    const DM_PatchBayIO output = patch->mEffectPatch.GetAToDOutput();
    ioCall.SetText(DM_PatchBayIO::GetIOGroupLabel(false, output.GetType()));
    return true;
}

bool JS_EffectPatch::GetBaseOutputNumber(JS_Call& ioCall)
{
    const JS_EffectPatch* patch = PatchCall(ioCall);
    if (patch == nullptr)
        return false;
    // The stored index counts from 0, scripts count from 1.
    ioCall.SetInt(patch->mEffectPatch.GetAToDOutput().GetIndex() + 1);
    return true;
}

// Reads only the fixed name list, so it also answers for an object without a patch.
bool JS_EffectPatch::GetStripTypeArray(JS_Call& ioCall)
{
    return PatchNameArray(ioCall, cPatchStripTypeNames);
}

bool JS_EffectPatch::GetPatchBayTypeArray(JS_Call& ioCall)
{
    return PatchNameArray(ioCall, cPatchOutputGroupNames);
}
