// What the user asks of the engine besides running a script: a script or the trace in the editor,
// the choice of the start-up script ("AutoRun.txt"), and the help pages.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpPage.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Platform/Plt_CodePage.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <filesystem>

namespace
{
constexpr const char* cAutoRunName = "AutoRun.txt";
// A yes/no question, system-modal, brought to the foreground.
constexpr uint32_t cAskStyle = 0x11024;
// The close message of a window.
constexpr uint32_t cCloseMessage = 16;

// A help file created anew as the HTML output, shared for reading.
bool CreateHtmlFile(const Cmn_String& inPath)
{
    // The HTML output is one shared file object, so a page has to be closed before the next is
    // created. An existing page of the same name is replaced.
    return HTML_OutputFile().Create(inPath.c_str(), Plt_File::cGenericWrite, Plt_File::cShareRead,
                                    Plt_File::cCreateAlways, Plt_File::cAttributeNormal);
}

// The error_code form does not throw: a missing path, a folder and a path that cannot be examined
// all give false.
bool IsFile(const char* inPath)
{
    std::error_code error;
    return std::filesystem::is_regular_file(Cmn_FS::ToSystemPath(inPath), error);
}
} // namespace

// Without a name it falls back on the current script, and then on the last script kept in the
// settings, if those are initialized.
bool SE_ScriptEngine::EditScript(const char* inScriptName)
{
    Cmn_String name = inScriptName ? inScriptName : "";
    if (name.IsEmpty())
        name = mScriptName;
    if (name.IsEmpty() && mSettings.Inited())
        mSettings.Read("SE Last Script", name);
    Cmn_String path;
    if (!FindScriptFile(name, path))
        return false;
    return OpenInEditor(path);
}

// Keeps one editor process for each path: opening a script again closes the editor that shows it
// and starts another, which reads the file anew.
bool SE_ScriptEngine::OpenInEditor(const char* inPath)
{
    if (!inPath || !IsFile(inPath))
        return false;
    // The first use of a path inserts an empty entry, filled just below; later calls find the same
    // process object and can ask whether it still runs.
    std::unique_ptr<IPC_RemoteProcess>& editor = mEditors[inPath];
    if (!editor)
        editor = std::make_unique<IPC_RemoteProcess>();
    if (editor->IsRunning())
    {
        editor->BroadCastMessage(cCloseMessage, 0, 0);
        // The wait is bounded and its outcome is not examined: the document is opened even if the
        // old editor is still there.
        editor->WaitGone(1000);
    }
    return LS_Startel::OpenDocument(inPath, editor.get());
}

// Writes the index page and then the samples page into the log folder, and opens the index in the
// end. Without the folder or the index file nothing is opened.
void SE_ScriptEngine::WriteHelp()
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true)",
                                 __FILE__, __LINE__);
        return;
    }
    if (folder.Last() != '/')
        folder += '/';
    gSE_HelpSamplesPage = cSE_SamplesPageName;
    const Cmn_String helpPath = folder + cSE_HelpPageName;
    if (!CreateHtmlFile(helpPath))
        return;
    // Built once for both pages, and only after the index file could be created.
    SE_HelpCategoryTable table;
    SE_BuildHelpCategoryTable(table);
    // The data model has no display of its own: the index takes the columns of a narrow one.
    SE_WriteHelpPage(table, SE_HelpIndexColumns(0));
    // Must come before the next CreateHtmlFile, since both pages go through the same output
    // object.
    HTML_OutputFile().Close();
    // The samples page is secondary: if it cannot be created, the index is still opened.
    if (CreateHtmlFile(folder + cSE_SamplesPageName))
    {
        SE_WriteSamplesPage(table);
        HTML_OutputFile().Close();
    }
    LS_Startel::OpenDocument(helpPath);
}

// Only composes the path; whether the file exists is for the caller to find out. When folders were
// set but the list is empty it fails, without turning to the folder finder.
bool SE_ScriptEngine::FindAutoRunPath(Cmn_String& outPath) const
{
    // Script folders set in place of the folder finder's: the last is the "Scripts" folder.
    if (mScriptFoldersSet)
    {
        if (mScriptFolders.empty())
            return false;
        outPath = mScriptFolders.back();
    }
    else if (!gLSFolderFinder.FindFolder(outPath, eLS_Folder_Scripts, true))
        return false;
    // The name is simply appended, so the folder must end in a separator.
    if (outPath.Last() != '/')
        outPath += '/';
    outPath += cAutoRunName;
    return true;
}

// An empty or null name deletes the start-up script, another name copies that script over it. True
// also covers requests with nothing to do; false means refused by the user or failed. As it is a
// copy, later edits of the original do not reach AutoRun.txt.
bool SE_ScriptEngine::SetAutoRun(const char* inScriptName)
{
    Cmn_String autoRun;
    if (!FindAutoRunPath(autoRun))
        return false;
    const Cmn_String name = inScriptName ? inScriptName : "";
    if (name.IsEmpty())
    {
        if (!IsFile(autoRun))
        {
            TellMessage("There is no autorun script to delete.");
            return true;
        }
        // Each answer other than the first button counts as a refusal and leaves the file alone.
        if (Cmn_Dialog::AskUser("Are you sure you want to delete the AutoRun.txt script?",
                                "Delete AutoRun.txt?...", cAskStyle, "Delete",
                                "Cancel") != eDialogButton_Action1)
            return false;
        if (!Cmn_FS::Delete(autoRun))
        {
            Cmn_Assert::FailedVerify("::DeleteFile(path) != FALSE", __FILE__, __LINE__);
            TellError("The autorun script could *NOT* be deleted!");
            return false;
        }
        TellMessage("Autorun script deleted.");
        return true;
    }
    // Compared without regard to case, so "autorun.TXT" is caught too. Going on would delete the
    // file below and then try to copy it from itself.
    if (Plt_CodePage::CompareNoCase(name.c_str(), cAutoRunName) == 0)
    {
        TellMessage("This is already the autorun script...");
        return true;
    }
    Cmn_String script;
    // Looked up before the user is asked and before the old file is deleted, so a mistyped name
    // costs nothing.
    if (!FindScriptFile(name, script))
    {
        TellError(Cmn_String("The script ") + name + " could not be found.");
        return false;
    }
    if (IsFile(autoRun))
    {
        if (Cmn_Dialog::AskUser("Are you sure you want to overwrite the autorun script?",
                                "Overwrite Autorun Script?...", cAskStyle, "Overwrite",
                                "Cancel") != eDialogButton_Action1)
            return false;
        if (!Cmn_FS::Delete(autoRun))
            return Cmn_Assert::FailedVerify("::DeleteFile(path) != FALSE", __FILE__, __LINE__);
    }
    std::error_code error;
    // With the error_code form a failed copy comes back as false, not as an exception, so that the
    // user can be told.
    if (!std::filesystem::copy_file(Cmn_FS::ToSystemPath(script.c_str()),
                                    Cmn_FS::ToSystemPath(autoRun.c_str()),
                                    std::filesystem::copy_options::overwrite_existing, error))
    {
        Cmn_Assert::FailedVerify("::CopyFile(script, path, false)", __FILE__, __LINE__);
        TellError(Cmn_String("A copy of the script ") + name +
                  " could *NOT* be set as the autorun script.");
        return false;
    }
    TellMessage(Cmn_String("A copy of the script ") + name + " is now the autorun script.");
    return true;
}
