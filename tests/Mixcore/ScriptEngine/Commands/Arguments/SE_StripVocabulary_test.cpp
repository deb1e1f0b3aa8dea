// The strip and control vocabulary against a real console: the control-name tables with their
// number names, the strip-kind, range, number and side words with their warnings, the walk over
// strips with its loop variables, and the rules that say whether a control is live or follows
// another.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlContext.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Names and distinct numbers of a table, its number names left out.
std::pair<size_t, size_t> Counts(const SE_ControlNameTable& inTable)
{
    // Words and number names both feed this set, so the aliases of a control collapse into a
    // single entry.
    std::set<int32_t> numbers;
    size_t names = 0;
    for (const auto& [name, number] : inTable)
    {
        numbers.insert(number);
        // A number name starts with a digit, so the first character is enough to leave it out of
        // the count. The cast matters because isdigit is undefined for a negative char.
        names += std::isdigit(static_cast<unsigned char>(name[0])) ? 0 : 1;
    }
    return {names, numbers.size()};
}

TEST(SE_ControlNames, TablesHoldEveryNameAndOneNumberNamePerControl)
{
    // Every on/off number but the 20 that scripts never reach has a name.
    EXPECT_EQ(Counts(SE_BoolControlNameTable()), std::make_pair(size_t(192), size_t(136)));
    EXPECT_EQ(Counts(SE_IntControlNameTable()), std::make_pair(size_t(284), size_t(120)));
    // The size is the words plus the distinct numbers, 192 + 136 = 328 entries, which leaves room
    // for exactly as many number names as there are controls. A missing or doubled number name
    // would change the sum.
    EXPECT_EQ(SE_BoolControlNameTable().size(), 192u + 136u);
    EXPECT_EQ(SE_IntControlNameTable().size(), 284u + 120u);
    EXPECT_EQ(SE_RecallSafeScopeNameTable().size(), 24u + 22u);
}

TEST(SE_ControlNames, NamesAreFoundWithoutBlanksOrCase)
{
    // A name with its expected number in the integer table and in the on/off table, where -1 means
    // that the table does not know it.
    struct Case
    {
        const char* mName;
        int32_t mInt;
        int32_t mBool;
    };
    // On/off controls are written with their own number, so "3" gives 3, while the integer
    // controls start at 156: "156" gives 0 and "275" gives 275 - 156 = 119. "155" lies just below
    // that start and, like "0", is found in neither table. Blanks are dropped inside a name and at
    // its end, as "fa der" and "Fader " show.
    const Case cases[] = {
        {"Fader", 0, -1},       {"fa der", 0, -1},     {"GAIN", 0, -1},   {"156", 0, -1},
        {"275", 119, -1},       {"CL Attack", 31, -1}, {"Aux24", 69, -1}, {"MtxPan12", 117, -1},
        {"3", -1, 3},           {"Mute", -1, 3},       {"Safe", -1, 7},   {"solosafe", -1, 8},
        {"120", -1, 120},       {"Aux1Pre", -1, 43},   {"Bus8", -1, 100}, {"EQAnalog", -1, 144},
        {"155", -1, -1},        {"0", -1, -1},         {"Fader ", 0, -1}, {"nothing", -1, -1},
        {"MatrixOn13", -1, -1},
    };
    // Both tables are asked for the same name, so a word or number that slipped into the wrong
    // table fails here too.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(SE_FindIntControl(c.mName), c.mInt);
        EXPECT_EQ(SE_FindBoolControl(c.mName), c.mBool);
    }
    EXPECT_EQ(SE_FindRecallSafeScope("H/W"), 14);
    EXPECT_EQ(SE_FindRecallSafeScope("ch send"), 22);
    EXPECT_EQ(SE_FindRecallSafeScope("22"), 22);
    EXPECT_EQ(SE_FindRecallSafeScope("Fader"), 7);
    // A number name need not give back its own number here: "22" gives 22, the same as "ch send",
    // but "23" gives 63.
    EXPECT_EQ(SE_FindRecallSafeScope("23"), 63);
}

TEST(SE_ControlNames, ScalingFactorsFollowTheControlsUnits)
{
    // The samples sit around places where the factor changes, such as 30 with 10, 31 with 1000 and
    // 33 with 100. Numbers outside the table's 0 to 119, here 125 and -5, get the neutral factor
    // 1.
    const std::pair<int32_t, double> cases[] = {
        {0, 10},    {4, 10},   {7, 10},   {8, 1},   {12, 100},  {15, 100}, {16, 10}, {19, 10},
        {24, 100},  {27, 100}, {28, 1},   {30, 10}, {31, 1000}, {33, 100}, {35, 10}, {38, 10},
        {39, 1000}, {41, 100}, {43, 10},  {46, 10}, {69, 10},   {70, 1},   {82, 10}, {93, 10},
        {94, 1},    {118, 10}, {119, 10}, {125, 1}, {-5, 1},
    };
    for (const auto& [control, factor] : cases)
        EXPECT_EQ(SE_ControlScalingFactor(control), factor) << control;
}

class SE_StripVocabulary : public KtSE::ConsoleScripts
{
protected:
    // The warnings the calls gave, found in the trace.
    std::string Warnings(const std::function<void()>& inCalls)
    {
        // The trace is remembered by its length, and what lies beyond that length afterwards was
        // written by the calls. This holds as long as the calls do not clear the trace. An empty
        // result means that they were silent.
        const size_t before = TraceText().size();
        inCalls();
        return TraceText().substr(before);
    }
    // Text and Number build differently typed values on purpose: the number 0 stands for all
    // strips or kinds, whereas the text "0" names no kind.
    static SE_Value Text(const char* inText)
    {
        SE_Value value;
        value.SetText(inText);
        return value;
    }
    static SE_Value Number(double inNumber)
    {
        SE_Value value;
        value.SetNumber(inNumber);
        return value;
    }
};

TEST_F(SE_StripVocabulary, StripWordsNameKindsInAnyCaseAndWarnOtherwise)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"FX Return", 2}, {"fxRETURN", 2}, {"MAINS", 7}, {"Lrm", 7}, {"vCa", 8},
        {"grp", 4},       {"MicLine", 1},  {"8", 8},     {"mtx", 5}, {"ZK", 6},
    };
    // The whole loop runs inside one Warnings call compared with an empty string, so an accepted
    // word that gave the right kind but also warned would still fail.
    EXPECT_EQ(Warnings(
                  [&]
                  {
                      for (const auto& [word, kind] : cases)
                          EXPECT_EQ(SE_ParseStripName(word), kind) << word;
                      // "None" and "0" give the same 0 as an unknown word. The return value alone
                      // cannot tell them apart; the difference is that these two do not warn.
                      EXPECT_EQ(SE_ParseStripName("None"), 0);
                      EXPECT_EQ(SE_ParseStripName("0"), 0);
                  }),
              "");
    // Strip words are matched with their blanks, unlike control names: the trailing blank makes
    // "vca " unknown, although "vCa" is found.
    EXPECT_THAT(Warnings([] { EXPECT_EQ(SE_ParseStripName("vca "), 0); }),
                HasSubstr("Invalid strip name: 'vca '\n"));
    EXPECT_STREQ(SE_GetStripKindName(SE_ParseStripName("grp")), "Group");
    EXPECT_STREQ(SE_GetStripKindName(SE_ParseStripName("mains")), "Main");
    // The kinds run from 1 to 8, so 9 is the first number past the last kind and gets a
    // placeholder text instead of a failure.
    EXPECT_STREQ(SE_GetStripKindName(9), "Invalid Name");
    EXPECT_EQ(SE_ParseSide("Mono"), 1);
    EXPECT_EQ(SE_ParseSide("R"), 2);
    // An unknown side gives 0, which stays clear of the valid results 1 and 2, and the warning
    // quotes the word as written.
    EXPECT_THAT(Warnings([] { EXPECT_EQ(SE_ParseSide("centre"), 0); }),
                HasSubstr("Invalid side: 'centre'\n"));
}

TEST_F(SE_StripVocabulary, RangesOfKindsAndNumbers)
{
    int32_t first = 0;
    int32_t last = 0;
    // The number 0 opens the range to all eight kinds. The bounds are inclusive at both ends, so a
    // single kind such as 5 comes back as 5 to 5.
    EXPECT_TRUE(SE_ParseStripKindRange(Number(0), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 8));
    // The group words cover consecutive kinds: inputs are 1 and 2, outputs are 3 to 7. Kind 8, the
    // VCAs, belongs to neither and is reached through 0 or by its own name.
    EXPECT_TRUE(SE_ParseStripKindRange(Text("OUTPUTS"), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 7));
    EXPECT_TRUE(SE_ParseStripKindRange(Text("inputs"), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 2));
    EXPECT_TRUE(SE_ParseStripKindRange(Number(5), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(5, 5));
    // The text "0" and "None" name no kind, silently.
    EXPECT_EQ(Warnings(
                  [&]
                  {
                      EXPECT_FALSE(SE_ParseStripKindRange(Text("0"), first, last));
                      EXPECT_FALSE(SE_ParseStripKindRange(Text("none"), first, last));
                  }),
              "");

    // The first argument is the kind, whose strip count sets the upper bound: 48 for kind 1 and 8
    // for kind 2. Zero again means all, here 1 to 48.
    EXPECT_TRUE(SE_ParseStripNumberRange(1, Number(0), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 48));
    EXPECT_TRUE(SE_ParseStripNumberRange(1, Number(48), first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(48, 48));
    // 49 is the first number past the last channel. The range in the warning starts at 0, not 1,
    // because 0 is accepted as the word for all strips.
    EXPECT_THAT(
        Warnings([&] { EXPECT_FALSE(SE_ParseStripNumberRange(1, Number(49), first, last)); }),
        HasSubstr("Strip number out of range: 49 [0-48]\n"));
    EXPECT_THAT(
        Warnings([&] { EXPECT_FALSE(SE_ParseStripNumberRange(2, Number(-1), first, last)); }),
        HasSubstr("Strip number out of range: -1 [0-8]\n"));
}

TEST_F(SE_StripVocabulary, AWalkSetsItsLoopVariablesPerStripAndGivesThemBack)
{
    // The variables play two parts. Their contents, "outputs" and 2, choose the strips, and during
    // the walk the same variables carry the kind and number of the current strip.
    gSE_ScriptEngine.GetVariable("k").SetText("outputs");
    gSE_ScriptEngine.GetVariable("n").SetNumber(2);
    std::vector<std::string> seen;
    const std::string warnings = Warnings(
        [&]
        {
            SE_StripWalk walk("k", "n", true);
            walk.ForEachStrip(
                [&](const SE_WalkedStrip& inStrip)
                {
                    // An entry reads kind, colon, number, with a plus sign if mSeveral is set. The
                    // expected list has no plus sign, so mSeveral stays false here although the
                    // walk visits five strips.
                    seen.push_back(Variable("k").AsString().c_str() + std::string(":") +
                                   Variable("n").AsString().c_str() +
                                   (inStrip.mSeveral ? "+" : ""));
                    EXPECT_EQ(inStrip.mStrip->GetStripType(), inStrip.mStripType);
                });
        });
    // Aux, Group, Matrix, ZK and Mains each have a strip 2; the VCAs are not outputs.
    EXPECT_EQ(seen, (std::vector<std::string>{"3:2", "4:2", "5:2", "6:2", "7:2"}));
    EXPECT_EQ(warnings, "");
    // These are read once the walk object has gone out of scope, so the script finds its own
    // "outputs" and 2 again and not the last strip's 7 and 2.
    EXPECT_EQ(Variable("k").AsString(), "outputs");
    EXPECT_EQ(Variable("n").AsString(), "2");

    // A number beyond one kind's count skips that kind only.
    seen.clear();
    const std::string skipped = Warnings(
        [&]
        {
            // The inner quotes make "all" a literal text, whereas the bare k of the first walk
            // named a variable. Of all the kinds, the channels alone reach a strip 9, so the
            // others are skipped with a warning and the walk goes on.
            SE_StripWalk walk("\"all\"", "9", false);
            walk.ForEachStrip([&](const SE_WalkedStrip& inStrip)
                              { seen.push_back(SE_GetStripKindName(inStrip.mKind)); });
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"Channel"}));
    EXPECT_THAT(skipped, HasSubstr("Strip number out of range: 9 [0-8]\n"));
    EXPECT_THAT(skipped, HasSubstr("Strip number out of range: 9 [0-3]\n"));
}

TEST_F(SE_StripVocabulary, EQControlsAreLiveOnlyWithTheirEQ)
{
    // The strip index counts from 0, so this is the first channel, the same strip that Channel(0)
    // gives. The Active functions take this type, the Usable functions take the strip itself.
    const DM_StripType channel(eStripType_Input_MicLine, 0);
    DM_Property<bool>& analog = Channel(0).mEQIsAnalog;
    // Both settings are tried because the digital and the analog controls must swap: whichever set
    // is live with the analog EQ on is dead with it off, and the reverse.
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        analog.SetValue(on);
        EXPECT_EQ(SE_IsIntControlActive(eExtIntControlType_EQDHiGain, channel), !on);
        EXPECT_EQ(SE_IsIntControlUsable(Channel(0), eExtIntControlType_EQDHiGain), !on);
        EXPECT_EQ(SE_IsIntControlActive(eExtIntControlType_EQAHiGain, channel), on);
        EXPECT_EQ(SE_IsIntControlUsable(Channel(0), eExtIntControlType_EQAHiGain), on);
        EXPECT_EQ(SE_IsBoolControlActive(eBoolControlType_EQDHiIn, channel), !on);
        EXPECT_EQ(SE_IsBoolControlActive(eBoolControlType_EQALoBell, channel), on);
        // The high band's Q is usable whatever the EQ, but live only with the analog EQ.
        EXPECT_TRUE(SE_IsIntControlUsable(Channel(0), eExtIntControlType_EQAHiQ));
        EXPECT_EQ(SE_IsIntControlActive(eExtIntControlType_EQAHiQ, channel), on);
    }
    // Strips without an EQ switch keep every EQ control live.
    EXPECT_TRUE(SE_IsIntControlActive(eExtIntControlType_EQDHiGain,
                                      DM_StripType(eStripType_Output_Aux, 0)));
}

TEST_F(SE_StripVocabulary, ALinkedAuxPairSilencesItsSecondAux)
{
    const DM_StripType channel(eStripType_Input_MicLine, 0);
    // The numbers of the aux controls are consecutive, so adding 1 to the first gives aux 2, the
    // second half of the first pair.
    const int32_t aux2 = eExtIntControlType_FirstAuxLevel + 1;
    const int32_t pairPan1 = eExtIntControlType_FirstAuxPairPan;
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    EXPECT_FALSE(SE_IsIntControlActive(aux2, channel));
    EXPECT_FALSE(SE_IsIntControlUsable(Channel(0), aux2));
    EXPECT_FALSE(SE_IsBoolControlActive(eBoolControlType_FirstAuxPre + 1, channel));
    EXPECT_FALSE(SE_IsBoolControlActive(eBoolControlType_FirstAuxOn + 1, channel));
    // Linking costs the pair its second level, pre and on controls, while the first aux's level
    // and the pair's pan stay live.
    EXPECT_TRUE(SE_IsIntControlActive(aux2 - 1, channel));
    EXPECT_TRUE(SE_IsIntControlActive(pairPan1, channel));
    // The first index selects another row of links for the same pair. Setting it kills the pan,
    // which the link in row 0 had left live.
    mConsole->mAuxBusPairLinks[1][0].SetValue(true);
    EXPECT_FALSE(SE_IsIntControlActive(pairPan1, channel));
    EXPECT_FALSE(SE_IsIntControlUsable(Channel(0), pairPan1));
    // Removing the link in row 0 brings the second aux back at once. Row 1 is still set at this
    // point, and the pan stays dead.
    mConsole->mAuxBusPairLinks[0][0].SetValue(false);
    EXPECT_TRUE(SE_IsIntControlActive(aux2, channel));
    EXPECT_FALSE(SE_IsIntControlActive(pairPan1, channel));
}

TEST_F(SE_StripVocabulary, StripKindRulesAndLinks)
{
    EXPECT_FALSE(
        SE_IsBoolControlActive(eBoolControlType_PhaseInvert, DM_StripType(eStripType_VCA, 0)));
    for (EStripType kind : {eStripType_Output_Aux, eStripType_Output_Matrix, eStripType_Output_ZK,
                            eStripType_Output_LCR, eStripType_VCA})
        EXPECT_FALSE(SE_IsBoolControlActive(eBoolControlType_LRBus, DM_StripType(kind, 0)));
    // Groups are the counterexample to the loop above: they are outputs too, yet their LR bus
    // switch is live.
    EXPECT_TRUE(
        SE_IsBoolControlActive(eBoolControlType_LRBus, DM_StripType(eStripType_Output_Group, 0)));
    EXPECT_FALSE(SE_IsBoolControlUsable(Aux(0), eBoolControlType_LRBus));
    EXPECT_FALSE(SE_IsIntControlUsable(Channel(0), eExtIntControlType_MainPanWidth));

    // In bus mode 0 the even matrix sources follow the odd ones; the tenth always follows.
    const DM_StripType matrix(eStripType_Output_Matrix, 0);
    // Counting from 1 this is matrix source 2, an even one, so its partner is source 1 at the
    // number just below.
    const int32_t level2 = eExtIntControlType_FirstMatrixLevel + 1;
    EXPECT_TRUE(SE_IsIntControlLinked(level2, matrix));
    EXPECT_EQ(SE_GetLinkedIntControl(level2, matrix),
              DM_GetStripIntControl(mConsole->mStrips, matrix, level2 - 1));
    // Another bus mode ends the pairing of source 2 with source 1. Offset 9 is the tenth source,
    // which stays linked in both its level and its on switch.
    Configure([](CME_ConfigDescriptor& ioConfiguration) { ioConfiguration.mBusConfigMode = 1; });
    EXPECT_FALSE(SE_IsIntControlLinked(level2, matrix));
    EXPECT_TRUE(SE_IsIntControlLinked(eExtIntControlType_FirstMatrixLevel + 9, matrix));
    EXPECT_TRUE(SE_IsBoolControlLinked(eBoolControlType_FirstMatrixOn + 9, matrix));

    // The second aux of a linked pair follows the first's delay; the first follows nothing.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    const DM_StripType aux1(eStripType_Output_Aux, 0);
    const DM_StripType aux2(eStripType_Output_Aux, 1);
    // Both flags start as true, the opposite of what is expected, so the checks below prove that
    // the call really wrote them.
    bool inside = true;
    bool isFirst = true;
    EXPECT_TRUE(SE_GetIntControlLink(eExtIntControlType_DelayTime, aux2, inside, isFirst));
    EXPECT_FALSE(inside);
    EXPECT_FALSE(isFirst);
    // A link has a direction: asked from the first aux of the same pair, the delay counts as not
    // linked.
    EXPECT_FALSE(SE_IsIntControlLinked(eExtIntControlType_DelayTime, aux1));
    EXPECT_EQ(SE_GetLinkedIntControl(eExtIntControlType_DelayTime, aux2),
              DM_GetStripIntControl(mConsole->mStrips, aux1, eExtIntControlType_DelayTime));
    EXPECT_TRUE(SE_IsBoolControlLinked(eBoolControlType_Mute, aux2));
    // The mains always pair, but their mutes stay their own.
    const DM_StripType mainsRight(eStripType_Output_LCR, 1);
    // No link was set for the mains, yet the right one follows. Its mute is the exception, unlike
    // the mute of a linked aux.
    EXPECT_TRUE(SE_IsBoolControlLinked(eBoolControlType_DelayIn, mainsRight));
    EXPECT_FALSE(SE_IsBoolControlLinked(eBoolControlType_Mute, mainsRight));
    // A control without a link yields a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ(SE_GetLinkedBoolControl(eBoolControlType_Mute, mainsRight), nullptr);
}
} // namespace
