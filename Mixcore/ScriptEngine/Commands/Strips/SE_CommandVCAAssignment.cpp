// The strips' membership of the eight VCA groups: set, read and checked, against an expected
// value or between what the console plays and what it previews. The walks add a loop variable for
// the VCA group (its zero-based index) beside the strip kind and number.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

#include <cctype>
#include <functional>

namespace
{
using VCAMask = Cmn_SimpleBitMask<8, unsigned char>;
// The bound for every group index below. It has to match the eight bits of VCAMask, because
// HasVCABit and WithVCABit test against it before they touch the mask.
constexpr int32_t cVCAGroups = 8;
constexpr const char* cVCAGroupLine = "N1 is a VCA Group number, of 0 for all VCA strips.";
constexpr const char* cVCAKindLine = "S is a strip type, or \"all\", or \"inputs\" or \"outputs\".";
constexpr const char* cVCANumberLine = "N2 is a strip number, or 0 for all strips of that type.";

// An index outside the mask addresses no bit: reads give false, writes change nothing.
bool HasVCABit(const VCAMask& inMask, int32_t inIndex)
{
    return inIndex >= 0 && inIndex < cVCAGroups && inMask.IsSet(inIndex);
}
// The mask comes in by value, so the caller's copy keeps its bits and the changed one is returned.
// With bits 0 and 2 set, index 1 and true give bits 0, 1 and 2; index 8 gives the mask back as it
// came.
VCAMask WithVCABit(VCAMask inMask, int32_t inIndex, bool inMember)
{
    if (inIndex >= 0 && inIndex < cVCAGroups)
        inMask.Set(inIndex, inMember);
    return inMask;
}

// inIncluded is the membership that was found, not the one wanted: true reports a strip that is in
// the group without reason, false one that is absent. Callers compare first and call this only
// when the two sides differ.
void TraceVCADifference(int32_t inIndex, const SE_WalkedStrip& inStrip, bool inIncluded)
{
    // The index is widened before 1 is added, so the sum cannot overflow 32 bits, and the line
    // shows the group number as scripts write it: index 2 prints as VCA 3.
    gSE_ScriptEngine.Trace("VCA %lld, %s #%d is %s.\n", static_cast<long long>(inIndex) + 1,
                           SE_GetStripKindName(inStrip.mKind), inStrip.mNumber,
                           inIncluded ? "included when it shouldn't" : "missing");
}

// The walk over VCA groups and strips; VCA strips carry no membership and are passed over.
class SE_VCAWalkCommand : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;

protected:
    using Visit = std::function<void(int32_t inIndex, const SE_WalkedStrip&, DM_AudioStrip&)>;
    // Calls inVisit for each chosen group with each chosen audio strip, groups in the outer loop.
    // Word 1 gives the group, words 2 and 3 the strips. A visitor may evaluate script expressions,
    // which then see the loop variables as they stand for that visit. Without a console nothing is
    // visited and no variable is touched.
    void Walk(const Visit& inVisit)
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return;
        // Taken before the loop, which overwrites the variable that word 1 may name. The saved
        // value gives the loop bounds and is put back at the end.
        const SE_Value group = Value(1);
        const char* groupWord = Word(1);
        // Word 1 counts as a variable when it starts with a letter or an underscore; a number such
        // as 3 does not. The cast matters because isalpha is undefined for negative char values.
        const bool groupIsVariable =
            std::isalpha(static_cast<unsigned char>(*groupWord)) || *groupWord == '_';
        const Cmn_String groupVariable =
            groupIsVariable ? SE_VariableName(groupWord) : Cmn_String();
        if (groupIsVariable)
            gSE_ScriptEngine.GetVariable(groupVariable); // found or created before the walk
        SE_StripWalk walk(Word(2), Word(3), true);
        if (walk.HasKinds())
        {
            // 0 walks indexes 0 to 7, while 3 walks index 2 alone. The smallest integer is left as
            // it is, since subtracting 1 would overflow; it is negative and so still addresses no
            // bit.
            const int32_t v = group.AsInteger();
            // Any other number is one index, which may address no bit.
            const int32_t single = v > INT32_MIN ? v - 1 : v;
            const int32_t first = v == 0 ? 0 : single;
            const int32_t last = v == 0 ? cVCAGroups - 1 : single;
            for (int32_t index = first; index <= last; ++index)
            {
                // The variable holds the zero-based index, even for a single group: called with a
                // variable of value 3, it reads 2 during the walk. It is looked up by name for
                // each group, so no reference is kept across the visits.
                if (groupIsVariable)
                    gSE_ScriptEngine.GetVariable(groupVariable).SetNumber(index);
                walk.ForEachStrip(
                    [&](const SE_WalkedStrip& inStrip)
                    {
                        if (inStrip.mKind == eStripType_VCA)
                            return;
                        // A strip type for which the console gives no audio strip is passed over,
                        // so visitors receive a reference and need no null test.
                        if (DM_AudioStrip* strip =
                                console->mStrips.GetAudioStrip(inStrip.mStripType))
                            inVisit(index, inStrip, *strip);
                    });
            }
        }
        // Runs even when the strip words named no kind and the loop was skipped, so past the
        // console check the script gets its variable back with the value it passed in.
        if (groupIsVariable)
            gSE_ScriptEngine.GetVariable(groupVariable) = group;
    }
};

class SE_CommandSetVCAAssignment : public SE_VCAWalkCommand
{
public:
    using SE_VCAWalkCommand::SE_VCAWalkCommand;
    bool Execute() override
    {
        // The scope needs a name: it then lasts until Execute returns and covers every visit,
        // where an unnamed temporary would end before the walk began.
        const SE_ForceOnlineScope online;
        Walk(
            [&](int32_t inIndex, const SE_WalkedStrip&, DM_AudioStrip& ioStrip)
            {
                // Evaluated anew in each visit rather than once up front, so that B may be an
                // expression over the loop variables and differ from strip to strip.
                const bool member = gSE_ScriptEngine.EvalBool(Word(4));
                // The property holds the whole mask, so the one bit is merged into the value read
                // in this visit and the other seven are requested as they were.
                ioStrip.mVCAMembership.RequestSetValue(
                    WithVCABit(ioStrip.mVCAMembership.GetValue(), inIndex, member));
            });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("SetVCAAssignment N1 S N2 B",
                     "Set the N1th VCA Assignment of the N2th strip of type S to B.");
        SE_StripHelp("", "N1 is a VCA Group number, or 0 for all VCA strips.");
        SE_StripHelp("", cVCAKindLine);
        SE_StripHelp("", cVCANumberLine);
    }
    static SE_CommandRegistration sRegistration;
};
// The two 4s are the least and the most words accepted, and the kinds follow in word order.
// Execute relies on this when it reads word 4 without asking whether it is there.
SE_CommandRegistration SE_CommandSetVCAAssignment::sRegistration(
    "SetVCAAssignment", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandSetVCAAssignment, 4, 4, cSE_Number, cSE_String, cSE_Number,
                           cSE_Number>,
    &SE_CommandSetVCAAssignment::Help, nullptr);

// Not a walk: one group of one strip, read as it is now.
class SE_CommandGetVCAAssignment : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Unlike in the walks, 0 does not stand for all groups here: the command returns one
        // answer, so only 1 to 8 pass. After a warning the result is left unwritten.
        const int32_t v = Value(1).AsInteger();
        if (v < 1 || v > cVCAGroups)
        {
            gSE_ScriptEngine.ScriptWarning("VCA number out of range: %d [1-%d]\n", v, cVCAGroups);
            return true;
        }
        const int32_t kind = SE_ParseStripName(Value(2).AsString().c_str());
        const int32_t number = Value(3).AsInteger();
        const int32_t count = SE_GetNumberStrips(kind);
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", number, count);
            return true;
        }
        // VCA strips belong to no VCA group.
        const DM_AudioStrip* strip =
            kind == eStripType_VCA ? nullptr
                                   : console->mStrips.GetAudioStrip(SE_MakeStripType(kind, number));
        // A missing audio strip, which includes the VCA kind, gives 0 rather than a warning. The
        // group number becomes a bit index here, so group 1 reads bit 0.
        Result(4).SetBool(strip && HasVCABit(strip->mVCAMembership.GetValue(), v - 1));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetVCAAssignment N1 S N2 B", "If N2th strip of type S is a member of the "
                                                   "N1th VCA Group, a 1 is returned in B, else 0.");
        SE_StripHelp("", "N1 is a VCA Group number.");
        SE_StripHelp("", "S is a strip type.");
        SE_StripHelp("", "N2 is a strip number.");
        SE_StripHelp("", "B tells you if strip is a member of VCA Group.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetVCAAssignment::sRegistration(
    "GetVCAAssignment", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetVCAAssignment, 4, 4, cSE_Number, cSE_String, cSE_Number,
                           cSE_Number>,
    &SE_CommandGetVCAAssignment::Help, nullptr);

class SE_CommandTraceVCAAssignmentDiff : public SE_VCAWalkCommand
{
public:
    using SE_VCAWalkCommand::SE_VCAWalkCommand;
    bool Execute() override
    {
        const SE_ForceOnlineScope online;
        Walk(
            [&](int32_t inIndex, const SE_WalkedStrip& inStrip, DM_AudioStrip& inAudio)
            {
                const bool expected = gSE_ScriptEngine.EvalBool(Word(4));
                // An index outside the mask reads as not a member. With N1 as 9 and B as 1, each
                // strip visited is therefore traced as missing from VCA 9.
                const bool actual = HasVCABit(inAudio.mVCAMembership.GetValue(), inIndex);
                if (expected != actual)
                    TraceVCADifference(inIndex, inStrip, actual);
            });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceVCAAssignmentDiff N1 S N2 B",
                     "Trace difference(s) if the N1th VCA assignment of the strip is not B.");
        SE_StripHelp("", cVCAGroupLine);
        SE_StripHelp("", cVCAKindLine);
        SE_StripHelp("", cVCANumberLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceVCAAssignmentDiff::sRegistration(
    "TraceVCAAssignmentDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceVCAAssignmentDiff, 4, 4, cSE_Number, cSE_String,
                           cSE_Number, cSE_Number>,
    &SE_CommandTraceVCAAssignmentDiff::Help, nullptr);

// In the preview scope the current value is the previewed one; without preview both are live.
class SE_CommandTraceVCAAssignmentPreviewDiff : public SE_VCAWalkCommand
{
public:
    using SE_VCAWalkCommand::SE_VCAWalkCommand;
    bool Execute() override
    {
        const DM_ForceOfflineScope preview(true);
        Walk(
            [&](int32_t inIndex, const SE_WalkedStrip& inStrip, DM_AudioStrip& inAudio)
            {
                // The live membership is the side reported and the preview is the reference: a
                // strip that is in the group live but not in the preview is traced as included
                // when it shouldn't.
                const bool online = HasVCABit(inAudio.mVCAMembership.GetOnlineValue(), inIndex);
                const bool offline = HasVCABit(inAudio.mVCAMembership.GetValue(), inIndex);
                if (online != offline)
                    TraceVCADifference(inIndex, inStrip, online);
            });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("TraceVCAAssignmentPreviewDiff N1 S N2",
                     "Trace online/offline difference(s) in members for N1th VCA assignment for "
                     "the N2th strip of type S.");
        SE_StripHelp("", cVCAGroupLine);
        SE_StripHelp("", cVCAKindLine);
        SE_StripHelp("", cVCANumberLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceVCAAssignmentPreviewDiff::sRegistration(
    "TraceVCAAssignmentPreviewDiff", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandTraceVCAAssignmentPreviewDiff, 3, 3, cSE_Number, cSE_String,
                           cSE_Number>,
    &SE_CommandTraceVCAAssignmentPreviewDiff::Help, nullptr);
} // namespace
