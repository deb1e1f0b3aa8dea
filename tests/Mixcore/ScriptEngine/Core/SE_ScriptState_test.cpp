// The engine's saved state: its byte records (their layout and the records a reader refuses), and
// a Suspend in a loop resumed at the next start with its variables, stacks and open loop; a state
// that is damaged, short, of another version or of a changed script is refused and nothing runs.
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/ScriptEngine/Core/SE_StateRecord.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"
#include "Storage/St_Document.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{

// Takes the text as a std::string because the records are full of zero bytes. Callers therefore
// give the length with the literal, as a bare literal would end at its first zero.
SE_Bytes Bytes(const std::string& inText)
{
    return SE_Bytes(inText.begin(), inText.end());
}

TEST(SE_StateRecord, TheRecordsHaveTheirStatedLayout)
{
    SE_VariableMap variables;
    // The variable b is inserted before a, so the a-first bytes expected below can only come from
    // map order. The first literal is 13 bytes: 4 of count, 2 for "a" and its zero, 1 kind byte (0
    // for text), 3 for "xy" and its zero, then 2 for "b" and its kind byte 1. The 8 bytes after it
    // are the double 1.0, low byte first.
    variables["b"].SetNumber(1.0);
    variables["a"].SetText("xy");
    SE_Bytes bytes;
    SE_WriteVariables(variables, bytes);
    // Count, then in map order: name, zero, kind, content.
    EXPECT_EQ(bytes, Bytes(std::string("\x02\0\0\0a\0\0xy\0b\0\x01", 13) +
                           std::string("\0\0\0\0\0\0\xf0\x3f", 8)));

    // The wide fields hold distinct bytes so that a swapped order would show: 0x01020304 must come
    // out as 04 03 02 01. The expected record is packed without padding, 3 + 4 + 4 + 8 + 4 = 23
    // bytes.
    const SE_StateSettings settings{1, 0, 1, 0x01020304, 10, 0x1122334455667788ull, 0, 1, 1, 0};
    bytes.clear();
    SE_WriteSettings(settings, bytes);
    EXPECT_EQ(bytes, Bytes(std::string("\x01\0\x01\x04\x03\x02\x01\x0a\0\0\0"
                                       "\x88\x77\x66\x55\x44\x33\x22\x11\0\x01\x01\0",
                                       SE_StateSettings::cSize)));
    SE_StateSettings read;
    ASSERT_TRUE(SE_ReadSettings(bytes, read));
    EXPECT_EQ(read, settings);

    // A number, an empty text and a text with a space cover both kinds and the shortest content in
    // one round trip. Values in this record carry no names.
    std::vector<SE_Value> values(3);
    values[0].SetNumber(-2.5);
    values[1].SetText("");
    values[2].SetText("two words");
    bytes.clear();
    SE_WriteValues(values, bytes);
    std::vector<SE_Value> back;
    ASSERT_TRUE(SE_ReadValues(bytes, back));
    EXPECT_EQ(back, values);

    // A map read back has lower-cased names.
    SE_VariableMap mixed;
    // The 15 bytes are 4 of count, 8 for the name with its zero, the kind byte and 2 for "v" with
    // its zero. Lower-casing on reading matters because the map is then searched by the
    // lower-cased name.
    ASSERT_TRUE(SE_ReadVariables(Bytes(std::string("\x01\0\0\0G_Total\0\0v\0", 15)), mixed));
    ASSERT_EQ(mixed.count("g_total"), 1u);
    EXPECT_EQ(std::string(mixed["g_total"].GetText().c_str()), "v");
}

TEST(SE_StateRecord, ARecordThatNoWriterMakesIsRefusedAndLeavesNothing)
{
    struct Case
    {
        const char* mWhat;
        // Held as a std::string with a stated length, because a plain char pointer would lose
        // everything after the first zero byte.
        std::string mBytes;
    };
    // Each a variable-map record.
    for (const Case& test : std::initializer_list<Case>{
             {"empty", ""},
             {"short count", std::string("\x01\0\0", 3)},
             {"count beyond the bytes", std::string("\xff\xff\xff\xff"
                                                    "a\0\0b\0",
                                                    9)},
             {"name without its zero", std::string("\x01\0\0\0abc", 7)},
             {"kind 2", std::string("\x01\0\0\0a\0\x02xy\0", 10)},
             {"short number", std::string("\x01\0\0\0a\0\x01\0\0\0", 10)},
             {"text without its zero", std::string("\x01\0\0\0a\0\0xy", 9)},
             {"a byte after the last variable", std::string("\x01\0\0\0a\0\0x\0!", 10)},
             {"fewer variables than counted", std::string("\x02\0\0\0a\0\0x\0", 9)}})
    {
        // The map starts with one entry, so finding it empty afterwards proves that a refused read
        // clears its output rather than leaving old or half-read variables.
        SE_VariableMap variables;
        variables["left"].SetNumber(1);
        EXPECT_FALSE(SE_ReadVariables(Bytes(test.mBytes), variables)) << test.mWhat;
        EXPECT_TRUE(variables.empty()) << test.mWhat;
    }
    std::vector<SE_Value> values;
    // Count 1 and kind 1 announce a number, but only 2 of its 8 bytes follow.
    EXPECT_FALSE(SE_ReadValues(Bytes(std::string("\x01\0\0\0\x01\0\0", 7)), values));
    EXPECT_TRUE(values.empty());

    SE_Bytes settings;
    SE_WriteSettings(SE_StateSettings{}, settings);
    SE_StateSettings read;
    // The flags are the last four bytes, after 3 + 4 + 4 + 8 = 19 others, so index 21 is the third
    // of them.
    settings[21] = 2; // a flag byte other than 0 or 1
    EXPECT_FALSE(SE_ReadSettings(settings, read));
    // The flag is made valid again so that the next two refusals can come from the length alone,
    // first one byte short and then one byte too long.
    settings[21] = 0;
    settings.pop_back();
    EXPECT_FALSE(SE_ReadSettings(settings, read));
    settings.push_back(0);
    settings.push_back(0);
    EXPECT_FALSE(SE_ReadSettings(settings, read));
}

// The test's own monitor: nothing is shown, the messages are kept.
class KtQuietMonitor : public IF_ScriptEngineMonitor
{
public:
    void SetTraceProgress(bool) override {}
    void SetTraceExecution(bool) override {}
    void SetStopOnFailure(bool) override {}
    void OnStateChanged(ESE_State) override {}
    void OnMessage(const Cmn_String& inText) override
    {
        mMessages += inText.c_str() + std::string("\n");
    }
    void OnError(const Cmn_String&) override {}
    // Grows by one line for each message and is not cleared during a test. Each test has its own
    // fixture object and so starts with an empty text.
    std::string mMessages;
};

// Line 6 suspends inside the loop opened at line 4; a resume goes on at line 7, the Next.
constexpr const char* cLoopScript = "SetSpeed 40 25\n"
                                    "Set g_total 0\n"
                                    "Set name \"Ab C\"\n"
                                    "Push 4 \"txt\"\n"
                                    "For i 1 3\n"
                                    "  Set g_total g_total i +\n"
                                    "  Suspend\n"
                                    "Next\n";

// The engine is a global shared by all tests, so this fixture brings it to a known state before
// and after each one. A test normally calls SuspendInLoop to get a state file, may change that
// file or the script, and then calls Restart to see what the engine makes of it.
class SE_ScriptState : public KtSE::ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // The counter is shared between tests. A value of 0 at the end of a test shows that the
        // start-up script, whose only line is a KtSay, has not run.
        KtSE::gSaid = 0;
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gSE_ScriptEngine.Init(&mMonitor);
        Cmn_String folder;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, false));
        // Must be the path the engine itself writes to, since the tests check, read and damage the
        // file behind the engine's back.
        mStatePath = std::string(folder.c_str()) + "/ScriptEngine.State";
        // The start-up script runs only when no saved state is found.
        WriteScript("AutoRun.txt", "KtSay \"start-up\"\n");
    }
    void TearDown() override
    {
        gSE_ScriptEngine.Stop();
        gSE_ScriptEngine.Reset(false);
        // A file left behind would be resumed by the next AutoRun. Removing one that is already
        // gone is no error.
        std::filesystem::remove(mStatePath);
        ScriptFixture::TearDown();
    }
    // Runs the loop script up to its first Suspend.
    void SuspendInLoop()
    {
        WriteScript("main.txt", cLoopScript);
        ASSERT_TRUE(gSE_ScriptEngine.Load("main.txt"));
        ASSERT_TRUE(gSE_ScriptEngine.Start());
        RunUntilPaused();
        // Commands count from 0, so Suspend is command 6 and the engine already stands on the Next
        // at 7. That is why a resume does not suspend again at once.
        ASSERT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 7u);
        ASSERT_TRUE(std::filesystem::exists(mStatePath));
    }
    static void RunUntilPaused()
    {
        // Lines are stepped by hand, without waiting for the timer. The guard makes a script that
        // never pauses fail the assertion below instead of hanging the test; the loop script needs
        // 7 steps to its first Suspend.
        for (int guard = 0; guard < 100 && gSE_ScriptEngine.GetState() == eSE_State_Running;
             ++guard)
            gSE_ScriptEngine.ExecuteCurrentLine();
        ASSERT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    }
    // What a new start of the program finds: an engine with nothing loaded, then its AutoRun.
    static void Restart(bool inPaused = false)
    {
        // Script, run-time data and state are cleared in memory, while the file on disk is left
        // alone. AutoRun must come last, because it is the call that looks for that file.
        gSE_ScriptEngine.ClearScript();
        gSE_ScriptEngine.Reset(false);
        gSE_ScriptEngine.SetState(eSE_State_None);
        gSE_ScriptEngine.AutoRun(inPaused);
    }
    static bool Exists(const char* inName)
    {
        // Only the flag is used, as the call's result says nothing here. Value below does not
        // report a missing name, so absence has to be asked for with this method.
        bool existed = false;
        gSE_ScriptEngine.FindVariable(inName, existed);
        return existed;
    }
    static SE_Value Value(const char* inName)
    {
        SE_Value value;
        gSE_ScriptEngine.GetVariableValue(inName, value, false);
        return value;
    }
    std::string StateFile() const
    {
        // Binary mode keeps the bytes and the size exactly as on disk, which the cuts and offsets
        // used on this text depend on.
        std::ifstream file(mStatePath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteStateFile(const std::string& inBytes) const
    {
        // Truncation lets shorter content really shorten the file. The temporary stream closes at
        // the end of the statement, so the bytes are written before a Restart reads them.
        std::ofstream(mStatePath, std::ios::binary | std::ios::trunc) << inBytes;
    }

    Cmn_EventManager mEvents;
    KtQuietMonitor mMonitor;
    std::string mStatePath;
};

TEST_F(SE_ScriptState, ASuspendInALoopResumesAtTheNextLineWithItsVariablesStacksAndLoop)
{
    ASSERT_NO_FATAL_FAILURE(SuspendInLoop());
    EXPECT_NE(mMonitor.mMessages.find("Suspended script 'main.txt'."), std::string::npos);
    // The globals as saved, byte for byte: one variable, g_total = 1.
    St_Document document("State");
    document.SetPath(mStatePath.c_str());
    ASSERT_EQ(document.Load(false), eSTResult_Success);
    St_Serial* globals = document.GetDocument().FindElement<St_Serial>("Global Variables");
    ASSERT_NE(globals, nullptr);
    std::string saved(globals->GetUsed(), '\0');
    ASSERT_TRUE(globals->Read(saved.data(), static_cast<uint32_t>(saved.size())));
    // The 21 bytes are 4 of count, 8 for the name with its zero, the kind byte and 8 for the
    // double 1.0. The variables name and i are not in this record, though both must come back
    // after the restart.
    EXPECT_EQ(saved, std::string("\x01\0\0\0g_total\0\x01\0\0\0\0\0\0\xf0\x3f", 21));

    Restart();
    EXPECT_FALSE(std::filesystem::exists(mStatePath)) << "a saved state resumes once";
    EXPECT_EQ(KtSE::gSaid, 0) << "the start-up script does not run in its place";
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    EXPECT_TRUE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_EQ(std::string(gSE_ScriptEngine.GetScriptName()), "main.txt");
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 7u);
    EXPECT_EQ(Value("g_total").AsInteger(), 1);
    EXPECT_EQ(Value("i").AsInteger(), 1);
    EXPECT_EQ(std::string(Value("name").AsString().c_str()), "Ab C");
    EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 1u);
    // The 4 and the "txt" pushed before the loop.
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 2u);
    // The speed that the script set, not the default of a new start.
    EXPECT_EQ(gSE_ScriptEngine.GetTimerPeriod(), 40u);
    EXPECT_EQ(gSE_ScriptEngine.GetSliceLength(), 10u);

    // The loop goes on where it was: its second round suspends again.
    RunUntilPaused();
    // Next raises i from 1 to 2, and the body adds it to the restored total: 1 + 2 = 3. A loop
    // that had started over would give other numbers.
    EXPECT_EQ(Value("g_total").AsInteger(), 3);
    EXPECT_EQ(Value("i").AsInteger(), 2);
    Cmn_String text;
    ASSERT_TRUE(gSE_ScriptEngine.PopText(text));
    EXPECT_EQ(std::string(text.c_str()), "txt");
}

TEST_F(SE_ScriptState, AStateSavedWhilePausedOrReadOnlyResumesPaused)
{
    // Saved while paused: paused again, no timer.
    ASSERT_NO_FATAL_FAILURE(SuspendInLoop());
    // The file written by Suspend resumes running, as the test above shows. Saving again now that
    // the engine is paused replaces it with one that resumes paused.
    gSE_ScriptEngine.SaveState();
    Restart();
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_EQ(Value("g_total").AsInteger(), 1);

    // A read-only file resumes paused, and goes all the same.
    gSE_ScriptEngine.Stop();
    // The first restart used up its file, so a new one is needed. It would resume running, which
    // leaves the read-only attribute as the only reason for the pause.
    ASSERT_NO_FATAL_FAILURE(SuspendInLoop());
    ASSERT_TRUE(Plt_File::SetReadOnly(mStatePath.c_str(), true));
    Restart();
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 7u);
    EXPECT_FALSE(std::filesystem::exists(mStatePath));
}

TEST_F(SE_ScriptState, AStateThatCannotBeTrustedIsRefusedAndNothingRuns)
{
    struct Case
    {
        const char* mWhat;
        // Runs after SuspendInLoop, because most of the cases edit the state file that it leaves.
        std::function<void()> mDamage;
        const char* mLogged;
    };
    // The first three cases alter the state file and leave the script alone. The last does the
    // reverse: its added first line moves every command down by one, so the saved position 7 would
    // fall on Suspend instead of Next.
    const std::initializer_list<Case> cases{
        {"short file",
         [this]
         {
             const std::string file = StateFile();
             WriteStateFile(file.substr(0, file.size() - 30));
         },
         "cannot be read"},
        {"a flipped byte of a global's value",
         [this]
         {
             std::string file = StateFile();
             // The match is 9 bytes long, name, zero and kind, so at + 9 is the first byte of the
             // number and 7 further is its highest. Flipping 0x40 there turns 0x3f into 0x7f and
             // 1.0 into infinity. The record still has a valid layout, so only the checksum can
             // tell.
             const size_t at = file.find(std::string("g_total\0\x01", 9));
             ASSERT_NE(at, std::string::npos);
             file[at + 9 + 7] ^= 0x40;
             WriteStateFile(file);
         },
         "its checksum does not match its content"},
        {"another version",
         [this]
         {
             St_Document document("State");
             document.SetPath(mStatePath.c_str());
             ASSERT_EQ(document.Load(false), eSTResult_Success);
             // Changed through the document and saved again, so the file stays well formed and the
             // refusal names the version, not the checksum.
             document.GetFileVersionElement()->mValue = 2;
             St_SaveParameters parameters;
             ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
         },
         "is not of version 1"},
        {"a changed script",
         [this] { WriteScript("main.txt", std::string("Set x 1\n") + cLoopScript); },
         "Can't resume script 'main.txt': it must have been modified!!"}};
    for (const Case& test : cases)
    {
        gSE_ScriptEngine.Stop();
        ASSERT_NO_FATAL_FAILURE(SuspendInLoop());
        ASSERT_NO_FATAL_FAILURE(test.mDamage()) << test.mWhat;
        // Set after the damage and just before the restart, so the search sees only what the
        // restart logs and not the messages of earlier cases.
        const KtLog::Mark mark;
        Restart();
        EXPECT_NE(mark.Since().find(test.mLogged), std::string::npos) << test.mWhat << "\n"
                                                                      << mark.Since();
        // The script is loaded but not started, and the checks below show that no saved global or
        // stack value was restored.
        EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded) << test.mWhat;
        EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning()) << test.mWhat;
        EXPECT_FALSE(Exists("g_total")) << test.mWhat;
        EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 0u) << test.mWhat;
        // A refused state is removed too, so it is not tried again at the following start.
        EXPECT_FALSE(std::filesystem::exists(mStatePath)) << test.mWhat;
        EXPECT_EQ(KtSE::gSaid, 0) << test.mWhat;
    }
}
} // namespace
