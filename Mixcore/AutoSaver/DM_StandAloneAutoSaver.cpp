// The auto-saver before the console can save and load show files: it finds its file and leaves
// it where it is.
#include "Mixcore/AutoSaver/DM_IF_AutoSaver.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_FolderFinder.h"

namespace
{
class DM_StandAloneAutoSaver : public DM_IF_AutoSaver
{
public:
    void Init() override
    {
        Cmn_String folder;
        Cmn_VERIFY(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
        mPath = folder + "AutoSave.kro";
    }
    bool AutoSaveFileExists() override { return Cmn_FS::IsFile(mPath.c_str()); }
    const Cmn_String& GetAutoSavePath() const override { return mPath; }
    int32_t RestoreAutoSavedSettings() override
    {
        if (AutoSaveFileExists())
            Cmn_Trace("Auto-saver: the console cannot load show files yet; '%s' is left as it is "
                      "and the console starts from its defaults.\n",
                      mPath.c_str());
        return 0;
    }
    void DiscardSettings(EDM_DiscardKind inKind, const char* inComment, bool) override
    {
        if (AutoSaveFileExists())
            Cmn_Trace("Auto-saver: the history of saved shows is not built yet; '%s' stays where "
                      "it is (%d, \"%s\").\n",
                      mPath.c_str(), inKind, inComment);
    }
    void SaveIfChanged(bool, bool) override
    {
        Cmn_Trace("Auto-saver: the console cannot save show files yet; nothing was saved.\n");
    }
    void SaveSoon() override
    {
        // Every history comment asks for a save: one line a run says that none comes.
        if (!mSaveSoonTraced)
            Cmn_Trace("Auto-saver: the console cannot save show files yet; the changes of this "
                      "run will not be saved.\n");
        mSaveSoonTraced = true;
    }
    void Tick() override {}
    // It saves nothing, so there is nothing to stop.
    void Disable() override {}

private:
    Cmn_String mPath;
    bool mSaveSoonTraced = false;
};
} // namespace

DM_IF_AutoSaver& DM_GetStandAloneAutoSaver()
{
    static DM_StandAloneAutoSaver sAutoSaver;
    return sAutoSaver;
}
