// The system services that test scripts use: the program's version (GetVersion and the operation
// Version), whether a path exists, deleting a file or folder, and writing test failure reports.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ScriptEngine/Commands/ScriptControl/SE_ProgramVersion.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <filesystem>
#include <system_error>

namespace
{
// The name is lower-cased before the lookup, so Count and COUNT in a script reach the same
// variable. The reference is to the engine's own variable, so a SetNumber on it takes effect at
// once.
SE_Value& ResultVariable(const char* inWord)
{
    return gSE_ScriptEngine.GetVariable(SE_LowerCased(inWord));
}

// Create checks the words, the constructor keeps a pointer to word 1, and Execute looks the
// variable up by name each time it runs.
class SE_CommandGetVersion : public SE_Command
{
public:
    explicit SE_CommandGetVersion(const SE_Parameters& inWords) : mVariable(inWords[1]) {}
    bool Execute() override
    {
        // A double holds whole numbers exactly up to 2^53, so a joined version of up to 15 digits
        // arrives unchanged.
        ResultVariable(mVariable).SetNumber(static_cast<double>(SE_ProgramVersionNumber()));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // The check must come first: the constructor reads inWords[1] without a test. A null
        // return means the words were refused and no command was made.
        return SE_CheckArguments(inWords, 1, 1, eSE_WordType_Variable)
                   ? new SE_CommandGetVersion(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine(
            "GetVersion V",
            "Get in V the version of system as a number: a.b.c.ddd translates in decimal abcddd.",
            gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    // A pointer into the parsed words, not a copy, so those words must outlive the command.
    const char* mVariable;
};
SE_CommandRegistration SE_CommandGetVersion::sRegistration("GetVersion",
                                                           &SE_CommandGetVersion::Create,
                                                           &SE_CommandGetVersion::Help, nullptr);

// Calls the same function as GetVersion but leaves the number on the engine's stack, so that it
// can be used inside an expression.
void PushVersion()
{
    gSE_ScriptEngine.PushNumber(static_cast<double>(SE_ProgramVersionNumber()));
}
SE_OperationRegistration sVersionOperation(
    "Version", &PushVersion,
    "The version of system at a number. a.b.c.ddd translates in decimal 'abcddd'.",
    "Trace $Version \"\\n\" // 300315 for the version 3.0.0.315");

class SE_CommandIsFileExist : public SE_Command
{
public:
    explicit SE_CommandIsFileExist(const SE_Parameters& inWords)
        : mPath(inWords[1]), mVariable(inWords[2])
    {
    }
    // The path word is evaluated at each run, not in Create, so a variable in it gives its value
    // at that moment.
    bool Execute() override
    {
        Cmn_String path;
        gSE_ScriptEngine.EvalString(mPath, path);
        ResultVariable(mVariable).SetNumber(Cmn_FS::Exists(path.c_str()) ? 1 : 0);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 2, 2, eSE_WordType_String, eSE_WordType_Variable)
                   ? new SE_CommandIsFileExist(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("IsFileExist( S, V )", "Returns 1 in V if file S exist.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mPath;
    const char* mVariable;
};
SE_CommandRegistration SE_CommandIsFileExist::sRegistration("IsFileExist",
                                                            &SE_CommandIsFileExist::Create,
                                                            &SE_CommandIsFileExist::Help, nullptr);

// Deletes exactly the path named: no pattern is expanded and no shell is asked, a link goes
// without what it points to, and a folder goes with everything in it. 0, or the system's error
// code (a missing path is an error, as nothing was deleted).
int32_t DeletePath(const Cmn_String& inPath)
{
    if (inPath.IsEmpty())
        return static_cast<int32_t>(std::errc::invalid_argument);
    const std::filesystem::path path(inPath.ToUTF8().c_str());
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and can be deleted. Without this test remove_all would report no error for a missing
    // path, and the script would read 0 as success.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return static_cast<int32_t>(std::errc::no_such_file_or_directory);
    // Removal is not all or nothing: after a failure part way through a folder, entries already
    // removed stay removed. The call clears error when it succeeds, so the value returned is its
    // own.
    std::filesystem::remove_all(path, error);
    return error.value();
}

class SE_CommandDeleteFile : public SE_Command
{
public:
    explicit SE_CommandDeleteFile(const SE_Parameters& inWords)
        : mPath(inWords[1]), mVariable(inWords[2])
    {
    }
    // A failed delete shows up in V alone, as a nonzero code; Execute returns true all the same. 0
    // means success here, while IsFileExist uses 1 for yes.
    bool Execute() override
    {
        Cmn_String path;
        gSE_ScriptEngine.EvalString(mPath, path);
        ResultVariable(mVariable).SetNumber(DeletePath(path));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 2, 2, eSE_WordType_String, eSE_WordType_Variable)
                   ? new SE_CommandDeleteFile(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine(
            "DeleteFile( S, V )",
            "Returns 0 in V if file/dir S was successfully deleted. Otherwise error code returned.",
            gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mPath;
    const char* mVariable;
};
SE_CommandRegistration SE_CommandDeleteFile::sRegistration("DeleteFile",
                                                           &SE_CommandDeleteFile::Create,
                                                           &SE_CommandDeleteFile::Help, nullptr);

class SE_CommandTestGenFailureMsg : public SE_Command
{
public:
    explicit SE_CommandTestGenFailureMsg(const SE_Parameters& inWords)
        : mType(inWords[1]), mCount(inWords[2])
    {
    }
    bool Execute() override
    {
        int32_t type = gSE_ScriptEngine.EvalInteger(mType);
        // A type outside the range on either side becomes eFailureType_Failure, so the cast in the
        // loop gets a value within the two bounds.
        if (type < eFailureType_FailedAssert || type > eFailureType_Failure)
            type = eFailureType_Failure;
        const int32_t count = gSE_ScriptEngine.EvalInteger(mCount);
        // Messages are numbered from 0: a count of 3 gives # 0, # 1 and # 2. A zero or negative
        // count gives none.
        for (int32_t i = 0; i < count; ++i)
            Cmn_TraceFailure(static_cast<EFailureType>(type), "Test failure message # %d\n", i);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 2, 2, eSE_WordType_Number, eSE_WordType_Number)
                   ? new SE_CommandTestGenFailureMsg(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("TestGenFailureMsg( N, N )",
                    "Generates NumOfMsgs number of FailureType messages.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mType;
    const char* mCount;
};
SE_CommandRegistration
    SE_CommandTestGenFailureMsg::sRegistration("TestGenFailureMsg",
                                               &SE_CommandTestGenFailureMsg::Create,
                                               &SE_CommandTestGenFailureMsg::Help, nullptr);
} // namespace
