/*
 * Turns script calls on a Patchbay object into requests on the console's patch properties. The
 * constructor picks one of four subclasses by kind name and stores it as the object's private
 * record, and the SetPatchPoint native hands its seven arguments to that subclass's virtual. A
 * patch resolves its names through the keyword tables, then checks its numbers against the strip
 * type and I/O group, and makes its request last, so nothing is half applied when an argument is
 * refused. The inserts and outputs kinds share one helper, the inputs kind writes to the strip's
 * input, and the directs kind goes through a console-wide assignment command.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Patchbay.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
// The last number of an entry is its argument count. It matches the count the native checks for
// itself; the two array natives take no arguments and check none.
constexpr JS_FunctionDef cPatchbayFunctions[] = {
    {"SetPatchPoint", &JS_Patchbay::SetPatchPointNative, 7},
    {"GetNumPatchPoints", &JS_Patchbay::GetNumPatchPoints, 1},
    {"GetNumPatchbayOutputsAvailable", &JS_Patchbay::GetNumPatchbayOutputsAvailable, 1},
    {"CanHandleIOType", &JS_Patchbay::CanHandleIOTypeNative, 1},
    {"GetPositionTypeArray", &JS_Patchbay::GetPositionTypeArray, 0},
    {"GetPatchbayTypesArray", &JS_Patchbay::GetPatchbayTypesArray, 0},
};

// The pick-off table uses 0 to 2, and 0 is "top", so a miss needs a value outside that range
// instead of the 0 the side lookup uses.
constexpr int32_t cNoPickOff = 6;
// Bit 11. The group number sits from bit 8 up, and groups 1 to 5 need only bits 8 to 10, so the
// flag does not run into it.
constexpr uint16_t cPatchInputFlag = 0x800;

using PatchbayKeywordTable = std::map<std::string, int32_t>;
// The tables are local statics, built on first use, so a lookup finds its table ready whatever the
// order of static initialisation. Keys must be written in normalised form, lower case without
// blanks or hyphens, or no script name will match them.
const PatchbayKeywordTable& PatchbaySideTable()
{
    // A mono strip has one side, and it shares the value of left.
    static const PatchbayKeywordTable sTable = {{"l", 1},    {"left", 1}, {"1", 1},     {"m", 1},
                                                {"mono", 1}, {"r", 2},    {"right", 2}, {"2", 2}};
    return sTable;
}
const PatchbayKeywordTable& PatchbayStripTypeTable()
{
    // "vca" is a known name but has no audio strips: NumberAudioStrips gives 0 for it, so
    // PatchNumbersAreValid refuses every strip number.
    static const PatchbayKeywordTable sTable = {
        {"input", eStripType_Input_MicLine},  {"fxreturn", eStripType_Input_FXReturn},
        {"aux", eStripType_Output_Aux},       {"group", eStripType_Output_Group},
        {"matrix", eStripType_Output_Matrix}, {"zk", eStripType_Output_ZK},
        {"mains", eStripType_Output_LCR},     {"vca", eStripType_VCA}};
    return sTable;
}
// In the order the arrays give them.
constexpr const char* cPickOffNames[] = {"top", "insert", "prepostfader"};
// Keep these names in step with the keys of PatchbayTypeTable: scripts get them from
// GetPatchbayTypesArray and may pass them straight back to the lookups.
constexpr const char* cPatchbayTypeNames[] = {"stage1", "stage2", "foh", "fohmisc", "trackmill"};
const PatchbayKeywordTable& PatchbayPickOffTable()
{
    static const PatchbayKeywordTable sTable = {{"top", 0}, {"insert", 1}, {"prepostfader", 2}};
    return sTable;
}
const PatchbayKeywordTable& PatchbayTypeTable()
{
    static const PatchbayKeywordTable sTable = {{"stage1", ePatchBayType_Stage1},
                                                {"stage2", ePatchBayType_Stage2},
                                                {"foh", ePatchBayType_FOH},
                                                {"fohmisc", ePatchBayType_FOHMisc},
                                                {"trackmill", ePatchBayType_Assignables}};
    return sTable;
}

// The table's value for the name, or the fallback (the caller traces).
bool FindPatchbayKeyword(const PatchbayKeywordTable& inTable, const Cmn_String& inName,
                         int32_t& outValue)
{
    const auto found = inTable.find(JS_NormaliseKeyword(inName, true).c_str());
    // A miss leaves outValue untouched. Each lookup relies on this: it presets its own "none"
    // value and returns that when the search fails.
    if (found == inTable.end())
        return false;
    outValue = found->second;
    return true;
}

// The strips of a kind the console has room for; 0 for a kind without audio strips.
int32_t NumberAudioStrips(int32_t inType)
{
    switch (inType)
    {
    case eStripType_Input_MicLine:
        return cMaxNumberMicLineInputStrips;
    case eStripType_Input_FXReturn:
        return cMaxNumberFXReturnInputStrips;
    case eStripType_Output_Aux:
        return cMaxNumberAuxOutputStrips;
    case eStripType_Output_Group:
        return cMaxNumberGroupOutputStrips;
    case eStripType_Output_Matrix:
        return cMaxNumberMatrixOutputStrips;
    case eStripType_Output_ZK:
        return cMaxNumberZKOutputStrips;
    case eStripType_Output_LCR:
        return cMaxNumberLCROutputStrips;
    // With a limit of 0, no 1-based strip number can pass the range check.
    default:
        return 0;
    }
}

// Numbers outside the console's strips or the group's points would address another strip or a
// point that does not exist: refused, traced.
bool PatchNumbersAreValid(int32_t inType, int32_t inStripNumber, int32_t inIONumber,
                          int32_t inPointsInGroup)
{
    // Both numbers are 1-based as the script gives them. The callers subtract 1 to index strips
    // and points, so a 0 let through here would become -1.
    if (inStripNumber < 1 || inStripNumber > NumberAudioStrips(inType))
    {
        JS_Trace("Patchbay::SetPatchPoint: The strip number %d isn't valid.\n", inStripNumber);
        return false;
    }
    // For a group of 8 points, 1 to 8 pass and 0 and 9 are refused; a group with no points refuses
    // every number.
    if (inIONumber < 1 || inIONumber > inPointsInGroup)
    {
        JS_Trace("Patchbay::SetPatchPoint: The I/O number %d isn't valid.\n", inIONumber);
        return false;
    }
    return true;
}

// Side 1 or 2, traced otherwise.
bool PatchSideIsValid(int32_t inSide, const Cmn_String& inName)
{
    // The callers use side - 1 as an array index, so the 0 of a failed side lookup must stop here.
    // Such a name leaves two trace lines, one from GetSideByName and one from this check.
    if (inSide == 1 || inSide == 2)
        return true;
    JS_Trace("Invalid channel side count for '%s'.", inName.c_str());
    return false;
}

// Packs a patch point into its raw 16 bits: the zero-based point at the bottom, the group from bit
// 8, and the input flag. Group 2, number 5 gives 0x204 as an output and 0xA04 as an input. The
// number must be checked beforehand: 0 would turn into -1 and set every bit, and a number above
// 256 would spill into the group bits.
DM_PatchBayIO PatchPoint(int32_t inGroup, int32_t inIONumber, bool inInput)
{
    return DM_PatchBayIO::FromRaw(
        static_cast<uint16_t>((inGroup << 8) | (inInput ? cPatchInputFlag : 0) | (inIONumber - 1)));
}

// The hardware-insert patch of the inserts and outputs kinds.
void PatchHWInsert(const Cmn_String& inStripType, int32_t inStripNumber, const Cmn_String& inSide,
                   const Cmn_String& inPatchbayType, int32_t inIONumber, bool inConnect)
{
    const int32_t type = JS_Patchbay::GetStripTypeByName(inStripType);
    if (type == eStripType_None)
        return;
    const int32_t side = JS_Patchbay::GetSideByName(inSide);
    if (!PatchSideIsValid(side, inSide))
        return;
    const int32_t group = JS_Patchbay::GetPatchbayTypeByName(inPatchbayType);
    // The group must be known before its points are counted below; the lookup has already traced
    // the miss.
    if (group == ePatchBayType_None)
        return;
    // An insert sends and returns: the point must exist both ways.
    const int32_t points = std::min(DM_PatchBayIO::GetNumberInputsInGroup(group),
                                    DM_PatchBayIO::GetNumberOutputsInGroup(group));
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // If a group had 16 inputs and 8 outputs, points would be 8, and number 9 would be refused
    // although an input 9 exists.
    if (console == nullptr || !PatchNumbersAreValid(type, inStripNumber, inIONumber, points))
        return;
    // Strips are addressed from 0, so script strip 1 becomes 0. The range check above keeps the
    // cast to unsigned from wrapping.
    DM_AudioStrip* strip = console->mStrips.GetAudioStrip(
        DM_StripType::Make(static_cast<uint32_t>(type), static_cast<uint32_t>(inStripNumber - 1)));
    // One value stands for both directions of the insert, stored in its output form without the
    // input flag. A disconnect writes an empty patch whatever point the strip was on, but its
    // names and numbers still have to pass the checks above.
    if (strip != nullptr)
        strip->mHWInsertPatch[side - 1].RequestSetValue(
            inConnect ? PatchPoint(group, inIONumber, false) : DM_PatchBayIO());
}

void PatchbayTextArray(JS_Call& ioCall, std::span<const char* const> inNames)
{
    std::vector<Cmn_String> names;
    for (const char* name : inNames)
        names.emplace_back(name);
    ioCall.SetTextArray(names);
}
} // namespace

const JS_ClassDef JS_Patchbay::cClass = {
    "Patchbay", &JS_Patchbay::Constructor, cPatchbayFunctions, {}};
namespace
{
// Stands after cClass because objects within one source file are initialised in order of
// definition, so the registrar receives a finished class definition.
const JS_ClassRegistrar sPatchbayRegistration(JS_Patchbay::cClass);
} // namespace

int32_t JS_Patchbay::GetSideByName(const Cmn_String& inName)
{
    int32_t side = 0;
    if (!FindPatchbayKeyword(PatchbaySideTable(), inName, side))
        JS_Trace("Invalid side: '%s'", inName.c_str());
    return side;
}

int32_t JS_Patchbay::GetStripTypeByName(const Cmn_String& inName)
{
    int32_t type = eStripType_None;
    if (!FindPatchbayKeyword(PatchbayStripTypeTable(), inName, type))
        JS_Trace("JS_Patchbay::GetStripTypeByName: The parameter \"%s\" isn't valid.\n",
                 inName.c_str());
    return type;
}

int32_t JS_Patchbay::GetPickOffPointByName(const Cmn_String& inName)
{
    int32_t point = cNoPickOff;
    if (!FindPatchbayKeyword(PatchbayPickOffTable(), inName, point))
        JS_Trace("Invalid pick-off point name: '%s'", inName.c_str());
    return point;
}

int32_t JS_Patchbay::GetPatchbayTypeByName(const Cmn_String& inName)
{
    int32_t group = ePatchBayType_None;
    if (!FindPatchbayKeyword(PatchbayTypeTable(), inName, group))
        JS_Trace("Invalid patchbay name: '%s'\n", inName.c_str());
    return group;
}

bool JS_Patchbay::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Patchbay::Constructor", 1))
        return false;
    const Cmn_String kind = ioCall.GetText(0);
    JS_Patchbay* patchbay = nullptr;
    // Kind names are compared as they come, without JS_NormaliseKeyword, so a hyphen or blank that
    // a strip or patchbay name may contain makes a kind name invalid. An unknown kind reports its
    // error before anything is allocated.
    if (kind.Compare("directs", false) == 0)
        patchbay = new JS_DirectsPatchbay;
    else if (kind.Compare("inputs", false) == 0)
        patchbay = new JS_InputsPatchbay;
    else if (kind.Compare("inserts", false) == 0)
        patchbay = new JS_InsertsPatchbay;
    else if (kind.Compare("outputs", false) == 0)
        patchbay = new JS_OutputsPatchbay;
    else
        return ioCall.ReportError("Patchbay::Constructor - Invalid Patchbay type");
    return ioCall.SetPrivate(patchbay);
}

bool JS_Patchbay::SetPatchPointNative(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Patchbay::SetPatchPoint", 7))
        return false;
    auto* patchbay = ioCall.GetThis<JS_Patchbay>();
    if (patchbay == nullptr)
        return false;
    // The arguments are strip type, strip number, side, pick-off, patchbay type, I/O number and
    // connect. For example, ("input", 3, "left", "top", "stage1", 5, true) on an "inputs" object
    // asks mInput[0] of mMicLineStrips[2] to take the fifth input of stage1. The pick-off has to
    // be passed for every kind, though only the directs kind reads it.
    patchbay->SetPatchPoint(ioCall.GetText(0), ioCall.GetInt(1), ioCall.GetText(2),
                            ioCall.GetText(3), ioCall.GetText(4), ioCall.GetInt(5),
                            ioCall.GetBool(6));
    // True even when the patch was refused: a bad name or number does not end the script, which
    // gets no result to tell it so.
    return true;
}

bool JS_Patchbay::GetNumPatchPoints(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Patchbay::GetNumPatchPoints", 1))
        return false;
    // The object is checked but its kind does not matter: the count is the same for all four.
    if (ioCall.GetThis<JS_Patchbay>() == nullptr)
        return false;
    const int32_t group = GetPatchbayTypeByName(ioCall.GetText(0));
    // Counts the group's inputs. An unknown name gives 0 without putting the "none" group to
    // DM_PatchBayIO.
    ioCall.SetInt(group != ePatchBayType_None ? DM_PatchBayIO::GetNumberInputsInGroup(group) : 0);
    return true;
}

bool JS_Patchbay::GetNumPatchbayOutputsAvailable(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Patchbay::GetNumPatchbayOutputsAvailable", 1))
        return false;
    if (ioCall.GetThis<JS_Patchbay>() == nullptr)
        return false;
    const int32_t group = GetPatchbayTypeByName(ioCall.GetText(0));
    // This is the group's whole output count, the same limit the directs kind checks against;
    // outputs already in use are not subtracted here.
    ioCall.SetInt(group != ePatchBayType_None ? DM_PatchBayIO::GetNumberOutputsInGroup(group) : 0);
    return true;
}

bool JS_Patchbay::CanHandleIOTypeNative(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Patchbay::CanHandleIOType", 1))
        return false;
    auto* patchbay = ioCall.GetThis<JS_Patchbay>();
    if (patchbay == nullptr)
        return false;
    // Goes through the virtual, so the answer depends on the kind. Kinds that keep the base
    // version say true to any text, even an unknown name, as they never look it up.
    ioCall.SetBool(patchbay->CanHandleIOType(ioCall.GetText(0)));
    return true;
}

bool JS_Patchbay::GetPositionTypeArray(JS_Call& ioCall)
{
    if (ioCall.GetThis<JS_Patchbay>() == nullptr)
        return false;
    PatchbayTextArray(ioCall, cPickOffNames);
    return true;
}

bool JS_Patchbay::GetPatchbayTypesArray(JS_Call& ioCall)
{
    if (ioCall.GetThis<JS_Patchbay>() == nullptr)
        return false;
    PatchbayTextArray(ioCall, cPatchbayTypeNames);
    return true;
}

void JS_InputsPatchbay::SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                                      const Cmn_String& inSide, const Cmn_String&,
                                      const Cmn_String& inPatchbayType, int32_t inIONumber,
                                      bool inConnect)
{
    const int32_t group = GetPatchbayTypeByName(inPatchbayType);
    if (group == ePatchBayType_None)
        return;
    const int32_t type = GetStripTypeByName(inStripType);
    if (type == eStripType_None)
        return;
    const int32_t side = GetSideByName(inSide);
    if (!PatchSideIsValid(side, inSide))
        return;
    // Only channels and FX returns take inputs.
    if (type != eStripType_Input_MicLine && type != eStripType_Input_FXReturn)
        return;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The limit used is that of the strip type just settled, so the number is in range for
    // whichever strip array is indexed below.
    if (console == nullptr || !PatchNumbersAreValid(type, inStripNumber, inIONumber,
                                                    DM_PatchBayIO::GetNumberInputsInGroup(group)))
        return;
    // Both arms are cast to the common base so that the conditional has a single type and yields a
    // reference to the console's own strip, not a copy.
    DM_InputStrip& strip =
        type == eStripType_Input_MicLine
            ? static_cast<DM_InputStrip&>(console->mStrips.mMicLineStrips[inStripNumber - 1])
            : static_cast<DM_InputStrip&>(console->mStrips.mFXReturnStrips[inStripNumber - 1]);
    // Left or mono uses element 0 and right element 1. The point carries the input flag here,
    // unlike in the other kinds. A disconnect requests the empty patch and does not compare the
    // given point with the current one.
    strip.mInput[side - 1].RequestSetValue(inConnect ? PatchPoint(group, inIONumber, true)
                                                     : DM_PatchBayIO());
}

void JS_InsertsPatchbay::SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                                       const Cmn_String& inSide, const Cmn_String&,
                                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                                       bool inConnect)
{
    PatchHWInsert(inStripType, inStripNumber, inSide, inPatchbayType, inIONumber, inConnect);
}

bool JS_InsertsPatchbay::CanHandleIOType(const Cmn_String& inPatchbayType)
{
    const int32_t group = GetPatchbayTypeByName(inPatchbayType);
    // "stage1", "stage2", "fohmisc" and "trackmill" give true; "foh" gives false, and so does an
    // unknown name, after the lookup's trace line.
    return group != ePatchBayType_None && group != ePatchBayType_FOH;
}

void JS_OutputsPatchbay::SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                                       const Cmn_String& inSide, const Cmn_String&,
                                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                                       bool inConnect)
{
    PatchHWInsert(inStripType, inStripNumber, inSide, inPatchbayType, inIONumber, inConnect);
}

// Makes two requests: the pick-off point on the strip itself, then the output assignment on the
// console's command property. Everything that can refuse the call comes before the first of them.
void JS_DirectsPatchbay::SetPatchPoint(const Cmn_String& inStripType, int32_t inStripNumber,
                                       const Cmn_String& inSide, const Cmn_String& inPickOff,
                                       const Cmn_String& inPatchbayType, int32_t inIONumber,
                                       bool inConnect)
{
    const int32_t type = GetStripTypeByName(inStripType);
    if (type == eStripType_None)
        return;
    const int32_t channelSide = GetSideByName(inSide);
    if (!PatchSideIsValid(channelSide, inSide))
        return;
    const int32_t pickOff = GetPickOffPointByName(inPickOff);
    // Tested against the special value because 0 is a real pick-off, "top".
    if (pickOff == cNoPickOff)
        return;
    const int32_t group = GetPatchbayTypeByName(inPatchbayType);
    if (group == ePatchBayType_None)
        return;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !PatchNumbersAreValid(type, inStripNumber, inIONumber,
                                                    DM_PatchBayIO::GetNumberOutputsInGroup(group)))
        return;
    // The same reference serves twice: to find the strip, and to name the user of the output
    // further down.
    const DM_StripType stripRef =
        DM_StripType::Make(static_cast<uint32_t>(type), static_cast<uint32_t>(inStripNumber - 1));
    DM_AudioStrip* strip = console->mStrips.GetAudioStrip(stripRef);
    if (strip == nullptr)
        return;
    // The pick-off is held once per strip, not per side. Patching left with "insert" and then
    // right with "top" asks for 1 and then 0, which moves the left side too. It is also requested
    // on a disconnect.
    strip->mDirectOutPickOffPoint.RequestSetValue(pickOff);
    const ESide side = channelSide == 1 ? eSide_Left : eSide_Right;
    // Unassigned, the command names no strip and frees the output.
    DM_StripType user;
    if (inConnect)
    {
        DM_OutputUser stripOutput;
        if (stripOutput.InitAsStripOutput(stripRef, side, true))
            user = stripOutput.GetStripType();
        else
            Cmn_Assert::FailedVerify("stripOutput.InitAsStripOutput( stripRef, channelSide == 1 ? "
                                     "eSide_Left : eSide_Right, true )",
                                     __FILE__, __LINE__);
    }
    // The point counts on a disconnect as well, since it tells which output to free; the inserts
    // and inputs kinds simply clear the strip's own patch. It is built without the input flag, so
    // group 1, number 3 goes out as 0x102.
    console->mStripOutputAssignCommand.RequestSetValue(
        DM_StripOutputAssignCommand(user, side, true, PatchPoint(group, inIONumber, false), false));
}
