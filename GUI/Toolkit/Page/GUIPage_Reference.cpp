// The test keys that keep the console's state as a reference and compare the current state with
// it: the auto-save file copied into the temporary folder, and the XML difference of the two.
#include "GUI/Toolkit/Page/GUIPage.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_Startel.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* cReferencePrefix = "Ref";
// A copy that fails (the data model may be writing the file) is tried this many more times.
constexpr int cCopyRetries = 10;
constexpr uint32_t cCopyRetryPause = 100;
constexpr uint32_t cInformationBox = 0x40 | 0x10000; // information icon, to the foreground

Cmn_String AutoSaveFolder()
{
    Cmn_String path;
    if (!gLSFolderFinder.FindFolder(path, eLS_Folder_AutoSave, false))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eLS_Folder_AutoSave)", __FILE__,
                                 __LINE__);
    }
    return path;
}

bool CopyOver(const Cmn_String& inFrom, const Cmn_String& inTo)
{
    std::error_code error;
    return std::filesystem::copy_file(inFrom.ToUTF8().c_str(), inTo.ToUTF8().c_str(),
                                      std::filesystem::copy_options::overwrite_existing, error);
}
} // namespace

void CGUIPage::SaveReferenceState()
{
    const Cmn_String source = AutoSaveFolder() + kAutoSaveFileName;
    Cmn_String target;
    if (!gLSFolderFinder.FindFolder(target, eCmn_Folder_Temp, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(target, eCmn_Folder_Temp)", __FILE__,
                                 __LINE__);
    }
    target += cReferencePrefix;
    target += kAutoSaveFileName;
    for (int attempt = 0; !CopyOver(source, target) && attempt < cCopyRetries; ++attempt)
    {
        Plt_Sleep(cCopyRetryPause);
    }
    // Said also when every try failed, as the tester asked for it.
    Cmn_Dialog::AskUser("The current state has been saved as reference.", "Reference State Created",
                        cInformationBox, "OK");
}

void CGUIPage::CompareWithReference()
{
    Cmn_WaitDialog wait("Please wait while the current settings are compared to the reference "
                        "settings...",
                        "Please Wait...", 0, "");
    wait.Show();
    Cmn_String tempFolder;
    if (!gLSFolderFinder.FindFolder(tempFolder, eCmn_Folder_Temp, false))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Temp)", __FILE__,
                                 __LINE__);
    }
    LS_ShowFile reference;
    reference.SetPath(tempFolder);
    reference.SetFileName(Cmn_String(cReferencePrefix) + kAutoSaveFileName);
    LS_ShowFile current;
    current.SetPath(AutoSaveFolder());
    current.SetFileName(kAutoSaveFileName);
    if (reference.Load(false) != eSTResult_Success || current.Load(false) != eSTResult_Success)
    {
        wait.Close();
        return;
    }
    const Cmn_String difference = reference.Diff(current);
    wait.Close();
    if (difference.IsEmpty())
    {
        Cmn_Dialog::AskUser("The two states are equal.", "No Changes", 0, "OK");
        return;
    }
    LS_Startel::OpenXMLFile(difference);
}
