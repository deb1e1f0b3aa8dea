// The process's auto-saver, on the process's console (none before it is built and after it is
// gone).
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/AutoSaver/DM_AutoSaver.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Passes each question and order of the auto-saver on to the console that exists at that moment,
// so one adapter serves the process while consoles come and go.
class DM_ConsoleAutoSave : public DM_IF_AutoSaveConsole
{
public:
    // Must be true before another method is called: the others dereference the console pointer
    // without a check.
    bool Exists() const override { return DM_ServerConsole::Get() != nullptr; }
    uint32_t GetChangeCount() const override { return Console().mChangeCounter; }
    bool HasPendingHistoryComment() const override { return Console().HasHistoryComments(); }
    uint64_t GetLastHistoryDescriptionTime() const override
    {
        return Console().GetLastHistoryDescriptionTime();
    }
    void AddHistoryComment(const char* inComment) override
    {
        Console().AddHistoryComment(Cmn_String(inComment), 0, false);
    }
    ESaveResult SaveToShowFile(const DM_ShowFileSaveRequest& inRequest) override
    {
        return Console().SaveToShowFile(inRequest);
    }
    ELoadResult LoadAutoSavedShow(const Cmn_String& inPath, int32_t& outStatus) override
    {
        return Console().LoadFromShowFile(eLoadOperation_AutoSaved, inPath, cLoadFlags_WholeShow,
                                          false, false, outStatus);
    }
    void ReportSaveFailure() override
    {
        DM_AutoSaveFailedAlert(Console()).RequestSetValue(eAlertControl_MinimizeUnlessOpen);
    }
    void WaitForBackgroundSave() override { Console().CompleteBackgroundSave(); }

private:
    // Looks the pointer up again at each call, because a kept reference would dangle once the
    // console is gone.
    static DM_ServerConsole& Console() { return *DM_ServerConsole::Get(); }
};
} // namespace

DM_IF_AutoSaver& DM_GetAutoSaver()
{
    // Declared before the saver that is handed it, so it is built first and, statics being
    // destroyed in reverse order, destroyed last.
    static DM_ConsoleAutoSave sConsole;
    static DM_AutoSaver sAutoSaver(sConsole, [] { return Cmn_Time::GetInMilliseconds(); });
    return sAutoSaver;
}
