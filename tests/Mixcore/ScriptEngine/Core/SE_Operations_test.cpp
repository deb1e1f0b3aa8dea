// The built-in operations of postfix expressions: their operands' order, conversions and the
// operands they leave unconverted, their warnings, and the registry that finds them.
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace
{
using KtSE::ScriptFixture;

// Runs postfix words through the global engine and inspects both what is left on the stack and
// which warnings were added to the trace.
class SE_Operations : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        gSE_ScriptEngine.ResetVariables();
        gSE_ScriptEngine.GetVariable("a").SetNumber(3);
    }
    // Pushes or runs each word, then takes the whole stack, bottom first.
    static std::vector<SE_Value> Run(std::initializer_list<const char*> inWords)
    {
        for (const char* word : inWords)
            gSE_ScriptEngine.PushWord(word);
        // Popping yields the top value first, so the vector is filled from its end: after the
        // words 1 and 2 it holds 1, 2. This also empties the stack, and each Run therefore starts
        // without leftovers of the one before.
        std::vector<SE_Value> stack(gSE_ScriptEngine.GetStackSize());
        for (auto value = stack.rbegin(); value != stack.rend(); ++value)
            gSE_ScriptEngine.PopValue(*value);
        return stack;
    }
    // How often inText was written to the trace since the last call.
    size_t NewCount(const std::string& inText)
    {
        // The search starts where the previous call stopped, and the mark then moves to the end of
        // the trace whatever text was asked for. A second call for another text thus sees just
        // what was written in between, so the order of calls matters.
        const std::string trace = TraceText();
        size_t count = 0;
        for (size_t at = trace.find(inText, mSeen); at != std::string::npos;
             at = trace.find(inText, at + 1))
            ++count;
        mSeen = trace.size();
        return count;
    }
    // Length of the trace already examined by NewCount. It starts at zero, so the first call in a
    // test looks at the whole trace.
    size_t mSeen = 0;
};

// Builds the expected values of the tables, so that a result is compared as an SE_Value and not
// merely by its converted number.
SE_Value OperandNumber(double inNumber)
{
    SE_Value value;
    value.SetNumber(inNumber);
    return value;
}

SE_Value OperandText(const char* inText)
{
    SE_Value value;
    value.SetText(inText);
    return value;
}

TEST_F(SE_Operations, EveryBuiltInOperationIsRegisteredWithoutRegardToCase)
{
    for (const char* keyword : {"+",
                                "+f",
                                "-",
                                "-f",
                                "*",
                                "*f",
                                "/",
                                "/f",
                                "/i",
                                "%i",
                                "%",
                                "%f",
                                "<",
                                "<f",
                                ">",
                                ">f",
                                "<=",
                                "<=f",
                                ">=",
                                ">=f",
                                "=",
                                "=f",
                                "==",
                                "==f",
                                "!=",
                                "!=f",
                                "<s",
                                ">s",
                                "<=s",
                                ">=s",
                                "=s",
                                "==s",
                                "!=s",
                                "+s",
                                "!",
                                "not",
                                "&&",
                                "and",
                                "||",
                                "or",
                                "^",
                                "xor",
                                "++",
                                "--",
                                "abs",
                                "?",
                                "\\n",
                                "\\t",
                                "Random",
                                "Date",
                                "Time",
                                "AbsoluteTime",
                                "TimeStamp",
                                "IntMin",
                                "IntMax",
                                "UIntMax",
                                "Script",
                                "StackSize",
                                "Pop",
                                "AsDouble",
                                "AsInteger",
                                "AsBoolean",
                                "AsString",
                                "AsCommand",
                                "AsIdentifier",
                                "AsVariable",
                                "SetVariable",
                                "Swap",
                                "Dup",
                                "DupN",
                                "Drop",
                                "DropN"})
    {
        EXPECT_TRUE(SE_IsOperation(keyword)) << keyword;
        // The upper-case form must be found too, though the list has keywords in lower and mixed
        // case.
        Cmn_String upper(keyword);
        upper.ToUpper();
        EXPECT_TRUE(SE_IsOperation(upper.c_str())) << keyword;
    }
    // Marks the log before the null keyword, so that exactly one report of the failed check is
    // counted from here. The call must still return false.
    const KtLog::Mark log;
    EXPECT_FALSE(SE_IsOperation(nullptr));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "'inKeyword != 0'"));
    EXPECT_FALSE(SE_IsOperation(""));
    std::map<Cmn_String, SE_OperationsByKeyword> groups;
    SE_GroupOperationsByCategory(groups);
    // The lookups use another case than the registered IntMax and xor, so the map's order must
    // ignore case as well. Indexing a category that does not exist would create an empty group,
    // and the check would then fail on the count.
    EXPECT_TRUE(groups["Numeric Operator"].count("intmax"));
    EXPECT_TRUE(groups["Logic Operator"].count("XOR"));
    EXPECT_TRUE(groups[""].count("Date"));
    EXPECT_FALSE(groups["Numeric Operator"].count("Date"));
}

// The value pushed first is the left operand: the words 10, 4 and - give 10-4 = 6, although 4 is
// on top of the stack.
TEST_F(SE_Operations, ResultsTakeTheFirstPushedValueAsTheLeftOperand)
{
    struct Case
    {
        std::initializer_list<const char*> mWords;
        SE_Value mResult;
    };
    // Integer division cuts toward zero and the remainder takes the sign of the left operand: -7
    // by 2 gives -3 and -1, and -3*2-1 is -7 again. Numbers 0.00000000001 apart are equal, those
    // 0.0000000002 apart are not. Text comparisons ignore case. The condition of ? is pushed last,
    // and ^ is an exclusive or here, not the power it is in a quoted expression.
    const Case cases[] = {
        {{"10", "4", "-"}, OperandNumber(6)},
        {{"10", "4", "/"}, OperandNumber(2.5)},
        {{"10", "4", "+f"}, OperandNumber(14)},
        {{"10", "4", "*"}, OperandNumber(40)},
        {{"0", "0", "/"}, OperandNumber(0)},
        {{"7", "2", "/i"}, OperandNumber(3)},
        {{"-7", "2", "/i"}, OperandNumber(-3)},
        {{"7", "-2", "%i"}, OperandNumber(1)},
        {{"-7", "2", "%i"}, OperandNumber(-1)},
        {{"1", "1.00000000001", "="}, OperandNumber(1)},
        {{"1", "1.0000000002", "=="}, OperandNumber(0)},
        {{"1", "1.0000000002", "!="}, OperandNumber(1)},
        {{"1", "2", "<"}, OperandNumber(1)},
        {{"2", "2", "<="}, OperandNumber(1)},
        {{"2", "1", ">"}, OperandNumber(1)},
        {{"1", "2", ">=f"}, OperandNumber(0)},
        {{"\"abc\"", "\"ABC\"", "=s"}, OperandNumber(1)},
        {{"\"ab\"", "\"abc\"", "==s"}, OperandNumber(0)},
        {{"\"ab\"", "\"AB\"", "!=s"}, OperandNumber(0)},
        {{"\"b\"", "\"A\"", ">s"}, OperandNumber(1)},
        {{"\"b\"", "\"A\"", "<s"}, OperandNumber(0)},
        {{"\"a\"", "\"A\"", "<=s"}, OperandNumber(1)},
        {{"\"a\"", "\"b\"", ">=s"}, OperandNumber(0)},
        {{"\"to\"", "\"gether\"", "+s"}, OperandText("together")},
        {{"1", "!"}, OperandNumber(0)},
        {{"0", "$not"}, OperandNumber(1)},
        {{"1", "0", "&&"}, OperandNumber(0)},
        {{"1", "2", "$AND"}, OperandNumber(1)},
        {{"0", "0", "||"}, OperandNumber(0)},
        {{"0", "2", "$or"}, OperandNumber(1)},
        {{"1", "1", "^"}, OperandNumber(0)},
        {{"1", "0", "$xor"}, OperandNumber(1)},
        {{"\"yes\"", "\"no\"", "1", "?"}, OperandText("yes")},
        {{"\"yes\"", "\"no\"", "0", "?"}, OperandText("no")},
        {{"3", "++"}, OperandNumber(4)},
        {{"3", "--"}, OperandNumber(2)},
        {{"-3", "$abs"}, OperandNumber(3)},
        {{"\\n"}, OperandText("\n")},
        {{"\\t"}, OperandText("\t")},
        {{"$IntMin"}, OperandNumber(-2147483648.0)},
        {{"$IntMax"}, OperandNumber(2147483647)},
        {{"$UIntMax"}, OperandNumber(2147483647)},
        {{"2.9", "$AsInteger"}, OperandNumber(2)},
        {{"\"12abc\"", "$AsDouble"}, OperandNumber(12)},
        {{"0.5", "$AsBoolean"}, OperandNumber(1)},
        {{"2.5", "$AsString"}, OperandText("2.5")},
        {{"\"'a * 2'\"", "$AsString"}, OperandText("6")},
        {{"\"abc\"", "$AsIdentifier"}, OperandText("abc")},
        {{"\"a\"", "$AsVariable"}, OperandNumber(3)},
    };
    // The words are joined first so that a failure names its row; the table rows have no other
    // label.
    for (const Case& test : cases)
    {
        const std::vector<SE_Value> stack = Run(test.mWords);
        std::string words;
        for (const char* word : test.mWords)
            words += std::string(word) + " ";
        // Fatal, because the next line reads the first element. It also shows that an operation
        // uses up its operands and leaves one result.
        ASSERT_EQ(stack.size(), 1u) << words;
        EXPECT_EQ(stack[0], test.mResult) << words << "gave " << stack[0].AsString().c_str();
    }
    // Kept out of the table, which compares for equality: 27.7-3*8.1 is 3.4 only up to rounding.
    EXPECT_NEAR(Run({"27.7", "8.1", "%"})[0].AsDouble(), 3.4, 1e-9);
    // This includes the row 0 by 0, where the zero on the left decides the result before the
    // divisor is looked at.
    EXPECT_EQ(NewCount("WARNING!"), 0u) << TraceText();
}

// A failing operation still pushes a value, so the script goes on with a complete stack. Division
// by zero gives positive infinity even for -5, whereas a quoted expression keeps the sign; the
// integer and modulo forms give 0.
TEST_F(SE_Operations, ZeroDivisorsAndAnEmptyStackWarnAndGiveTheirValue)
{
    struct Case
    {
        std::initializer_list<const char*> mWords;
        double mResult;
        const char* mWarning;
        // One warning is written for each missing operand. A lone + lacks both and gives 0+0 with
        // two warnings; after 4, the operation - takes 4 as its right operand and 0 as the missing
        // left one, which gives -4 with one.
        size_t mWarnings;
    };
    for (const Case& test :
         std::initializer_list<Case>{{{"5", "0", "/"}, HUGE_VAL, "Division by zero error.", 1},
                                     {{"-5", "0", "/f"}, HUGE_VAL, "Division by zero error.", 1},
                                     {{"5", "0", "/i"}, 0, "Division by zero error.", 1},
                                     {{"5", "0", "%i"}, 0, "Modulo zero error.", 1},
                                     {{"5", "0", "%"}, 0, "Modulo zero error.", 1},
                                     {{"+"}, 0, "The stack is empty!", 2},
                                     {{"4", "-"}, -4, "The stack is empty!", 1}})
    {
        const std::vector<SE_Value> stack = Run(test.mWords);
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack[0].AsDouble(), test.mResult) << *test.mWords.begin();
        // Asking within the loop moves the mark forward, so a row's count does not include the
        // warnings of the rows before it.
        EXPECT_EQ(NewCount(test.mWarning), test.mWarnings) << *test.mWords.begin();
    }
}

// The deciding operand is the left one: 0 for the products, divisions and &&, and 1 for ||. The
// warning about an unset variable serves as the probe, since it appears when the right operand is
// converted.
TEST_F(SE_Operations, AnOperandTheOtherDecidesAloneIsNeverConverted)
{
    // Converting "@missing" would warn that the variable is not set.
    for (const char* decided : {"*", "/", "/i", "&&"})
        EXPECT_EQ(Run({"0", "\"@missing\"", decided})[0], OperandNumber(0)) << decided;
    EXPECT_EQ(Run({"1", "\"@missing\"", "||"})[0], OperandNumber(1));
    EXPECT_EQ(NewCount("isn't initialized"), 0u);
    // The counterpart that proves the probe works: with 1 on the left the product needs the other
    // operand, and the warning appears once.
    Run({"1", "\"@missing\"", "*"});
    EXPECT_EQ(NewCount("Taking the value of 'missing' which isn't initialized."), 1u);
    // Without "$", a word is a variable's name even where an operation has that name.
    EXPECT_EQ(Run({"1", "and"}).size(), 2u);
    EXPECT_EQ(NewCount("Taking the value of 'and' which isn't initialized."), 1u);
}

// The expected lists read from the bottom of the stack to the top, as Run returns them.
TEST_F(SE_Operations, StackOperationsRearrangeTheStack)
{
    EXPECT_EQ(Run({"1", "2", "$Swap"}), (std::vector{OperandNumber(2), OperandNumber(1)}));
    // With a single value there is nothing to exchange; it stays where it is, and the warning
    // count further down shows that this is silent.
    EXPECT_EQ(Run({"1", "$Swap"}), std::vector{OperandNumber(1)});
    EXPECT_EQ(Run({"1", "$Dup"}), (std::vector{OperandNumber(1), OperandNumber(1)}));
    EXPECT_EQ(Run({"1", "2", "$Drop"}), std::vector{OperandNumber(1)});
    // The size is taken before the result itself is pushed, so two values give 2 and not 3.
    EXPECT_EQ(Run({"1", "2", "$StackSize"}),
              (std::vector{OperandNumber(1), OperandNumber(2), OperandNumber(2)}));
    EXPECT_EQ(Run({"1", "$Pop"}), std::vector{OperandNumber(1)});
    // The count is taken off first and states how many copies are there afterwards, the original
    // included: 3 leaves three. A count of 0 therefore removes the value, as the next check shows.
    EXPECT_EQ(Run({"\"x\"", "3", "$DupN"}),
              (std::vector{OperandText("x"), OperandText("x"), OperandText("x")}));
    EXPECT_EQ(Run({"9", "\"x\"", "0", "$DupN"}), std::vector{OperandNumber(9)});
    // The count itself is not among the dropped values: with 1 on top of 7, 8, 9 just the 9 goes.
    EXPECT_EQ(Run({"7", "8", "9", "1", "$DropN"}),
              (std::vector{OperandNumber(7), OperandNumber(8)}));
    EXPECT_EQ(NewCount("WARNING!"), 0u);
    // Asking for three of two values empties the stack and warns once, for the value that was
    // missing.
    EXPECT_EQ(Run({"1", "2", "3", "$DropN"}), std::vector<SE_Value>{});
    EXPECT_EQ(NewCount("The stack is empty!"), 1u);
    EXPECT_EQ(Run({"$Dup"}), std::vector<SE_Value>{});
    EXPECT_EQ(NewCount("The stack is empty!"), 1u);
    // Counts are outside input: a huge one neither fills the memory nor floods the trace.
    EXPECT_EQ(Run({"\"x\"", "2000000000", "$DupN"}), std::vector<SE_Value>{});
    // A refused DupN has still taken its count and the value, which is why the stack was empty
    // above.
    EXPECT_EQ(NewCount("DupN of 2000000000 values would hold more than 100000 on the stack."), 1u);
    EXPECT_EQ(Run({"2000000000", "$DropN"}), std::vector<SE_Value>{});
    // The two billion missing values produce 16 warnings, so the loop has to give up early instead
    // of going through the whole count.
    EXPECT_EQ(NewCount("The stack is empty!"), 16u);
}

TEST_F(SE_Operations, NamesAndCommandLinesFromTheStack)
{
    // The name is pushed before the value. The variable is then found under a lower-case v, as
    // names ignore case.
    EXPECT_EQ(Run({"\"V\"", "9", "$SetVariable"}), std::vector<SE_Value>{});
    EXPECT_EQ(gSE_ScriptEngine.GetVariable("v"), OperandNumber(9));
    // Set to false first, so that the true value below can come from nothing but the executed
    // command line.
    gSE_ScriptEngine.SetReseedRandom(false);
    EXPECT_EQ(Run({"\"RandomSeed 1\"", "$AsCommand"}), std::vector<SE_Value>{});
    EXPECT_TRUE(gSE_ScriptEngine.GetReseedRandom());
    EXPECT_EQ(NewCount("WARNING!"), 0u);
    struct Case
    {
        std::initializer_list<const char*> mWords;
        const char* mWarning;
    };
    // An operand that does not fit is used up and nothing is pushed in its place, so each row ends
    // with an empty stack. The same holds when operands are missing: a lone 2 before $SetVariable
    // is gone too. The warnings quote the refused operand.
    for (const Case& test : std::initializer_list<Case>{
             {{"5", "$AsCommand"}, "Not a valid command line: 5\n"},
             {{"\"NoSuchCommand 1\"", "$AsCommand"}, "Not a valid command line: NoSuchCommand 1\n"},
             {{"5", "$AsIdentifier"}, "Not a valid variable name: 5\n"},
             {{"\"1x\"", "$AsVariable"}, "Not a valid variable name: 1x\n"},
             {{"\"1x\"", "2", "$SetVariable"}, "Not a valid variable name: 1x\n"},
             {{"$AsVariable"}, "Not enough parameters on the stack.\n"},
             {{"2", "$SetVariable"}, "Not enough parameters on the stack.\n"}})
    {
        EXPECT_EQ(Run(test.mWords), std::vector<SE_Value>{}) << test.mWarning;
        EXPECT_EQ(NewCount(test.mWarning), 1u) << test.mWarning;
    }
}

TEST_F(SE_Operations, ClocksRandomNumbersAndTheScriptName)
{
    WriteScript("named.txt", "KtSay \"a\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("named.txt"));
    // The script is known by the name it was loaded with, without the folder it was written to.
    EXPECT_EQ(Run({"$Script"}), std::vector{OperandText("named.txt")});
    const std::string date = Run({"$Date"})[0].GetText().c_str();
    // The pattern fixes the layout and not the value, for the clock moves between calls: a
    // three-letter month, day and year, then the time. Day and hour may have one digit.
    EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [0-9]{1,2} [0-9]{4}, "
                                                  "[0-9]{1,2}:[0-9]{2}:[0-9]{2}")))
        << date;
    const std::string time = Run({"$Time"})[0].GetText().c_str();
    EXPECT_TRUE(std::regex_match(time, std::regex("[0-9]{1,2}:[0-9]{2}:[0-9]{2}"))) << time;
    const double unixSeconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Subtracting the constant moves $AbsoluteTime to the Unix epoch, where it can be compared
    // with system_clock. A minute of slack allows for a slow run between the two readings.
    EXPECT_NEAR(Run({"$AbsoluteTime"})[0].AsDouble() - 11644473600.0, unixSeconds, 60.0);
    EXPECT_GE(Run({"$TimeStamp"})[0].AsDouble(), 0.0);
    for (const char* line : {"RandomSeed", "RandomSeed 0"})
    {
        ASSERT_TRUE(gSE_ScriptEngine.ExecuteLineNow(line));
        // RandomSeed has ten characters, so line[10] is the terminating zero for the bare command
        // and a blank for the one with an argument. The bare command must therefore turn reseeding
        // on, and the argument 0 must turn it off.
        EXPECT_EQ(gSE_ScriptEngine.GetReseedRandom(), line[10] == 0) << line;
        // The range and the whole numbers must hold in both reseed modes, so the draws are
        // repeated for each command line.
        for (int draw = 0; draw < 20; ++draw)
        {
            const double random = Run({"$Random"})[0].AsDouble();
            EXPECT_TRUE(random >= 0 && random <= 32767 && random == std::floor(random)) << random;
        }
    }
    // Reseeding is turned on first; otherwise the flag would already be false from the loop, and
    // the check after Reset would prove nothing.
    ASSERT_TRUE(gSE_ScriptEngine.ExecuteLineNow("RandomSeed 1"));
    gSE_ScriptEngine.Reset(false);
    EXPECT_FALSE(gSE_ScriptEngine.GetReseedRandom());
}
} // namespace
