// The bus configuration options that scripts read and change: the stereo links of the matrix and
// aux bus pairs, whether an aux pair's pan follows the channel pan, the aux buses' pick-off
// points, the pick-off of the matrix and ZK bus sources, and the master insert point of each kind
// of output bus. The link and pan changes are configuration: outside config mode they do nothing.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

#include <cctype>
#include <functional>
#include <string>

namespace
{
constexpr const char* cConfigurationCategory = "Configuration";
// Fixed, unlike the aux pairs, whose number follows the bus configuration: four pairs cover the
// matrices 1-8.
constexpr int32_t cMatrixPairs = 4;
// The master-insert kinds, in the console's order.
constexpr int32_t cInsertAux = 0, cInsertGroup = 1, cInsertMatrix = 2, cInsertZK = 3,
                  cInsertMains = 4;
// The bus-source pick-off flags: mains, groups, auxes, each the matrices' then the ZK mixes'.
constexpr int32_t cMainsSources = 0, cGroupSources = 2, cAuxSources = 4;

// Reads the configuration on each call, so the limits of the aux commands follow a change of the
// bus mode without anything to refresh.
int32_t BusCount(DM_SharedConsole& inConsole)
{
    return CME_ConfigDescriptor::GetNumberAuxSendsInUse(
        inConsole.mConfiguration.GetValue().mBusConfigMode);
}

// One kind of pair flag: its pairs' count, its warning, and the flag of a 1-based pair.
struct PairFlags
{
    // A format with two integers, filled with the rejected number and then the count; a new text
    // must keep that order.
    const char* mWarning;
    // A function rather than a number, because the aux count depends on the console's
    // configuration at the moment the command runs.
    std::function<int32_t(DM_SharedConsole&)> mCount;
    // Takes the pair as scripts count it, from 1, and each implementation subtracts 1 for its
    // index. It returns the property itself, so the same entry serves the Set command's request
    // and the Get command's reading. The caller checks the range first.
    std::function<DM_Property<bool>&(DM_SharedConsole&, int32_t)> mFlag;
};
const PairFlags cMatrixPairLinks{
    "Invalid matrix pair number: %d (0-%d).\n", [](DM_SharedConsole&) { return cMatrixPairs; },
    [](DM_SharedConsole& inConsole, int32_t inPair) -> DM_Property<bool>&
    {
        return DM_MatrixPairLinked(inConsole, inPair - 1);
    }};
// Two buses make a pair, so 16 buses in use give 8 pairs.
const PairFlags cAuxPairLinks{"Invalid aux pair number: %d (0-%d).\n",
                              [](DM_SharedConsole& inConsole) { return BusCount(inConsole) / 2; },
                              [](DM_SharedConsole& inConsole, int32_t inPair) -> DM_Property<bool>&
                              {
                                  // The first index separates two kinds of flag kept in one array:
                                  // 0 holds the links, 1 the pan flags used by cAuxPairPans.
                                  return inConsole.mAuxBusPairLinks[0][inPair - 1];
                              }};
// Shares count and warning with the aux links and differs only in the row of flags it reaches.
const PairFlags cAuxPairPans{"Invalid aux pair number: %d (0-%d).\n",
                             [](DM_SharedConsole& inConsole) { return BusCount(inConsole) / 2; },
                             [](DM_SharedConsole& inConsole, int32_t inPair) -> DM_Property<bool>&
                             {
                                 return inConsole.mAuxBusPairLinks[1][inPair - 1];
                             }};

// The flag description is a template argument, so one body makes three different command classes.
// Being bound by reference, the descriptions must remain objects at namespace scope.
template <const PairFlags& tFlags> class SE_SetPairFlagCommand : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        // Outside config mode the command ends before its words are evaluated, so even a wrong
        // pair number gives no warning.
        if (!console || !DM_ConfigModeSwitch(*console).GetValue())
            return true;
        const int32_t pair = gSE_ScriptEngine.EvalInteger(Word(1));
        const int32_t count = tFlags.mCount(*console);
        // Here 0 is accepted and stands for all pairs; a negative number or one above the count is
        // refused before any flag changes.
        if (pair < 0 || pair > count)
        {
            gSE_ScriptEngine.ScriptWarning(tFlags.mWarning, pair, count);
            return true;
        }
        // Evaluated once, ahead of the loop, so all pairs get the same value.
        const bool on = gSE_ScriptEngine.EvalBool(Word(2));
        // With pair 0 and a count of 4 this runs from 1 to 4; with pair 3 it runs from 3 to 3, a
        // single request.
        for (int32_t p = pair == 0 ? 1 : pair; p <= (pair == 0 ? count : pair); ++p)
            tFlags.mFlag(*console, p).RequestSetValue(on);
        return true;
    }
};

// The reading side of the same descriptions. It doesn't look at config mode, so scripts can query
// the flags at any time.
template <const PairFlags& tFlags> class SE_GetPairFlagCommand : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t pair = gSE_ScriptEngine.EvalInteger(Word(1));
        const int32_t count = tFlags.mCount(*console);
        // Starts at 1, unlike the Set command: 0 means all pairs there, and a query has one
        // variable for one flag. A refused number leaves that variable unchanged.
        if (pair < 1 || pair > count)
        {
            gSE_ScriptEngine.ScriptWarning(tFlags.mWarning, pair, count);
            return true;
        }
        Result(2).SetBool(tFlags.mFlag(*console, pair).GetValue());
        return true;
    }
};

using SE_CommandSetMatrixPairLink = SE_SetPairFlagCommand<cMatrixPairLinks>;
using SE_CommandGetMatrixPairLink = SE_GetPairFlagCommand<cMatrixPairLinks>;
using SE_CommandSetAuxPairLink = SE_SetPairFlagCommand<cAuxPairLinks>;
using SE_CommandGetAuxPairLink = SE_GetPairFlagCommand<cAuxPairLinks>;
using SE_CommandSetAuxPairPan = SE_SetPairFlagCommand<cAuxPairPans>;
using SE_CommandGetAuxPairPan = SE_GetPairFlagCommand<cAuxPairPans>;

// A registration whose help is a list of syntax and description lines.
template <class TCommand, ESE_WordType... tKinds>
SE_CommandRegistration Register(const char* inKeyword, void (*inHelp)())
{
    // Derived from the list of word kinds and used as both the minimum and the maximum, so a
    // command takes exactly the words it lists: cSE_Number, cSE_Variable gives 2 and 2.
    constexpr uint32_t count = sizeof...(tKinds);
    return SE_CommandRegistration(inKeyword, cConfigurationCategory,
                                  &SE_CreateStripCommand<TCommand, count, count, tKinds...>, inHelp,
                                  nullptr);
}

// A registration is an object at namespace scope, so the command is registered while the program
// starts. The help lambdas must capture nothing, or they would not convert to the plain function
// pointer that Register takes.
SE_CommandRegistration sSetMatrixPairLink =
    Register<SE_CommandSetMatrixPairLink, cSE_Number, cSE_Number>(
        "SetMatrixPairLink",
        []
        {
            SE_StripHelp("SetMatrixPairLink N B",
                         "Link the matrix pair number N if B is true, unlink otherwise.");
        });
// The last word is of kind cSE_Variable here, where the Set command has a second cSE_Number: it
// names the variable that receives the answer.
SE_CommandRegistration sGetMatrixPairLink =
    Register<SE_CommandGetMatrixPairLink, cSE_Number, cSE_Variable>(
        "GetMatrixPairLink",
        [] {
            SE_StripHelp("GetMatrixPairLink N V",
                         "Get in V if the matrix pair number N is linked.");
        });
SE_CommandRegistration sSetAuxPairLink = Register<SE_CommandSetAuxPairLink, cSE_Number, cSE_Number>(
    "SetAuxPairLink",
    []
    {
        SE_StripHelp("SetAuxPairLink N B",
                     "Link the aux bus pair number N if B is true, unlink otherwise.");
    });
SE_CommandRegistration sGetAuxPairLink =
    Register<SE_CommandGetAuxPairLink, cSE_Number, cSE_Variable>(
        "GetAuxPairLink",
        [] {
            SE_StripHelp("GetAuxPairLink N V", "Get in V if the aux bus pair number N is linked.");
        });
SE_CommandRegistration sSetAuxPairPan = Register<SE_CommandSetAuxPairPan, cSE_Number, cSE_Number>(
    "SetAuxPairPan",
    []
    {
        SE_StripHelp("SetAuxPairPan N B",
                     "Pan of the aux bus pair number N follows channel pan if B is true.");
    });
SE_CommandRegistration sGetAuxPairPan = Register<SE_CommandGetAuxPairPan, cSE_Number, cSE_Variable>(
    "GetAuxPairPan",
    []
    {
        SE_StripHelp("GetAuxPairPan N V",
                     "Get in V if the pan of the aux bus pair number N follows the channel Pan.");
    });

// A pick-off number outside 1..3 is ignored without a word.
class SE_CommandSetAuxPickOffPoint : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // As with the pairs, 0 addresses all aux buses, here limited to the ones the current bus
        // configuration uses. Config mode is not required for this change.
        const int32_t aux = gSE_ScriptEngine.EvalInteger(Word(1));
        const int32_t count = BusCount(*console);
        if (aux < 0 || aux > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid aux number: %d (0-%d).\n", aux, count);
            return true;
        }
        const int32_t point = gSE_ScriptEngine.EvalInteger(Word(2));
        if (point < 1 || point > 3)
            return true;
        // Both numbers move from counting by 1 to counting by 0. For aux 3 and point 2, Pre-Mute,
        // entry 2 is asked to become 1; for aux 0 the same value goes to each bus in use.
        for (int32_t a = aux == 0 ? 1 : aux; a <= (aux == 0 ? count : aux); ++a)
            console->mAuxBusPrePickOffPoints[a - 1].RequestSetValue(point - 1);
        return true;
    }
};
SE_CommandRegistration sSetAuxPickOffPoint =
    Register<SE_CommandSetAuxPickOffPoint, cSE_Number, cSE_Number>(
        "SetAuxPickOffPoint",
        []
        {
            SE_StripHelp("SetAuxPickOffPoint N1 N2",
                         "Set the pick off point of the aux bus number N1 to N2.");
            SE_StripHelp("", "N2 is 1 for Pre-EQ, 2 for Pre-Mute and 3 for Pre-Fader.");
        });

class SE_CommandGetAuxPickOffPoint : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t aux = gSE_ScriptEngine.EvalInteger(Word(1));
        const int32_t count = BusCount(*console);
        // A query needs one particular bus, so 0 is refused here although the Set command takes
        // it.
        if (aux < 1 || aux > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid aux number: %d (0-%d).\n", aux, count);
            return true;
        }
        // Adds back the 1 that SetAuxPickOffPoint subtracted, so a script reads the number it
        // would write: a stored 2 is reported as 3, Pre-Fader.
        Result(2).SetNumber(console->mAuxBusPrePickOffPoints[aux - 1].GetValue() + 1);
        return true;
    }
};
SE_CommandRegistration sGetAuxPickOffPoint =
    Register<SE_CommandGetAuxPickOffPoint, cSE_Number, cSE_Variable>(
        "GetAuxPickOffPoint",
        []
        {
            SE_StripHelp("GetAuxPickOffPoint N V",
                         "Get in V if the pick off point of the aux bus N.");
            SE_StripHelp("", "1 for Pre-EQ, 2 for Pre-Mute and 3 for Pre-Fader.");
        });

// The words of the two Set commands below are compared exactly; anything else changes nothing.
class SE_CommandSetMatrixZKSourcePickoff : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String bus = Text(1);
        const Cmn_String source = Text(2);
        // Only 1 selects pre-fader; any other number, not just 2, counts as post-fader.
        const bool post = gSE_ScriptEngine.EvalInteger(Word(3)) != 1;
        // The values 0 and 1 are also the offset inside each pair of flags, matrices first and ZK
        // mixes second; -1 marks an unknown word.
        const int32_t zk = bus == "ZK" ? 1 : bus == "Matrix" ? 0 : -1;
        // Gives the first flag of the pair for that source. "Aux" with "ZK" reaches flag 4 + 1 =
        // 5, "Group" with "Matrix" flag 2 + 0 = 2. "LCR" and "Mains" are two words for the same
        // flags.
        const int32_t kind = source == "LCR" || source == "Mains" ? cMainsSources
                             : source == "Group"                  ? cGroupSources
                             : source == "Aux"                    ? cAuxSources
                                                                  : -1;
        // Both parts have to be tested on their own, not just their sum: an unknown source with
        // "ZK" would add up to -1 + 1 = 0, which is the valid flag of the mains into the matrices.
        if (zk >= 0 && kind >= 0)
            DM_BusSourcePostFader(*console, kind + zk).RequestSetValue(post);
        return true;
    }
};
SE_CommandRegistration sSetMatrixZKSourcePickoff =
    Register<SE_CommandSetMatrixZKSourcePickoff, cSE_String, cSE_String, cSE_Number>(
        "SetMatrixZKSourcePickoff",
        []
        {
            SE_StripHelp(
                "SetMatrixZKSourcePickoff S1 S2 N",
                "For matrix/ZK buses S1, set pick off point for bus sources of type S2 to N.");
            SE_StripHelp("", "S1 is \"Matrix\" or \"ZK\".");
            SE_StripHelp("", "S2 is \"Group\", \"Aux\", \"LCR\" or \"Mains\".");
            SE_StripHelp("", "N is 1 for Pre-Fader, 2 for Post-Fader.");
        });

class SE_CommandSetMasterInsertPoint : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const Cmn_String bus = Text(1);
        // This property says pre-fader, the opposite sense of the post-fader flag in
        // SetMatrixZKSourcePickoff, so here 1 means true. Any other number gives post-fader.
        const bool pre = gSE_ScriptEngine.EvalInteger(Word(2)) == 1;
        // Turns the word into the index of its master-insert flag; "LCR" and "Mains" share one. An
        // unknown word gives -1, and the test below then drops the request.
        const int32_t kind = bus == "LCR" || bus == "Mains" ? cInsertMains
                             : bus == "Group"               ? cInsertGroup
                             : bus == "Aux"                 ? cInsertAux
                             : bus == "Matrix"              ? cInsertMatrix
                             : bus == "ZK"                  ? cInsertZK
                                                            : -1;
        if (kind >= 0)
            DM_MasterInsertsPreFader(*console, kind).RequestSetValue(pre);
        return true;
    }
};
SE_CommandRegistration sSetMasterInsertPoint =
    Register<SE_CommandSetMasterInsertPoint, cSE_String, cSE_Number>(
        "SetMasterInsertPoint",
        []
        {
            SE_StripHelp("SetMasterInsertPoint S1 N", "For output (master) buses of type S1, ");
            SE_StripHelp("", "set its master insert point to N.");
            SE_StripHelp("", "S1 is \"Matrix\", \"ZK\", \"Group\", \"Aux\", \"LCR\" or \"Mains\".");
            SE_StripHelp("", "N is 1 for Pre-Fader, 2 for Post-Fader.");
        });

// The rows of GetPickOffPoint: a selector number or one of the words (blanks, '-' and '+'
// removed, lower case) picks the row.
struct PickOffRow
{
    // More than a label: GetPickOffPoint computes property indices from it, so renumbering a row
    // means changing that arithmetic too.
    int32_t mSelector;
    // Up to four spellings, already in the reduced form that the parser produces; unused places
    // are null.
    const char* mWords[4];
};
// Rows 2 to 6 follow the order of the master-insert kinds, aux, group, matrix, ZK and mains, so
// that subtracting 2 gives the kind. Rows 7 and 8 as well as 9 and 10 put the matrices before the
// ZK mixes.
constexpr PickOffRow cPickOffRows[] = {
    {1, {"input"}},
    {2, {"aux"}},
    {3, {"group"}},
    {4, {"matrix"}},
    {5, {"zk"}},
    {6, {"mains", "main", "lcr", "lrm"}},
    {7, {"matrix18"}},
    {8, {"zk18"}},
    {9, {"matrixmains", "matrixmain", "matrixlcr", "matrixlrm"}},
    {10, {"zkmains", "zkmain", "zklcr", "zklrm"}},
};

// The selector 1..10 of a pick-off name, 0 for none.
int32_t SE_ParsePickOffPointName(const Cmn_String& inText)
{
    // Reduces the text to the form of the table, so spacing and case don't matter: "Matrix 1-8"
    // becomes "matrix18" and "ZK Mains" becomes "zkmains".
    std::string word;
    for (const char* c = inText.c_str(); *c; ++c)
        if (*c != ' ' && *c != '-' && *c != '+')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // The first character decides whether the text is read as a number. The empty check keeps
    // word[0] from being consulted for a text made only of blanks or signs.
    const bool numbered = !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
    // The -1 matches no selector, so a text that isn't a number can only be found by its words.
    const int32_t number = numbered ? Cmn_String::AsInt32(word.c_str()) : -1;
    for (const PickOffRow& row : cPickOffRows)
    {
        if (number == row.mSelector)
            return row.mSelector;
        // The null test skips unused places in the row; comparing the string with a null pointer
        // would be undefined.
        for (const char* rowWord : row.mWords)
            if (rowWord && word == rowWord)
                return row.mSelector;
    }
    return 0;
}

// Gathers settings kept in four different properties behind one name: the selector found by the
// parser tells Value which property to read and how to turn it into a number.
class SE_CommandGetPickOffPoint : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t selector = SE_ParsePickOffPointName(Text(1));
        // An unknown name ends the command without a warning and leaves the result variable as it
        // was.
        if (selector == 0)
            return true;
        Result(2).SetNumber(Value(*console, selector));
        return true;
    }

private:
    // Pre-fader 1, post-fader 2; the 1-8 sources 1..4.
    static int32_t Value(DM_SharedConsole& inConsole, int32_t inSelector)
    {
        // The tests run upwards through the selectors and each returns, so every later one may
        // take the lower numbers as dealt with. Their order must be kept.
        if (inSelector == 1)
            return DM_InputFaderSendsPreFader(inConsole).GetValue() ? 1 : 2;
        // Selectors 2 to 6 become the master-insert kinds 0 to 4: "aux" gives 0, cInsertAux, and
        // "mains" gives 6 - 2 = 4, cInsertMains.
        if (inSelector <= 6)
            return DM_MasterInsertsPreFader(inConsole, inSelector - 2).GetValue() ? 1 : 2;
        // Selector 7 reads entry 0 for the matrices and 8 reads entry 1 for the ZK mixes. The
        // stored source counts from 0, so 1 is added to reach the numbers listed in the help.
        if (inSelector <= 8)
            return inConsole.mMatrixSources[inSelector - 7].GetValue() + 1;
        // Selector 9 gives flag 0, the mains into the matrices, and 10 gives flag 1, the mains
        // into the ZK mixes. This flag says post-fader, so true yields 2 here, while true yields 1
        // for the pre-fader properties above.
        return DM_BusSourcePostFader(inConsole, cMainsSources + inSelector - 9).GetValue() ? 2 : 1;
    }
};
SE_CommandRegistration sGetPickOffPoint =
    Register<SE_CommandGetPickOffPoint, cSE_Number, cSE_Variable>(
        "GetPickOffPoint",
        []
        {
            SE_StripHelp("GetPickOffPoint S V", "Get pick off point S in V.");
            SE_StripHelp("", "S is \"input\", \"aux\", \"group\", \"matrix\", \"zk\", \"mains\", "
                             "\"matrix 1-8\", \"ZK 1-8\", \"matrix mains\" or \"zk mains\".");
            SE_StripHelp("", "For matrix & ZK 1-8, V is 1 for Groups Pre-Fader, 2 for Groups "
                             "Post-Fader, 3 for Auxes Pre-Fader, 4 for Auxes Post-Fader.");
            SE_StripHelp("", "For all others, V is 1 for Pre-Fader, 2 for Post-Fader.");
        });
} // namespace
