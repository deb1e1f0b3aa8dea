// The command framework: word types, the keyword map with its duplicates, the argument checks'
// messages, and the help lines and anchors.
#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"
#include "tests/Support/Kt_TestEnv.h"

#include <pthread.h>

#include <memory>

namespace
{
using KtSE::ScriptFixture;

// Two records whose keywords differ only in case: the one constructed last keeps the keyword.
class KtTwin : public SE_Command
{
public:
    explicit KtTwin(int inWhich) : mWhich(inWhich) {}
    bool Execute() override { return true; }
    // Tells which of the two makers built a command, since the lookup by keyword hands back just a
    // base pointer.
    const int mWhich;
};
SE_Command* MakeFirstTwin(const SE_Parameters&)
{
    return new KtTwin(1);
}
SE_Command* MakeSecondTwin(const SE_Parameters&)
{
    return new KtTwin(2);
}
// Objects at namespace scope in one source file are constructed from top to bottom, so the order
// of this record and the next decides the winner. Swapping them would make the lookup give 1
// instead of 2.
const SE_CommandRegistration cFirstTwin("KtTwin", &MakeFirstTwin, "The first.", nullptr);
const SE_CommandRegistration cSecondTwin("KTTWIN", "Test", &MakeSecondTwin, "The second.",
                                         "KtTwin<br>");
// A record without a constructor must be logged and must stay out of reach of the lookup.
const SE_CommandRegistration cNoConstructor("KtBroken", nullptr, "No constructor.", nullptr);

// A record that a function builds and returns, as a command set's helper does, and that nothing
// names again: the list must link the record itself, not a temporary made for it on the stack.
SE_CommandRegistration MakeReturnedRecord()
{
    return SE_CommandRegistration("KtReturned", &MakeFirstTwin, "Returned.", nullptr);
}
SE_CommandRegistration sReturned = MakeReturnedRecord();

// The same for operations.
void PushFirstTwin()
{
    gSE_ScriptEngine.PushNumber(1);
}
void PushSecondTwin()
{
    gSE_ScriptEngine.PushNumber(2);
}
// As with the commands, the later of the two records must win, so evaluating the operation has to
// push 2.
const SE_OperationRegistration cFirstOperationTwin("KtOpTwin", &PushFirstTwin);
const SE_OperationRegistration cSecondOperationTwin("KTOPTWIN", &PushSecondTwin);
const SE_OperationRegistration cNoOperation("KtOpBroken", nullptr);

// Builds a command line as a word list. The first word is the command's keyword, so the arguments
// start at index 1.
SE_Parameters Words(std::initializer_list<const char*> inWords)
{
    SE_Parameters words;
    for (const char* word : inWords)
        words.Append(word);
    return words;
}

TEST(SE_WordType, EachWordHasItsType)
{
    struct Case
    {
        const char* mWord;
        ESE_WordType mType;
    };
    // The edges matter here: "1.2.3" counts as a Number despite its second point, and so does an
    // expression in single quotes. A lone double quote is a String, yet "abc with no closing quote
    // is Invalid. An empty or null word gives Invalid too, and the failure message swaps null for
    // "none" because a null pointer must not be streamed.
    for (const Case& test : std::initializer_list<Case>{{"12", eSE_WordType_Number},
                                                        {"-3.5", eSE_WordType_Number},
                                                        {"1.2.3", eSE_WordType_Number},
                                                        {"'x+1'", eSE_WordType_Number},
                                                        {"+x", eSE_WordType_Invalid},
                                                        {"1a", eSE_WordType_Invalid},
                                                        {"a_1", eSE_WordType_Variable},
                                                        {"_Version", eSE_WordType_Variable},
                                                        {"\"\"", eSE_WordType_String},
                                                        {"\"", eSE_WordType_String},
                                                        {"\"abc", eSE_WordType_Invalid},
                                                        {"", eSE_WordType_Invalid},
                                                        {nullptr, eSE_WordType_Invalid},
                                                        {"$NoSuchOperation", eSE_WordType_Invalid},
                                                        {"plain#word", eSE_WordType_Invalid}})
        EXPECT_EQ(SE_GetWordType(test.mWord), test.mType) << (test.mWord ? test.mWord : "none");
    EXPECT_STREQ(SE_GetWordTypeName(static_cast<ESE_WordType>(9)), "???");
    // Compatible is looser than equal: the pair Number and String passes, while Variable and
    // String does not.
    EXPECT_TRUE(SE_IsWordTypeCompatible(eSE_WordType_Number, eSE_WordType_String));
    EXPECT_FALSE(SE_IsWordTypeCompatible(eSE_WordType_Variable, eSE_WordType_String));
    EXPECT_FALSE(SE_IsWordTypeCompatible(eSE_WordType_Operation, eSE_WordType_Variable));
}

// From here on this fixture hides the global class of the same name within the namespace. KtTwin
// and its makers stand above it so that they still mean the global class; moved below, they would
// pick up the fixture instead.
class SE_Command : public ScriptFixture
{
};

TEST_F(SE_Command, KeywordsMatchWithoutCaseAndTheLastDuplicateWins)
{
    for (const char* keyword : {"kttwin", "KtTwin", "KTTWIN"})
    {
        // The leading colons reach the global command class past the fixture's name. The pointer
        // owns the new command and frees it at the end of each round.
        std::unique_ptr<::SE_Command> command(SE_CreateCommand(Words({keyword})));
        ASSERT_TRUE(command);
        // The downcast holds because both makers registered under this keyword return a KtTwin.
        EXPECT_EQ(static_cast<KtTwin*>(command.get())->mWhich, 2);
    }
    EXPECT_EQ(SE_FindCommandConstructor("KtBroken"), nullptr);
    // The whole keyword has to match; a longer word that merely begins with one finds nothing.
    EXPECT_EQ(SE_FindCommandConstructor("KtTwinX"), nullptr);
    // This is a copy taken before any operation is evaluated below, so the messages about the
    // operations must already be in the log at this point.
    const std::string log = KtLog::OwnLog();
    EXPECT_NE(log.find("The command 'KtTwin' is multiply defined!"), std::string::npos);
    EXPECT_NE(log.find("command->mKeyword != 0 && command->mConstructor != 0"), std::string::npos);

    // The $ marks an operation, and its name is matched without regard to case as well. The second
    // twin pushes 2, which becomes the value of the expression.
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("$ktoptwin"), 2);
    EXPECT_FALSE(SE_IsOperation("KtOpBroken"));
    EXPECT_NE(log.find("The operation 'KtOpTwin' is multiply defined!"), std::string::npos);
    EXPECT_NE(log.find("operation->mKeyword != 0 && operation->mOperation != 0"),
              std::string::npos);
}

TEST_F(SE_Command, NoRecordLiesOnTheStack)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    void* stack = nullptr;
    size_t size = 0;
    // Yields the lowest address of the calling thread's stack and its size in bytes, so an address
    // lies on the stack when it is at least low and less than low + size.
    pthread_attr_getstack(&attributes, &stack, &size);
    pthread_attr_destroy(&attributes);
    const auto* low = static_cast<const char*>(stack);
    // Names the record before the current one, so that a failure shows whose link is bad without
    // reading the bad record.
    const char* after = "the head";
    for (const SE_CommandRegistration* record = gSE_CommandList; record; record = record->mNext)
    {
        const auto* at = reinterpret_cast<const char*>(record);
        // A record on the stack is gone: stop before reading it.
        ASSERT_FALSE(at >= low && at < low + size) << "the record after " << after;
        after = record->mKeyword;
    }
}

TEST_F(SE_Command, ArgumentChecksReportTheirFaultAndTheSyntax)
{
    struct Case
    {
        SE_Parameters mWords;
        uint32_t mMin;
        uint32_t mMax;
        const char* mTrace;
    };
    // The keyword is not counted, so five words give "found 4". Equal limits are reported as one
    // number, different ones as min and max. The syntax line lists types up to the maximum and
    // brackets those beyond the minimum: 1 and 3 give Variable [Number] [String]. The last case
    // passes because a variable may stand where a Number is expected.
    const Case cases[] = {
        {Words({"Cmd"}), 1, 1,
         "Not the right number of argument: found 0 instead of 1\n"
         "Syntax Error at the line: Cmd \nThe expected syntax is: Cmd Variable \n"},
        {Words({"Cmd", "a", "1", "2", "3"}), 1, 3,
         "Not the right number of argument: found 4 instead of 1 min and 3 max\n"
         "Syntax Error at the line: Cmd a 1 2 3 \n"
         "The expected syntax is: Cmd Variable [Number] [String] \n"},
        {Words({"Cmd", "\"s\""}), 1, 3,
         "The argument #1 should be a Variable, not a String\n"
         "Syntax Error at the line: Cmd \"s\" \n"
         "The expected syntax is: Cmd Variable [Number] [String] \n"},
        {Words({"Cmd", "a", "1", "\"open"}), 1, 3,
         "The argument #3 is invalid. A String was expected.\n"
         "Syntax Error at the line: Cmd a 1 \"open \n"
         "The expected syntax is: Cmd Variable [Number] [String] \n"},
        {Words({"Cmd", "a", "x"}), 0, 3, ""},
    };
    for (const Case& test : cases)
    {
        // Restarts the fixture so that the trace compared below holds the output of this case
        // alone. Ending on SetUp leaves the fixture ready for the framework's own TearDown.
        TearDown();
        SetUp();
        // An empty expected trace stands for success: its first character is the terminator, so
        // the negation gives true.
        EXPECT_EQ(SE_CheckArguments(test.mWords, test.mMin, test.mMax, eSE_WordType_Variable,
                                    eSE_WordType_Number, eSE_WordType_String),
                  !*test.mTrace);
        EXPECT_EQ(TraceText(), test.mTrace);
    }
    TearDown();
    SetUp();
    EXPECT_TRUE(SE_CheckArguments(Words({"Cmd"}), 0, 0));
    // The second argument is the index where checking starts; 1 skips the keyword.
    EXPECT_TRUE(SE_CheckWords(Words({"Cmd", "a", "2", "\"s\""}), 1));
    // Both +x and 1a are invalid, but the trace names just +x, so the check stops at the first bad
    // word.
    EXPECT_FALSE(SE_CheckWords(Words({"Cmd", "a", "+x", "1a"}), 1));
    EXPECT_EQ(TraceText(), "Invalid parameter: +x\n");
}

TEST_F(SE_Command, HelpIsWrittenAsTextLines)
{
    EXPECT_TRUE(SE_WriteCommandHelp("ktsay"));
    EXPECT_TRUE(SE_WriteCommandHelp("KtWait"));
    EXPECT_FALSE(SE_WriteCommandHelp("Frobnicate"));
    // The keyword appears as registered, not as asked for. A line break in the description
    // continues on an indented line, and the unknown command adds nothing.
    EXPECT_EQ(TraceText(), "  KtSay S [N]    Says S.\n      N is ignored.\n"
                           "  KtWait    Waits for N calls.\n");
}

TEST_F(SE_Command, HelpIsWrittenAsHtmlEntriesWhileThePageIsOpen)
{
    const std::string path = Kt::HomeFolder() + "/help.html";
    ASSERT_TRUE(HTML_OutputFile().Create(path.c_str(), Plt_File::cGenericWrite, 0,
                                         Plt_File::cCreateAlways, Plt_File::cAttributeNormal));
    // Mode 1 selects the command form of the entries and has to be set before they are written.
    // Back at 0 below, the Rack line comes out in the operation form, with a $ before its name.
    gSE_HelpCommandMode = 1;
    gSE_HelpSamplesPage = "samples.html";
    SE_WriteCommandHelp("KtSay");
    SE_WriteCommandHelp("kttwin");
    gSE_HelpCommandMode = 0;
    SE_HelpLine("Rack & Plug-In", "An <operation>.", false);
    // An empty line adds nothing: the expected page ends with the Rack entry.
    SE_HelpLine("", "", false);
    gSE_HelpSamplesPage = "";
    // Closed before the file is read back, so that everything written has reached it.
    HTML_OutputFile().Close();
    EXPECT_EQ(KtLog::ReadFile(path),
              "<dt>\r\n<a name=\"_KtSay_\">\r\n</a>\r\nKtSay S [N]\r\n</dt><dd>\r\n"
              "Says S.<br>\r\nN is ignored.<br>\r\n</dd>\r\n"
              "<dt>\r\n<a name=\"_KTTWIN_\">\r\n</a>\r\n"
              "<a href=\"samples.html#_KTTWIN_\">\r\nKTTWIN\r\n</a>\r\n</dt><dd>\r\n"
              "The second.<br>\r\n</dd>\r\n"
              "<dt>\r\n<a name=\"Rack_+_Plug-In\">\r\n</a>\r\n$Rack &amp; Plug-In\r\n"
              "</dt><dd>\r\nAn &lt;operation&gt;.<br>\r\n</dd>\r\n");
    // While the page is open, help goes to the file and none of it to the trace.
    EXPECT_EQ(TraceText(), "");
}

TEST(SE_HelpAnchor, CommandAndOperationForms)
{
    struct Case
    {
        const char* mText;
        bool mCommandForm;
        const char* mAnchor;
    };
    // The command form keeps the text before the first blank, turns a point into an underscore and
    // wraps the result in underscores, without doubling one already at the end. The operation form
    // writes + as _2B and | as _7C, their hexadecimal character codes, while a blank becomes _ and
    // & becomes +.
    for (const Case& test : std::initializer_list<Case>{{"CSReset [N1 [N2]]", true, "_CSReset_"},
                                                        {"CSReset", true, "_CSReset_"},
                                                        {"Set_", true, "_Set_"},
                                                        {"a.b", true, "_a_b_"},
                                                        {"+", false, "_2B"},
                                                        {"||", false, "_7C_7C"},
                                                        {"Rack & Plug-In", false, "Rack_+_Plug-In"},
                                                        {"abc_12", false, "abc_12"}})
        EXPECT_EQ(std::string(SE_HelpAnchor(test.mText, test.mCommandForm)), test.mAnchor)
            << test.mText;
    EXPECT_EQ(std::string(SE_HtmlAttribute("href", "a b")), "href=\"a b\"");
}
} // namespace
