/*
 * Lets scripts read and change which data of which strips stays put when a snapshot is recalled. A
 * call hands its arguments to ScopeAndStrip, which turns scope name, type keyword and number into
 * the scope number and DM_StripType that the console works with. The two tables behind it are
 * built on first use and only read afterwards. Bad names or numbers are traced and the script goes
 * on, while a wrong argument count or a wrong object makes the method return false.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_RecallSafeGrid.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"

#include <map>

namespace
{
// The number in an entry is the argument count of the function; where the method also calls
// CheckCount, both numbers must agree.
constexpr JS_FunctionDef cRecallSafeGridFunctions[] = {
    {"SetRecallSafe", &JS_RecallSafeGrid::SetRecallSafe, 4},
    {"GetRecallSafe", &JS_RecallSafeGrid::GetRecallSafe, 3},
    {"IsRecallSafable", &JS_RecallSafeGrid::IsRecallSafable, 2},
    {"GetRecallSafeTypeArray", &JS_RecallSafeGrid::GetRecallSafeTypeArray, 0},
    {"GetStripTypeArray", &JS_RecallSafeGrid::GetStripTypeArray, 0},
};

// In type order: the keyword of type k is entry k - 1.
constexpr const char* cGridStripTypes[] = {"input",  "fxreturn", "aux",   "group",
                                           "matrix", "zk",       "mains", "vca"};

// Built on the first call and then kept. The keys go through the same JS_NormaliseKeyword call as
// the names looked up in GetScopeByName; if only one side did, a name with capitals or blanks
// could miss its entry.
const std::map<Cmn_String, int32_t>& ScopeTable()
{
    static const std::map<Cmn_String, int32_t> sScopes = []
    {
        std::map<Cmn_String, int32_t> scopes;
        for (int32_t scope = eRecallSafeDataScope_Pre; scope <= eRecallSafeDataScope_ChSends;
             ++scope)
            scopes[JS_NormaliseKeyword(
                DM_RecallSafeScopeName(static_cast<ERecallSafeDataScope>(scope)), true)] = scope;
        return scopes;
    }();
    return sScopes;
}

// The keywords are stored as written, while GetStripTypeByName normalises what it looks up, so a
// new entry must already be in normalised form. Index 0, "input", becomes type 1 and index 7,
// "vca", type 8; 0 stays free for eStripType_None.
const std::map<Cmn_String, int32_t>& GridStripTypeTable()
{
    static const std::map<Cmn_String, int32_t> sTypes = []
    {
        std::map<Cmn_String, int32_t> types;
        for (size_t i = 0; i < std::size(cGridStripTypes); ++i)
            types[cGridStripTypes[i]] = static_cast<int32_t>(i) + 1;
        return types;
    }();
    return sTypes;
}

// The scope of argument 0 and the strip of arguments 1 and 2 (with inWithNumber); false, traced,
// when either is not there. A number beyond its type's strips would reach another strip's bit.
bool ScopeAndStrip(const JS_Call& inCall, bool inWithNumber, int32_t& outScope,
                   DM_StripType& outStrip)
{
    const Cmn_String scopeName = inCall.GetText(0);
    outScope = JS_RecallSafeGrid::GetScopeByName(scopeName);
    if (outScope == eRecallSafeDataScope_TotalNumber)
    {
        JS_Trace("Invalid recall safe data scope name: '%s'", scopeName.c_str());
        return false;
    }
    const Cmn_String typeName = inCall.GetText(1);
    const int32_t type = JS_RecallSafeGrid::GetStripTypeByName(typeName);
    // No trace here: GetStripTypeByName has already written one for the bad keyword.
    if (type == eStripType_None)
        return false;
    outStrip = DM_StripType(static_cast<EStripType>(type), 0);
    if (!inWithNumber)
        return true;
    const int32_t number = inCall.GetInt(2);
    // The type is 1 to 8 at this point, so it can index cStripCounts. Scripts count strips from 1
    // and DM_StripType from 0: number 1 becomes index 0, and the highest number accepted equals
    // the count.
    if (number < 1 || number > DM_StripType::cStripCounts[type])
    {
        JS_Trace("Invalid strip number '%d' for type '%s'.", number, typeName.c_str());
        return false;
    }
    outStrip = DM_StripType(static_cast<EStripType>(type), number - 1);
    return true;
}
} // namespace

const JS_ClassDef JS_RecallSafeGrid::cClass = {
    "RecallSafeGrid", &JS_RecallSafeGrid::Constructor, cRecallSafeGridFunctions, {}};
namespace
{
const JS_ClassRegistrar sRecallSafeGridRegistration(JS_RecallSafeGrid::cClass);
} // namespace

int32_t JS_RecallSafeGrid::GetScopeByName(const Cmn_String& inName)
{
    const auto found = ScopeTable().find(JS_NormaliseKeyword(inName, true));
    return found != ScopeTable().end() ? found->second : eRecallSafeDataScope_TotalNumber;
}

int32_t JS_RecallSafeGrid::GetStripTypeByName(const Cmn_String& inName)
{
    const auto found = GridStripTypeTable().find(JS_NormaliseKeyword(inName, true));
    if (found != GridStripTypeTable().end())
        return found->second;
    JS_Trace("JS_RecallSafeGrid::GetStripTypeByName: The parameter \"%s\" isn't valid.\n",
             inName.c_str());
    return eStripType_None;
}

// Either source is enough, so clearing the grid bit through SetRecallSafe doesn't turn the answer
// to false while the strip's own switch is on. Without a console the answer is false.
bool JS_RecallSafeGrid::IsSafe(int32_t inScope, DM_StripType inStrip)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return false;
    return console->IsStripRecallSafe(inScope, inStrip) ||
           DM_GetStripBoolControlValue(console->mStrips, inStrip, eBoolControlType_Safe);
}

bool JS_RecallSafeGrid::Constructor(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new Record);
}

bool JS_RecallSafeGrid::SetRecallSafe(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("RecallSafeGrid::SetRecallSafe", 4))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    int32_t scope = 0;
    DM_StripType strip;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The arguments are examined before the console is tested, so a bad one is traced even without
    // a console. Returning true lets the script go on with nothing changed.
    if (!ScopeAndStrip(ioCall, true, scope, strip) || console == nullptr)
        return true;
    // The whole grid is one property: a copy changed in one bit is requested, so that clients and
    // the saved show see the change like any other.
    DM_SnapshotRecallSafe grid = console->mRecallSafe[0].GetValue();
    grid.SetSafe(scope, strip, ioCall.GetBool(3));
    console->mRecallSafe[0].RequestSetValue(grid);
    return true;
}

bool JS_RecallSafeGrid::GetRecallSafe(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("RecallSafeGrid::GetRecallSafe", 3))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    int32_t scope = 0;
    DM_StripType strip;
    // The order of the && matters: scope and strip are usable only once ScopeAndStrip has
    // succeeded. Bad arguments therefore read as false.
    ioCall.SetBool(ScopeAndStrip(ioCall, true, scope, strip) && IsSafe(scope, strip));
    return true;
}

bool JS_RecallSafeGrid::IsRecallSafable(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("RecallSafeGrid::IsRecallSafable", 2))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    int32_t scope = 0;
    DM_StripType strip;
    // No strip number is asked for, so the strip has index 0 and only its type counts.
    ioCall.SetBool(ScopeAndStrip(ioCall, false, scope, strip) &&
                   DM_SnapshotDataTypeAppliesToStrip(scope, strip.GetType()));
    return true;
}

// ScopeTable makes its keys from these same names, so a script can pass an entry back as a scope
// name.
bool JS_RecallSafeGrid::GetRecallSafeTypeArray(JS_Call& ioCall)
{
    std::vector<Cmn_String> names;
    for (int32_t scope = eRecallSafeDataScope_Pre; scope <= eRecallSafeDataScope_ChSends; ++scope)
        names.emplace_back(DM_RecallSafeScopeName(static_cast<ERecallSafeDataScope>(scope)));
    ioCall.SetTextArray(names);
    return true;
}

bool JS_RecallSafeGrid::GetStripTypeArray(JS_Call& ioCall)
{
    std::vector<Cmn_String> keywords(std::begin(cGridStripTypes), std::end(cGridStripTypes));
    ioCall.SetTextArray(keywords);
    return true;
}
