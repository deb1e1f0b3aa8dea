// The Transfer tab's large buttons' actions: each is enabled while its transfer can run and the
// filing is ready, checks its condition again on the release of a press it took (a failed check
// is reported and changes nothing), and asks the controller or its collections to copy.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"

class GUI_TransferController;

class GUI_TransferAction : public GUI_ButtonAction
{
public:
    explicit GUI_TransferAction(GUI_TransferController& inController) : mController(inController) {}
    // A press queued while the filing was busy is not taken: only a taken press's release acts.
    void OnPress(uint32_t) override { mPressTaken = true; }
    void OnRelease() final;
    bool IsDisabled() final;

protected:
    // Whether the transfer can run now (the filing's readiness apart).
    virtual bool CanRun() = 0;
    virtual void Act() = 0;
    GUI_TransferController& mController;

private:
    bool mPressTaken = false;
};

#define GUI_TRANSFER_ACTION(Name)                                                                  \
    class Name : public GUI_TransferAction                                                         \
    {                                                                                              \
    public:                                                                                        \
        using GUI_TransferAction::GUI_TransferAction;                                              \
                                                                                                   \
    protected:                                                                                     \
        bool CanRun() override;                                                                    \
        void Act() override;                                                                       \
    };
GUI_TRANSFER_ACTION(GUI_RestoreConsoleAction)
GUI_TRANSFER_ACTION(GUI_DatedBackupAction)
GUI_TRANSFER_ACTION(GUI_RestoreSettingsAction)
GUI_TRANSFER_ACTION(GUI_BackupSettingsAction)
GUI_TRANSFER_ACTION(GUI_ImportFoldersAction)
GUI_TRANSFER_ACTION(GUI_ExportFoldersAction)
GUI_TRANSFER_ACTION(GUI_SyncCollectionsAction)
GUI_TRANSFER_ACTION(GUI_ImportFilesAction)
GUI_TRANSFER_ACTION(GUI_ExportFilesAction)
GUI_TRANSFER_ACTION(GUI_SyncFoldersAction)
#undef GUI_TRANSFER_ACTION
