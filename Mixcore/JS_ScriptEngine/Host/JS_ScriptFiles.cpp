// The engine's files: finding a script, expanding its includes into one text, the trace file and
// the script errors with their file and line, the editors, and the state document that carries
// a script's variables across a restart.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/ScriptEngine/IF_ScriptTraceFile.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Storage/St_Document.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace
{
// The window message that asks an editor to close.
constexpr uint32_t cEditorCloseMessage = 16;
constexpr char cIncludeFolder[] = "ScriptIncludes/";
constexpr int cTraceBufferSize = 40960;
constexpr char cTooLongNote[] = "...\nA script attempted to trace a too long string...\n";
constexpr char cStateFileName[] = "JS_ScriptEngine.State";

bool IsFilePath(const char* inPath)
{
    std::error_code error;
    // With the error code given, a failed lookup does not throw but reads as false, as a folder
    // does.
    return std::filesystem::is_regular_file(inPath, error);
}

// An include's name stays inside the script folders: no absolute path, no step up.
bool IsSafeIncludeName(const Cmn_String& inName)
{
    if (inName.IsEmpty() || inName.c_str()[0] == '/')
        return false;
    // Whole path parts are compared: "a..b.js" passes, "Lib/../b.js" does not.
    for (const auto& part : std::filesystem::path(inName.c_str()))
        if (part == "..")
            return false;
    return true;
}

// Shortens a found path for messages: "/x/ScriptIncludes/Lib/a.js" gives "Lib/a.js". A path
// without the include folder comes back whole.
Cmn_String IncludeNameOf(const Cmn_String& inPath)
{
    const char* found = std::strstr(inPath.c_str(), cIncludeFolder);
    return Cmn_String(found ? found + sizeof(cIncludeFolder) - 1 : inPath.c_str());
}

// Only the start of the line counts, in either letter case: "// #INCLUDE" matches, an indented one
// does not. The test for the ending zero keeps a short line from being read past its end.
bool IsIncludeLine(const char* inLine)
{
    static constexpr char cInclude[] = "// #include";
    for (size_t i = 0; i < sizeof(cInclude) - 1; ++i)
        if (!inLine[i] || std::tolower(static_cast<unsigned char>(inLine[i])) != cInclude[i])
            return false;
    return true;
}

// The text between a line's first and last double quote, with the folder separators of this
// system.
Cmn_String QuotedName(const char* inLine)
{
    const char* first = std::strchr(inLine, '"');
    const char* last = std::strrchr(inLine, '"');
    // No quote at all, or a single one, gives an empty name.
    if (!first || last == first)
        return Cmn_String("");
    std::string name(first + 1, last);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return Cmn_String(name.c_str());
}

// Keeps the next file's first line from running on into this text's last one, which would shift
// the lines that OnScriptError counts. Empty text stays empty, so it adds no line.
void EndWithLineFeed(Cmn_String& ioText)
{
    if (!ioText.IsEmpty() && ioText.Last() != '\n')
        ioText += '\n';
}
} // namespace

void JS_ScriptEngine::SetScriptFolders(std::vector<Cmn_String> inFolders)
{
    mScriptFolders = std::move(inFolders);
    // The flag, not the list's size, turns the default folders off: after an empty list is set, no
    // script is found.
    mScriptFoldersSet = true;
}

// The first folder that holds the file wins. outPath is written only on success and after the last
// use of inScriptName, so a caller may pass one string for both, as Expand does; on failure it
// keeps its old text.
bool JS_ScriptEngine::FindScriptFile(const char* inScriptName, Cmn_String& outPath) const
{
    if (!inScriptName || !*inScriptName)
        return false;
    std::vector<Cmn_String> folders = mScriptFolders;
    if (!mScriptFoldersSet)
    {
        folders.clear();
        Cmn_String folder;
        // The development folder goes in first, so its copy of a script hides one of the same name
        // in the ordinary folder.
        if (Cmn_InTestMode() && !LS_Startel::IsXPEmbedded() &&
            gLSFolderFinder.FindFolder(folder, eLS_Folder_DevScripts, false))
            folders.push_back(folder);
        if (gLSFolderFinder.FindFolder(folder, eLS_Folder_Scripts, false))
            folders.push_back(folder);
    }
    for (Cmn_String path : folders)
    {
        if (path.Last() != '/')
            path += '/';
        path += inScriptName;
        if (IsFilePath(path))
        {
            outPath = path;
            return true;
        }
    }
    return false;
}

bool JS_ScriptEngine::Load(const char* inScriptName)
{
    // A new script takes the place of a running one only once that one has stopped.
    if (IsRunning())
        Stop();
    // A script loaded anew starts anew: only a resumed one goes on with its trace.
    mRestarted = false;
    Cmn_String path;
    if (!mWorld || !FindScriptFile(inScriptName, path))
    {
        SetState(eSE_State_Error);
        return false;
    }
    // Set only once the file is found: a failed search leaves the earlier name, which SetAutoRun
    // would write.
    mScriptName = inScriptName;
    Cmn_Registry commandScriptSettings;
    if (commandScriptSettings.Create(Cmn_Preferences::Registry, "Script Engine Settings"))
        commandScriptSettings.Write("SE Last Script", mScriptName);
    // Expand only appends to this list. It has to outlive the compile, because errors during the
    // run are traced back to their files through it too.
    mIncludes.clear();
    std::set<Cmn_String> expanding;
    mCompileText = Expand(path, Cmn_String(""), expanding);
    mCompilePath = path;
    // Cleared first, so that the result of an earlier script cannot pass for this one's.
    mCompiled = false;
    DoJob(eJob_Compile);
    // The text can go because DoJob has waited for the job's end; the world keeps its own copy to
    // compile again for later runs.
    mCompileText.Clear();
    SetState(mCompiled ? eSE_State_Loaded : eSE_State_Error);
    return mCompiled;
}

// Reads the file twice: line by line to count its lines and expand its includes, then whole for
// its own text. Included text therefore stands ahead of the entire file, wherever the include line
// is. Each file joins mIncludes after its own includes, so the list has the order of the text: a
// main script of 10 lines that includes a.js of 5 gives a.js, 5 and then the main script, 10.
Cmn_String JS_ScriptEngine::Expand(const Cmn_String& inPath, const Cmn_String& inParent,
                                   std::set<Cmn_String>& ioExpanding)
{
    FILE* file = std::fopen(inPath, "r");
    if (!file)
    {
        // A missing include is only traced: it adds no text and no entry to mIncludes, and the
        // expansion of the parent goes on.
        Trace("ERROR:  Couldn't open script include '%s' in '%s'.", IncludeNameOf(inPath).c_str(),
              inParent.c_str());
        return Cmn_String("");
    }
    // A file on the way to itself is not expanded again: the cycle is cut there.
    ioExpanding.insert(inPath);
    Cmn_String text;
    int32_t lineCount = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, file))
    {
        ++lineCount;
        if (!IsIncludeLine(line))
            continue;
        const Cmn_String name = QuotedName(line);
        Cmn_String includePath = Cmn_String(cIncludeFolder) + name;
        if (IsSafeIncludeName(name))
            FindScriptFile(includePath, includePath);
        // Besides the files now being expanded, those already finished are skipped, so a file that
        // two others include enters the text once, at its first place.
        const bool known =
            ioExpanding.count(includePath) > 0 ||
            std::any_of(mIncludes.begin(), mIncludes.end(),
                        [&](const Include& inInclude) { return inInclude.mPath == includePath; });
        if (known)
            continue;
        text += Expand(includePath, inPath, ioExpanding);
        EndWithLineFeed(text);
    }
    std::fclose(file);
    // From here on the entry in mIncludes, added next, is what marks the file as known.
    ioExpanding.erase(inPath);
    mIncludes.push_back({inPath, lineCount});
    Cmn_String whole;
    if (whole.ReadFile(inPath, cMaxFileSize))
    {
        text += whole;
        EndWithLineFeed(text);
    }
    return text;
}

void JS_ScriptEngine::OnScriptError(uint32_t inLine, const char* inMessage)
{
    // An error outside a run, as from compiling, begins an emptied trace file; one during a run is
    // added to the trace so far.
    if (mState != eSE_State_Running)
        OpenTraceFile(nullptr, false);
    // Without an entry there is no file to name, and back() needs at least one.
    if (mIncludes.empty())
        return;
    int64_t before = 0;
    const Include* where = &mIncludes.back();
    for (const Include& include : mIncludes)
    {
        if (before + include.mLineCount > inLine)
        {
            where = &include;
            break;
        }
        before += include.mLineCount;
    }
    // An error past the last file's lines (the engine's own end of text) stays with that file.
    if (before + where->mLineCount <= inLine)
        before -= where->mLineCount;
    const std::filesystem::path path(where->mPath.c_str());
    Trace("Error in %s at line %d.  %s", path.filename().c_str(),
          static_cast<int>(static_cast<int64_t>(inLine) - before), inMessage);
}

void JS_ScriptEngine::OpenTraceFile(const char* inName, bool inAppend)
{
    IF_OpenTraceFile(mTraceFile, mTraceFileName, inName, inAppend);
}

void JS_ScriptEngine::FlushTraceFile()
{
    if (mTraceFile)
        std::fflush(mTraceFile);
}

void JS_ScriptEngine::Trace(const char* inFormat, ...)
{
    char buffer[cTraceBufferSize];
    va_list arguments;
    va_start(arguments, inFormat);
    // The result is the length the whole text would need, even when the buffer cut it, so a value
    // of 40960 or more means that text was lost.
    const int length = std::vsnprintf(buffer, sizeof buffer, inFormat, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    // The note is 53 characters long, so it starts at 40960 - 2 - 53 = 40905 and its ending zero
    // falls on 40958, inside the buffer. It overwrites the tail of the cut text.
    constexpr size_t keep = cTraceBufferSize - 2 - (sizeof(cTooLongNote) - 1);
    if (length >= cTraceBufferSize)
        std::memcpy(buffer + keep, cTooLongNote, sizeof cTooLongNote);
    // The first trace without an open file starts the default one empty. If that fails, the text
    // is dropped.
    if (!mTraceFile)
        OpenTraceFile(nullptr, false);
    if (!mTraceFile)
        return;
    // The text goes out as it is: a caller that wants a line feed puts it in the format.
    std::fputs(buffer, mTraceFile);
    std::fflush(mTraceFile);
}

void JS_ScriptEngine::ResetTrace()
{
    // A null name would select the default file instead of the current one. The copy keeps the
    // name apart from mTraceFileName, which OpenTraceFile passes on beside it.
    const Cmn_String name = mTraceFileName;
    OpenTraceFile(name, false);
}

bool JS_ScriptEngine::ShowTrace()
{
    // The editor reads the file from disk, so buffered text has to be written first.
    FlushTraceFile();
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, false))
        return Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Log, false)",
                                        __FILE__, __LINE__);
    if (folder.Last() != '/')
        folder += '/';
    return OpenInEditor(folder + mTraceFileName);
}

bool JS_ScriptEngine::EditScript(const char* inScriptName)
{
    Cmn_String path;
    return FindScriptFile(inScriptName, path) && OpenInEditor(path);
}

bool JS_ScriptEngine::OpenInEditor(const Cmn_String& inPath)
{
    if (!IsFilePath(inPath))
        return false;
    // Each path has its own editor process, kept in the map so that a second request finds the
    // first editor.
    std::unique_ptr<IPC_RemoteProcess>& editor = mEditors[inPath];
    if (!editor)
        editor = std::make_unique<IPC_RemoteProcess>();
    if (editor->IsRunning())
    {
        editor->BroadCastMessage(cEditorCloseMessage, 0, 0);
        // Waits with the largest value the parameter can hold, so the caller stands still while
        // the old editor closes, before a new one opens the same file.
        editor->WaitGone(static_cast<uint32_t>(-1));
    }
    // The test of the script's extension heeds letter case.
    if (inPath.EndsWith(".js", true))
        return LS_Startel::OpenWithNotepad(inPath, editor.get());
    return LS_Startel::OpenDocument(inPath, editor.get());
}

Cmn_String JS_ScriptEngine::StatePath() const
{
    // An empty path tells both callers that there is no place for a state document; they then
    // carry on without one.
    if (mAutoSaveFolder.IsEmpty())
        return Cmn_String("");
    Cmn_String path = mAutoSaveFolder;
    if (path.Last() != '/')
        path += '/';
    return path + cStateFileName;
}

// The argument is ignored: the name written is that of the script loaded last.
bool JS_ScriptEngine::SetAutoRun(const char*)
{
    if (mSettings.Inited())
        mSettings.Write("autoRun", mScriptName);
    const Cmn_String path = StatePath();
    if (path.IsEmpty())
        return true;
    St_Document document(Cmn_String("State"));
    document.SetPath(path);
    document.GetDescription().ProvideElement<St_Int32>("Version")->mValue = 1;
    St_Serial* variables = document.GetDocument().ProvideElement<St_Serial>("Local Variables");
    variables->Reserve(static_cast<uint32_t>(4 + 26 * mVariables.size()));
    variables->Put(static_cast<int32_t>(mVariables.size()));
    for (const auto& [name, value] : mVariables)
    {
        // The length includes the ending zero, by which ReadZeroEnded finds where a text stops:
        // the name "a" with the value "12" takes 2 + 3 bytes.
        variables->Write(name.c_str(), static_cast<uint32_t>(name.GetLength() + 1));
        variables->Write(value.c_str(), static_cast<uint32_t>(value.GetLength() + 1));
    }
    St_SaveParameters parameters;
    // A failed save is only logged; the autoRun mark written above stays.
    if (document.ImmediateSave(&parameters) != eSTResult_Success)
        Cmn_Warning("The script's variables could not be saved in '%s'.\n", path.c_str());
    return true;
}

namespace
{
// A lone zero byte gives empty text. If the data end before a zero, the result is false and
// outText is left alone.
bool ReadZeroEnded(St_Serial& inSerial, Cmn_String& outText)
{
    std::string text;
    char c = 0;
    while (inSerial.Read(&c, 1))
    {
        if (c == 0)
        {
            outText = text.c_str();
            return true;
        }
        text += c;
    }
    return false;
}
} // namespace

// True unless the variables could not be read (then nothing is resumed).
bool JS_ScriptEngine::ReadStateDocument()
{
    const Cmn_String path = StatePath();
    if (path.IsEmpty() || !IsFilePath(path))
        return true;
    St_Document document(Cmn_String("State"));
    document.SetPath(path);
    if (document.Load(false) == eSTResult_Success)
    {
        const St_Int32* version = document.GetDescription().FindElement<St_Int32>("Version");
        St_Serial* serial = document.GetDocument().FindElement<St_Serial>("Local Variables");
        if (version && version->mValue == 1)
        {
            // Filled apart from mVariables, so that data that break off midway leave the present
            // variables unchanged. Those early returns also skip the removal below.
            std::map<Cmn_String, Cmn_String> variables;
            int32_t count = 0;
            if (!serial || !serial->Read(&count, sizeof count) || count < 0)
                return false;
            for (int32_t i = 0; i < count; ++i)
            {
                Cmn_String name;
                Cmn_String value;
                if (!ReadZeroEnded(*serial, name) || !ReadZeroEnded(*serial, value))
                    return false;
                variables[name] = value;
            }
            mVariables = std::move(variables);
        }
    }
    std::error_code error;
    // Removed once used, so that a later start does not bring back old variables. A document that
    // did not load or has another version goes too. The error code keeps a failed removal from
    // throwing.
    std::filesystem::remove(path.c_str(), error);
    return true;
}

void JS_ScriptEngine::ResumeAfterRestart(bool inDontStart)
{
    Cmn_String name;
    if (!mSettings.Inited() || !mSettings.Read("autoRun", name))
    {
        SetState(eSE_State_Loaded);
        return;
    }
    // Returning here leaves both the autoRun mark and the state document in place.
    if (!ReadStateDocument())
    {
        Cmn_Warning("The variables of the script '%s' could not be read: it is not resumed.\n",
                    name.c_str());
        return;
    }
    if (Load(name))
    {
        // These two steps must follow Load, which clears mRestarted. Opening for append keeps what
        // the script traced before the restart.
        OpenTraceFile(nullptr, true);
        mRestarted = true;
        if (!inDontStart)
            Start();
    }
    // Deleted even when Load failed, so that a script that cannot be loaded is not tried again at
    // the next start-up.
    mSettings.Delete("autoRun");
}
