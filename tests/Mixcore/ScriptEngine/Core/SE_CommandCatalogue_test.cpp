// The program's script vocabulary as the command sets register it: every keyword in its help
// category, the counts, and the usage lines that the help shows.
#include "Mixcore/ScriptEngine/Core/SE_CommandCatalogue.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One category with its keywords, used both for the tables written out below and for what the
// fixture reads from the registered table, so that ExpectSameLists compares like with like.
struct CategoryList
{
    // Not owned: it points at a literal in the tables below, or at a key of the fixture's mTable
    // in what Listed returns, and such a list is good only while that table lives.
    const char* mCategory;
    std::vector<std::string> mKeywords;
};

// The keywords stand in the order of the help table's own comparison, which takes no notice of
// case: GetConsoleType comes before GetCSLayoutStripOnBank because o sorts before s, while plain
// byte order would put the capital S first. A new command has to be entered at its sorted place,
// and the count in the test below raised with it. The order of the categories is free, as they are
// looked up by name.
const std::vector<CategoryList> cCommandsByCategory = {
    {"Configuration",
     {"ClearConsole",
      "ConfigMode",
      "DisableDizezereviUnderreporting",
      "Get2Track",
      "GetAuxPairLink",
      "GetAuxPairPan",
      "GetAuxPickOffPoint",
      "GetConfig",
      "GetDelayCompensationMode",
      "GetMatrixPairLink",
      "GetMaxConfig",
      "GetMeterMode",
      "GetMinConfig",
      "GetPanning",
      "GetPickOffPoint",
      "GetPreference",
      "GetPreferenceString",
      "GetSolo",
      "GetTalkback",
      "IsChannelCountSupported",
      "IsConfigMode",
      "IsStandAloneMode",
      "IsXPEmbedded",
      "LoadShow",
      "MixToMonitors",
      "SaveShow",
      "Set2Track",
      "SetAuxPairLink",
      "SetAuxPairPan",
      "SetAuxPickOffPoint",
      "SetConfig",
      "SetDelayCompensationMode",
      "SetHeadphonesGain",
      "SetMasterInsertPoint",
      "SetMatrixPairLink",
      "SetMatrixZKSourcePickoff",
      "SetMeterMode",
      "SetMonitorGain",
      "SetPanning",
      "SetPreference",
      "SetPreferenceString",
      "SetSolo",
      "SetTalkback",
      "TestConfig"}},
    {"Control Surface",
     {"AreEncodersLinked",
      "AreFaderBanksLinked",
      "BankSafe",
      "BankSafeStrip",
      "CSDownload",
      "CSMonitorChanges",
      "CSReset",
      "CSResetToBootSector",
      "CSTest",
      "GetBankSafe",
      "GetChannelControl",
      "GetConsoleType",
      "GetCSLayoutStripOnBank",
      "GetFaderBank",
      "GetFXReturnBank",
      "GetGEQBank",
      "GetMeterValueFromCS",
      "GetNumberActiveSideCars",
      "GetStageCardName",
      "IsModulePresent",
      "SetChannelControl",
      "SetConsoleType",
      "SetEncodersLinked",
      "SetFaderBank",
      "SetFaderBanksLinked",
      "SetFXReturnBank",
      "SetGEQBank",
      "SetMainRackType",
      "SpillStrip",
      "WaitForModule"}},
    {"DSP World",
     {"CheckLumoAndDSPParamValues", "CheckParamImage", "DumpDSPMemory", "SetDSPConstant"}},
    {"Flow Control",
     {"Ask",
      "Call",
      "Else",
      "ElseIf",
      "End",
      "EndFunction",
      "EndIf",
      "EndWhile",
      "For",
      "Function",
      "GetFileVersion",
      "If",
      "Loop",
      "LoopEffectSettings",
      "LoopNext",
      "LoopShow",
      "LoopShowFolder",
      "Next",
      "Pause",
      "Repeat",
      "RestartConsole",
      "RestartSoftware",
      "Return",
      "RunExternalProgram",
      "RunScript",
      "Shutdown",
      "Suspend",
      "TestConnection",
      "Until",
      "Wait",
      "While"}},
    {"Mic Pre Control",
     {"GetInputGain", "GetStage48V", "GetStagePad", "SetInputGain", "SetStage48V", "SetStagePad"}},
    {"MIDI Time Code", {"MTC", "MTCChase", "MTCFrameRate", "MTCMode"}},
    {"Patchbay",
     {"GetNumberPatchPoints", "PatchDirect", "PatchInput", "PatchInsert", "PatchOutput"}},
    {"Rack & Plug-In",
     {"ClearRack",
      "DisplayEffect",
      "ExerciseEffect",
      "FindEffect",
      "GetDisplayedEffect",
      "GetEffectControlCount",
      "GetEffectControlInfo",
      "GetEffectControlValue",
      "GetEffectSettingsChangeCount",
      "GetEffectState",
      "GetEffectType",
      "GetEffectTypeCount",
      "GetEffectTypeProperties",
      "GetGDIObjectsCount",
      "GetPHCPULoad",
      "GetPHMemoryUsage",
      "GetRackSize",
      "GetRackState",
      "GetTargetEffectControl",
      "InsertEffectOnStrip",
      "InsertGEQOnStrip",
      "IsEffectActive",
      "IsEffectBypass",
      "IsRackActive",
      "LoadEffectSettings",
      "MoveRackEffect",
      "OffsetEffectControlValue",
      "PatchBusFedEffect",
      "Rack",
      "SaveEffectSettings",
      "SetEffectActive",
      "SetEffectBypass",
      "SetEffectControlValue",
      "SetEffectType",
      "SetGEQ",
      "TargetEffectControl",
      "UnpatchEffect",
      "WaitEffectSettingsChanged",
      "WaitForRackState",
      "ZoomEffect"}},
    {"Racks & Plug-Ins",
     {"EnableTapTempo", "GetTapTempo", "GetTapTempoState", "SetTapTempo", "TapTempoTick"}},
    {"Snapshot",
     {"AddPlugInToSnapshot",
      "BackupSnapshot",
      "BackupSnapshotList",
      "CreateNewSnapshot",
      "DeleteSelectedSnapshot",
      "DisableSnapshotSystem",
      "DuplicateSelectedSnapshot",
      "EditMode",
      "FindSnapshotByName",
      "GetControlRecallSafe",
      "GetCurrentSnapshot",
      "GetLastRecalledSnapshot",
      "GetNextSelectedSnapshot",
      "GetRecallSafe",
      "GetSnapshotComment",
      "GetSnapshotCount",
      "GetSnapshotName",
      "GetSnapshotTimeCode",
      "GetSnapshotXFadeTime",
      "GetStripScope",
      "GetTargetSnapshot",
      "GetTimeCode",
      "GetTypeScope",
      "IsInEditMode",
      "IsInPreviewMode",
      "IsInPropagateMode",
      "IsRecallSafeOn",
      "IsSnapshotSystemDisabled",
      "LoadSnapshots",
      "MIDIProgramChange",
      "MoveSnapshot",
      "PreviewMode",
      "PropagateMode",
      "RecallAllBackupSnapshot",
      "RecallAllSnapshot",
      "RecallBackupSnapshot",
      "RecallNextSnapshot",
      "RecallPreviousSnapshot",
      "RecallSelectedSnapshot",
      "RecallSnapshot",
      "RecallSnapshotOnline",
      "RecallState",
      "RemovePlugInFromSnapshot",
      "ResortSnapshotsByTimeCode",
      "RestoreSnapshot",
      "ScopeStrip",
      "ScopeType",
      "SelectSnapshot",
      "SetRecallSafe",
      "SetRecallSafeOn",
      "SetSnapshotComment",
      "SetSnapshotName",
      "SetSnapshotTimeCode",
      "SetSnapshotXFadeTime",
      "SetTargetSnapshot",
      "StoreSelectedSnapshots",
      "StoreState",
      "TargetNextSnapshot",
      "TargetPreviousSnapshot",
      "UndoSnapshotCommand"}},
    {"Stack Operator", {"Pop", "Push"}},
    {"Strip & Strip Control",
     {"AssignMatrixZKUserSend",
      "ForceOnlineChanges",
      "GetControlScalingFactor",
      "GetMatrixZKBusSourceIndex",
      "GetMeterValue",
      "GetStripControl",
      "GetStripControlInfo",
      "GetStripCount",
      "GetStripDisplayName",
      "GetStripName",
      "GetStripSideCount",
      "GetVCAAssignment",
      "ListStripControlNames",
      "MakeBreakStereo",
      "MoveSelectedStrips",
      "Oscillator",
      "OscillatorInject",
      "ResetStrip",
      "SelectStrip",
      "SetMatrixZKBusSource",
      "SetStripControl",
      "SetStripName",
      "SetVCAAssignment",
      "StereoLinkMatrixZKInputSourcePair",
      "TraceStripControlPreviewValueDiff",
      "TraceStripControlValueDiff",
      "TraceStripControlValueDiffWithScoping",
      "TraceStripInputRoutingPreviewDiff",
      "TraceStripOutputRoutingPreviewDiff",
      "TraceVCAAssignmentDiff",
      "TraceVCAAssignmentPreviewDiff"}},
    {"Trace",
     {"ResetTrace", "SetTraceExecutionMode", "SetTraceProgressMode", "ShowTrace", "Trace",
      "TraceAll", "TraceFailure", "TraceProgress", "TraceTo", "TraceVariables", "TraceWarning"}},
    {"Variable Handling",
     {"GetArray", "GetArray2", "Inherit", "InheritValues", "Parameter", "Set", "SetArray",
      "SetArray2", "SetDefault", "SetVar"}},
    {"",
     {"CPULoad", "Crash", "CreateScreenShot", "DeleteFile", "GetHWMValue", "GetVersion", "GUIPage",
      "Help", "IsFileExist", "Kill", "RandomSeed", "RegistryRead", "RegistryWrite", "SetSpeed",
      "TestGenFailureMsg"}},
};
// Commands and operations have separate maps, so one name may stand in both tables, as Pop,
// GetArray and IsRackActive do. The sort runs on lower-case text: ^ comes before "and", where a
// fold to capitals would put it after "xor".
const std::vector<CategoryList> cOperationsByCategory = {
    {"Configuration",
     {"InConfigMode", "InStandAloneMode", "IsChannelCountSupported", "XPEmbedded"}},
    {"Control Surface", {"ChannelControl", "EncodersAreLinked", "FaderBanksAreLinked", "GEQBank"}},
    {"Logic Operator", {"!", "&&", "?", "^", "and", "not", "or", "xor", "||"}},
    {"Numeric Operator",
     {"!=",  "!=f", "%", "%f", "%i",  "*",  "*f",  "+",      "++",     "+f",     "-",
      "--",  "-f",  "/", "/f", "/i",  "<",  "<=",  "<=f",    "<f",     "=",      "==",
      "==f", "=f",  ">", ">=", ">=f", ">f", "abs", "IntMax", "IntMin", "Random", "UIntMax"}},
    {"Rack & Plug-In",
     {"DisplayedEffect", "EffectActive", "EffectBypass", "EffectControlCount", "EffectState",
      "EffectType", "EffectTypeCount", "GDIObjectsCount", "IsRackActive", "RackSize", "RackState"}},
    {"Snapshot",
     {"CurrentSnapshot", "InEditMode", "InPreviewMode", "InPropagateMode", "IsRecallSafeOn",
      "IsSnapshotSystemDisabled", "SnapshotCount"}},
    {"Stack Operator", {"Drop", "DropN", "Dup", "DupN", "Pop", "StackSize", "Swap"}},
    {"String Operator", {"!=s", "+s", "<=s", "<s", "==s", "=s", ">=s", ">s", "\\n", "\\t"}},
    {"Strip & Strip Control", {"StripDisplayName"}},
    {"Trace", {"TraceStack"}},
    {"Variable Handling",
     {"AsBoolean", "AsCommand", "AsDouble", "AsIdentifier", "AsInteger", "AsString", "AsVariable",
      "GetArray", "GetArray2", "SetArray", "SetArray2", "SetVariable"}},
    {"", {"AbsoluteTime", "Date", "Script", "Time", "TimeStamp", "Version"}},
};

// What one command is expected to show in three places: the category of its record, the term of
// its first help line, and whether its record has an example.
struct TellingRow
{
    const char* mKeyword;
    // Empty stands for a record with a null category as well as for one with an empty text.
    const char* mCategory;
    const char* mUsage;
    bool mHasExample;
};

// A choice of commands from across the help categories rather than the whole vocabulary. A false
// in the last column pins that the record has no example, so adding one to such a command means
// changing its row too.
const std::vector<TellingRow> cTellingRows = {
    {"For", "Flow Control", "For V F1 F2 [F3]", true},
    {"If", "Flow Control", "If E", true},
    {"EndIf", "Flow Control", "EndIf", true},
    {"Call", "Flow Control", "Call S [F|S]*", true},
    {"Function", "Flow Control", "Function S", true},
    {"RunScript", "Flow Control", "RunScript S [F|S]*", true},
    {"Wait", "Flow Control", "Wait [F]", true},
    {"Ask", "Flow Control", "Ask V S1 S2 F [S3 [S4 [S5]]]", true},
    {"Pause", "Flow Control", "Pause", true},
    {"Set", "Variable Handling", "Set V E", true},
    {"Inherit", "Variable Handling", "Inherit V1 [V2...V10]", false},
    {"Push", "Stack Operator", "Push E", true},
    {"Pop", "Stack Operator", "Pop V*", true},
    {"Trace", "Trace", "Trace E", true},
    {"TraceTo", "Trace", "TraceTo [S [B]]", true},
    {"SetSpeed", "", "SetSpeed [N1 N2]", true},
    {"RandomSeed", "", "RandomSeed [B]", true},
    {"Help", "", "Help", true},
    {"GUIPage", "", "GUIPage S [N]", true},
    {"SetConsoleType", "Control Surface", "SetConsoleType S [N1 N2]", true},
    {"RecallSnapshot", "Snapshot", "RecallSnapshot N", false},
    {"SetStripControl", "Strip & Strip Control", "SetStripControl S1 N S2 F", false},
    {"InsertEffectOnStrip", "Rack & Plug-In", "InsertEffectOnStrip S N1 N2 N3", false},
    {"PatchInput", "Patchbay", "PatchInput S1 N1 S2 N2 S3 B", false},
    {"SetInputGain", "Mic Pre Control", "SetInputGain S N1 N2", false},
    {"MTC", "MIDI Time Code", "MTC S", false},
    {"CheckParamImage", "DSP World", "CheckParamImage N1 N2 [B]", false},
    {"GetMinConfig", "Configuration",
     "GetMinConfig V1 [V2 [V3 [V4 [V5 [V6 [V7 [V8 [V9 [V10]]]]]]]]]", true},
};

// The help lines of the language's own commands: term and text, an empty term for a further line.
struct HelpRow
{
    const char* mKeyword;
    std::vector<std::pair<std::string, std::string>> mLines;
};

// The texts are compared to the letter, spelling and punctuation included, and adjacent literals
// join into one help line. A change to a command's help therefore needs the same change here. The
// number of pairs counts as well: Wait has to print two lines, the second without a term.
const std::vector<HelpRow> cLanguageHelp = {
    {"Ask",
     {{"Ask V S1 S2 F [S3 [S4 [S5]]]", "Ask the user with a message box:"},
      {"", "V is the result: the label of the button pressed,"},
      {"", "S1 is the title,"},
      {"", "S2 is the question,"},
      {"", "F is a timeout, 0 if you don't want any,"},
      {"", "S3 is the potential first button,"},
      {"", "S4 is the potential second button,"},
      {"", "S5 is the potential third button."}}},
    {"Call",
     {{"Call S [F|S]*",
       "Call the function S and pass the arguments provided as local variables."}}},
    {"CPULoad", {{"CPULoad B", "Start a CPU loading thread if B is true, stop it otherwise."}}},
    {"CreateScreenShot",
     {{"CreateScreenShot [S]", "Make a screen capture of the Kestro UI in the file S, or at the "
                               "root of the system disk by default."}}},
    {"DeleteFile",
     {{"DeleteFile( S, V )",
       "Returns 0 in V if file/dir S was successfully deleted. Otherwise error code returned."}}},
    {"Else", {{"Else", "Articulation of an if/elseif/else/endif statement."}}},
    {"ElseIf",
     {{"ElseIf E", "Execute the section between this statement and the next matching "
                   "Else/ElseIf/Endif if the expression E evaluates to true."}}},
    {"End", {{"End", "End execution of the current script."}}},
    {"EndFunction", {{"EndFunction", "Marks the end of a function."}}},
    {"EndIf", {{"EndIf", "Mark the end of an if/elseif/else/endif statement."}}},
    {"EndWhile",
     {{"EndWhile", "Mark the end of the code executed in a While/EndWhile statement."}}},
    {"For",
     {{"For V F1 F2 [F3]", "Make the variable V go from F1 to F2, using a step of F3 (or 1 if F3 "
                           "isn't specified) and for each value, execute the code between this "
                           "Loop statement and the matching 'Next' statement."}}},
    {"Function", {{"Function S", "Marks the beginning of the function named S."}}},
    {"GetArray", {{"GetArray S N V", "Return in V the Nth value of the array S."}}},
    {"GetArray2", {{"GetArray2 S N1 N2 V", "Return in V the N1th/N2th value of the array S."}}},
    {"GetHWMValue",
     {{"GetHWMValue N V1 [V2 V3 V4 V5 V6 V7]", "Get hardware monitoring reading."},
      {"", "N is the parameter index."},
      {"", "V1 is the parameter value read."},
      {"", "V2 tells if the parameter is valid (parameter available)."},
      {"", "V3 tells if the parameter has faulted."},
      {"", "V4 is the parameter min reading."},
      {"", "V5 is the parameter max reading."},
      {"", "V6 is the parameter name, null if N is too large."},
      {"", "V7 is the parameter unit, null if N is too large."}}},
    {"GetVersion",
     {{"GetVersion V",
       "Get in V the version of system as a number: a.b.c.ddd translates in decimal abcddd."}}},
    {"Help", {{"Help", "Print some help for all available commands."}}},
    {"If",
     {{"If E", "Execute the section between the if statement and the matching EndIf or ElseIf "
               "statement if the expression E evaluates to true, and the section between the "
               "ElseIf statement (if any) and the EndIf statement otherwise."}}},
    {"Inherit",
     {{"Inherit V1 [V2...V10]",
       "For each given variable, if the variable is not defined localy, initialize a local "
       "variable of that name with the value of a variable with the same name, but with a higher "
       "scope. Note that the original variable can not be modified."},
      {"", "This is a convienience command built to ease the transition to scoped variables. It "
           "should not be relied on for new scripts."}}},
    {"InheritValues",
     {{"InheritValues [B]", "Inherit values of variables not yet defined localy."}}},
    {"IsFileExist", {{"IsFileExist( S, V )", "Returns 1 in V if file S exist."}}},
    {"Loop", {{"Loop", "Synonym of 'for'."}}},
    {"LoopEffectSettings",
     {{"LoopEffectSettings N S V",
       "Give to the variable V the name of each preset available. for the type N, in the library "
       "S. For each value of N, execute the code between the LoopEffectSettings statement and the "
       "matching 'Next' statement."}}},
    {"LoopNext", {{"LoopNext", "Synonym of 'Next'."}}},
    {"LoopShow",
     {{"LoopShow S V",
       "Give to the variable V the name of each show file in the show folder S. For each value, "
       "execute the code between this LoopShow statement and the matching 'Next' statement."}}},
    {"LoopShowFolder",
     {{"LoopShowFolder V",
       "Give to the variable V the name of each show folder. For each value, execute the code "
       "between this LoopShowFolder statement and the next 'Next' statement."}}},
    {"Next", {{"Next", "Mark the end of the code executed in a for[...] statement."}}},
    {"Parameter",
     {{"Parameter V1 V2 E",
       "Assign to V1 the value of V2 if V2 is defined, otherwise use the value of E."}}},
    {"Pause", {{"Pause", "Pause script execution."}}},
    {"Pop",
     {{"Pop V*", "Set each variable specified to what is taken from the top of the stack."}}},
    {"Push", {{"Push E", "Evaluate expression (which will most probably change the stack)."}}},
    {"RandomSeed",
     {{"RandomSeed [B]",
       "Set the random generator seed to a random value if B is true or absent."}}},
    {"Repeat", {{"Repeat", "Mark the beginning of a Repeat/Until loop."}}},
    {"Return", {{"Return", "Return from a function call."}}},
    {"RunScript",
     {{"RunScript S [F|S]*",
       "Run the script S and pass the arguments provided as local variables."},
      {"", "Execution will resume after the RunScript command when the subscript ends."}}},
    {"Set", {{"Set V E", "Evaluate the expression E, and set V to S[1]."}}},
    {"SetArray",
     {{"SetArray S N E", "Evaluate E and set the Nth value of the array S to the value."}}},
    {"SetArray2",
     {{"SetArray2 S N1 N2 E",
       "Evaluate E and set the N1th/N2th value of the array S to the value."}}},
    {"SetDefault",
     {{"SetDefault V E",
       "Evaluate E and set V to the top of the stack *if* V is not defined yet."}}},
    {"SetSpeed",
     {{"SetSpeed [N1 N2]",
       "Set processing speed of the script engine. Run every N1 ms, for up to N2 % of the period."},
      {"", "By default, run every 10 ms for up to 50% of that time."},
      {"", "This command is helpful if you need a greater timing accuracy."}}},
    {"SetVar", {{"SetVar S E", "Evaluate the expression E, and set variable named S to S[1]."}}},
    {"Suspend", {{"Suspend", "Suspend script execution until next software restart."}}},
    {"TestGenFailureMsg",
     {{"TestGenFailureMsg( N, N )", "Generates NumOfMsgs number of FailureType messages."}}},
    {"Until",
     {{"Until E", "The code between the previous Repeat statement and this line will be repeated, "
                  "as long as the expression E evaluates to true."}}},
    {"Wait",
     {{"Wait [F]",
       "Wait for F seconds before resuming operations, or forever if F isn't specified."},
      {"", "Hit 'Win-G' to end the wait immediately."}}},
    {"While",
     {{"While E", "Execute the section between the while statement and the matching EndWhile "
                  "statement if and as long as expression evaluates to true."}}},
};

// The run log of the first registration, when a duplicate would be reported.
const std::string& RegistrationLog()
{
    // Filled at the first call and kept, so that each test of the process can check the log of
    // that one build.
    static const std::string sLog = []
    {
        // Taken before the two calls, so that Since gives what they logged and nothing older.
        const KtLog::Mark mark;
        SE_RegisterCommands();
        SE_RegisterOperations();
        return mark.Since();
    }();
    return sLog;
}

// Returns the keywords in the order of the chosen map, without sorting them, because that order is
// itself under test. An entry holds one map of commands and one of operations; the flag picks
// between them, and an entry with nothing of that sort gives an empty list.
std::vector<std::string> Keywords(const SE_HelpCategory& inEntry, bool inCommands)
{
    std::vector<std::string> keywords;
    if (inCommands)
        for (const auto& [keyword, command] : inEntry.mCommands)
            keywords.emplace_back(keyword);
    else
        for (const auto& [keyword, operation] : inEntry.mOperations)
            keywords.emplace_back(keyword.c_str());
    return keywords;
}

// Takes the fold as a parameter so that one loop can try a keyword in small and in capital
// letters; signs such as <= come back unchanged. The C functions take the values of an unsigned
// char, so the text has to be ASCII, as the keywords here are.
std::string Folded(std::string inText, int (*inFold)(int))
{
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [inFold](char c) { return static_cast<char>(inFold(c)); });
    return inText;
}

// Gives each test a help table built afresh from the registered commands and operations, and reads
// it out in the form of the tables above. The registration itself happens once, in
// RegistrationLog, so SetUp has to call that before it builds the table.
class SE_CommandCatalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        // The first call does the registering. The check stops a test when a keyword was defined
        // twice, as a map holds one record per keyword and the other would be missing from it. A
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(RegistrationLog().find("multiply defined"), std::string::npos)
            << RegistrationLog();
        SE_BuildHelpCategoryTable(mTable);
    }

    // The categories that hold commands (or operations), with their keywords in table order.
    std::vector<CategoryList> Listed(bool inCommands) const
    {
        std::vector<CategoryList> listed;
        // Bound by reference: c_str() below has to point into the table's own key, not into a copy
        // that ends with the loop pass.
        for (const auto& [category, entry] : mTable)
        {
            std::vector<std::string> keywords = Keywords(entry, inCommands);
            // A category may hold one sort only: Flow Control has no operations and Numeric
            // Operator no commands. Such an entry is left out, or the number of lists would not
            // match in ExpectSameLists.
            if (!keywords.empty())
                listed.push_back({category.c_str(), keywords});
        }
        return listed;
    }

    SE_HelpCategoryTable mTable;
};

// Looks up each expected category in what was listed and compares the keywords and their order. An
// ASSERT in here ends this helper alone: the calling test goes on to its own check of the count.
void ExpectSameLists(const std::vector<CategoryList>& inExpected,
                     const std::vector<CategoryList>& inListed)
{
    for (const CategoryList& expected : inExpected)
    {
        // The text is compared through std::string, as == on two char pointers would compare
        // addresses, and the literal and the table's key lie in different places.
        const auto listed = std::find_if(
            inListed.begin(), inListed.end(),
            [&](const auto& l) { return std::string(l.mCategory) == expected.mCategory; });
        ASSERT_NE(listed, inListed.end()) << "no category '" << expected.mCategory << "'";
        EXPECT_EQ(listed->mKeywords, expected.mKeywords)
            << "category '" << expected.mCategory << "'";
    }
    // The loop finds categories that are missing; this finds extra ones, since a listed category
    // that nobody expects goes unnoticed above.
    EXPECT_EQ(inListed.size(), inExpected.size());
}

size_t Total(const std::vector<CategoryList>& inLists)
{
    size_t total = 0;
    for (const CategoryList& list : inLists)
        total += list.mKeywords.size();
    return total;
}

TEST_F(SE_CommandCatalogue, EveryCommandIsListedInItsCategoryInKeywordOrder)
{
    ExpectSameLists(cCommandsByCategory, Listed(true));
    // The number also guards the expected table: a command added to both the program and the table
    // still fails here until 298 is raised. It is made up of 283 commands with a category and 15
    // without.
    EXPECT_EQ(Total(Listed(true)), 298u);
}

TEST_F(SE_CommandCatalogue, EveryOperationIsListedInItsCategoryInKeywordOrder)
{
    ExpectSameLists(cOperationsByCategory, Listed(false));
    EXPECT_EQ(Total(Listed(false)), 105u);
}

// The two names differ by two letters, so a slip in one registration would move a command without
// an error. "Racks & Plug-Ins" holds the five tap tempo commands; the other one holds 40 commands
// and 11 operations.
TEST_F(SE_CommandCatalogue, TheEntryForNoCategoryIsAlwaysThereAndTheTwoRackCategoriesStayApart)
{
    EXPECT_EQ(mTable.count(""), 1u);
    EXPECT_EQ(mTable.count("Rack & Plug-In"), 1u);
    EXPECT_EQ(mTable.count("Racks & Plug-Ins"), 1u);
    // Category texts are compared as keywords are.
    EXPECT_EQ(mTable.count("rack & plug-in"), 1u);
}

TEST_F(SE_CommandCatalogue, EveryKeywordIsFoundInAnyCaseAndNoTwoDifferOnlyInCase)
{
    size_t commands = 0;
    SE_ForEachCommand(
        [&commands](const SE_CommandRegistration& inCommand)
        {
            ++commands;
            for (int (*fold)(int) : {::tolower, ::toupper})
            {
                const std::string keyword = Folded(inCommand.mKeyword, fold);
                // The address is compared, because a keyword that led to the record of another
                // command would pass a mere check against null.
                EXPECT_EQ(SE_FindCommand(keyword.c_str()), &inCommand) << keyword;
            }
        });
    // The list holds every record; the map one per keyword: a twin in another case would be lost.
    size_t records = 0;
    for (const SE_CommandRegistration* record = gSE_CommandList; record; record = record->mNext)
        ++records;
    // With one pair of keywords that differ only in case, the list would hold one record more than
    // the map, 299 against 298 for instance.
    EXPECT_EQ(records, commands);
    // The operations are taken from the expected table, which the test of their lists compares
    // with the registered ones; here it is enough that a record is found.
    for (const CategoryList& list : cOperationsByCategory)
        for (const std::string& keyword : list.mKeywords)
            for (int (*fold)(int) : {::tolower, ::toupper})
                EXPECT_NE(SE_FindOperation(Folded(keyword, fold).c_str()), nullptr) << keyword;
}

// Pins how the records are filled in: a command that loses its example, or swaps its help callback
// for a text, changes these totals although its keyword still stands in the lists.
TEST_F(SE_CommandCatalogue, HelpTextsExamplesAndCategoriesAreCountedAsRegistered)
{
    size_t helpTexts = 0, callbacks = 0, examples = 0, categorized = 0;
    SE_ForEachCommand(
        [&](const SE_CommandRegistration& inCommand)
        {
            helpTexts += inCommand.mHelpText != nullptr;
            callbacks += inCommand.mHelpCallback != nullptr;
            examples += inCommand.mExample != nullptr;
            // A null category and an empty one both count as none; the null test comes first,
            // since reading through a null pointer is undefined.
            categorized += inCommand.mCategory != nullptr && *inCommand.mCategory != 0;
        });
    // The 270 callbacks and 28 texts add up to the 298 commands.
    EXPECT_EQ(callbacks, 270u);
    EXPECT_EQ(helpTexts, 28u);
    EXPECT_EQ(examples, 77u);
    // The 298 commands less the 15 that are listed without a category.
    EXPECT_EQ(categorized, 283u);
    // Every operation held in a static record has a sample, and 15 of those registered at
    // start-up.
    size_t operationExamples = 0;
    for (const auto& [category, entry] : mTable)
        for (const auto& [keyword, operation] : entry.mOperations)
            operationExamples += operation->mExample != nullptr;
    // Summed over the whole table: 87 of the 105 operations have a sample, so 18 have none.
    EXPECT_EQ(operationExamples, 72u + 15u);
}

// The markup of a sample read back as the script text it shows.
std::string SampleText(std::string inSample)
{
    // The ampersand is put back last: done first, an escaped ampersand followed by "lt;" would
    // form a new entity and end up as a less-than sign. The search goes on one character past each
    // replacement, so a restored ampersand is not read again.
    for (const auto& [entity, text] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t at = inSample.find(entity); at != std::string::npos;
             at = inSample.find(entity, at + 1))
            inSample.replace(at, entity.size(), text);
    return inSample;
}

// A sample of the form "Push words // number" computes the number: the samples teach what the
// operators do, so a wrong one misleads every script written from it.
TEST_F(SE_CommandCatalogue, OperationSamplesThatShowANumberComputeIt)
{
    // The first group takes the words and the second the number: "Push 2 3 + // 5" gives "2 3 +"
    // and "5". The words may hold no slash, so samples that divide are passed over, as are those
    // whose remark is not a plain number.
    const std::regex form("^Push ([^/]+) // (-?[0-9]+(\\.[0-9]+)?)$");
    size_t checked = 0;
    for (const auto& [category, entry] : mTable)
        for (const auto& [keyword, operation] : entry.mOperations)
        {
            std::smatch match;
            // An operation without a sample gives an empty text, which the form does not match;
            // building a std::string from null would be undefined.
            const std::string sample = operation->mExample ? SampleText(operation->mExample) : "";
            if (!std::regex_match(sample, match, form))
                continue;
            ++checked;
            std::istringstream words(match[1].str());
            // The words go to the engine one by one, split at blanks: for "2 3 +" the two numbers
            // are pushed, then the operator leaves their sum on the stack for the pop below.
            for (std::string word; words >> word;)
                ASSERT_TRUE(gSE_ScriptEngine.PushWord(word.c_str())) << sample;
            SE_Value top;
            ASSERT_TRUE(gSE_ScriptEngine.PopValue(top)) << sample;
            // Equal to within four units in the last place, as decimals such as 0.1 have no exact
            // binary form.
            EXPECT_DOUBLE_EQ(top.AsDouble(), std::stod(match[2].str())) << sample;
            gSE_ScriptEngine.TakeStackText(0);
        }
    // Without a lower bound the test would pass with nothing checked if the wording of the samples
    // changed and no longer matched the form.
    EXPECT_GT(checked, 40u);
}

// The usage line of a command: the term of its first help line, as the trace shows it.
class SE_CommandUsage : public SE_CommandCatalogue
{
protected:
    // The base class comes first, as it registers the commands whose help is written. The trace
    // goes into a file of its own, Catalogue.log, and mTracePath has to name that same file for
    // Trace to read it.
    void SetUp() override
    {
        SE_CommandCatalogue::SetUp();
        if (!gLSFolderFinder.IsInitialized())
            gLSFolderFinder.Init();
        gSE_ScriptEngine.OpenTraceFile("Catalogue.log", false);
        // Without an open file the tests would report missing help lines instead of the cause.
        ASSERT_TRUE(gSE_ScriptEngine.IsTraceFileOpen());
        Cmn_String logs;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, false));
        mTracePath = std::string(logs.c_str()) + "/Catalogue.log";
    }
    // The engine lives on after the test, and a trace file left open could take in what later
    // tests write.
    void TearDown() override { gSE_ScriptEngine.CloseTraceFile(); }

    // The term and text of each help line of the command.
    std::vector<std::pair<std::string, std::string>> HelpLines(const char* inKeyword)
    {
        // The new lines are found by position: the size of the file before the help is written
        // marks where they start. The flush before that measurement matters as much as the one
        // after the writing, since earlier text still in the buffer would otherwise land past the
        // mark and be read as help.
        gSE_ScriptEngine.FlushTraceFile();
        const size_t start = Trace().size();
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value; the
        // caller still gets whatever lines were written.
        EXPECT_TRUE(SE_WriteCommandHelp(inKeyword)) << inKeyword;
        gSE_ScriptEngine.FlushTraceFile();
        std::istringstream text(Trace().substr(start));
        std::vector<std::pair<std::string, std::string>> lines;
        for (std::string line; std::getline(text, line);)
        {
            // "  term    text"
            const size_t gap = line.find("    ", 2);
            // In "  Pause    Pause script execution." the gap is at 7: the term is the five
            // characters from 2 on, and the text starts at 11. A further line has an empty term,
            // so its gap is at 2 and its text starts at 6. The first four blanks in a row end the
            // term, so a usage text cannot hold them.
            lines.emplace_back(line.substr(2, gap - 2), line.substr(gap + 4));
        }
        return lines;
    }
    std::string Trace() const
    {
        std::ifstream file(mTracePath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string mTracePath;
};

TEST_F(SE_CommandUsage, TellingRowsHaveTheirCategoryUsageAndExample)
{
    for (const TellingRow& row : cTellingRows)
    {
        const SE_CommandRegistration* command = SE_FindCommand(row.mKeyword);
        ASSERT_NE(command, nullptr) << row.mKeyword;
        EXPECT_STREQ(command->mCategory ? command->mCategory : "", row.mCategory) << row.mKeyword;
        EXPECT_EQ(command->mExample != nullptr, row.mHasExample) << row.mKeyword;
        // The usage is taken from what the trace shows, not from the record, so a command whose
        // help comes from a callback is checked in the same way as one with a help text.
        const auto lines = HelpLines(row.mKeyword);
        ASSERT_FALSE(lines.empty()) << row.mKeyword;
        EXPECT_EQ(lines[0].first, row.mUsage) << row.mKeyword;
    }
}

TEST_F(SE_CommandUsage, TheLanguagesOwnCommandsGiveTheirHelpLinesToTheWord)
{
    // Whole lists are compared, so a missing, extra or reordered line fails just as a changed word
    // does, and EXPECT lets the remaining commands be checked after a failure.
    for (const HelpRow& row : cLanguageHelp)
        EXPECT_EQ(HelpLines(row.mKeyword), row.mLines) << row.mKeyword;
}
} // namespace
