/*
 * Turns changes of console properties into footer messages through small behaviours added to those
 * properties. Text watchers pass on the text they receive, notice watchers show a fixed text
 * whatever the value, and the snapshot watcher counts first to choose its wording.
 * GUI_InstallFooterWatchers creates them all and also starts following the suppression state that
 * the change-message watcher consults.
 */
#include "GUI/App/GUI_FooterWatchers.h"

#include "GUI/Client/GUI_ShellBehaviors.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"

namespace
{
constexpr int32_t cNoticePriority = 1;
constexpr int32_t cChangePriority = 3;
constexpr int32_t cDefaultTime = -1;
constexpr const char* cConfigModeNeeded = "Enable Config  mode in order to access this feature.";
constexpr const char* cPreviewBlocks = "Exit Preview mode in order to access this feature.";

} // namespace

void GUI_FooterTextWatcher::OnText(const Cmn_String& inText)
{
    // A suppressed message is dropped and not kept for later.
    if (mSuppressible && GUI_ChangeMessagesSuppressed())
        return;
    GUI_Shell::Get().SetFooterMessage(mPriority, inText, cDefaultTime);
}

void GUI_FooterNoticeWatcher::OnValueChanged(DM_Property<bool>*, const bool*)
{
    GUI_Shell::Get().SetFooterMessage(cNoticePriority, mText, cDefaultTime);
}

const char* GUI_SnapshotsLockedWatcher::TextFor(int32_t inLockedSelected)
{
    // A count of 0 also gives the singular, for instance when the selection has changed by the
    // time the trigger is handled.
    return inLockedSelected < 2 ? "Snapshot is locked." : "Snapshots are locked.";
}

void GUI_SnapshotsLockedWatcher::OnValueChanged(DM_Property<bool>*, const bool*)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    int32_t locked = 0;
    {
        // The lock covers the walk through the list and is released before the footer is touched.
        DM_SnapshotsLock lock;
        // Both conditions must hold: with three snapshots selected and one of them locked, the
        // count is 1 and the text is singular.
        if (const DM_SnapshotList* list = console->GetSnapshotList())
            for (uint32_t index = 0; index < list->GetSize(); ++index)
                if ((*list)[index].IsSelected() && (*list)[index].IsLocked())
                    ++locked;
    }
    GUI_Shell::Get().SetFooterMessage(cNoticePriority, TextFor(locked), cDefaultTime);
}

void GUI_FooterValueWatcher::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    GUI_ShowControlFeedback(mControl);
}

void GUI_InstallFooterWatchers(DM_SharedConsole& inConsole)
{
    GUI_FollowChangeMessageSuppression(inConsole);
    // One watcher per priority, and none of these is suppressible; only the change messages below
    // are.
    for (int32_t priority = 0; priority < cDM_FooterMessagePriorities; ++priority)
        DM_FooterMessage(inConsole, priority)
            .AddValueChangedBehavior(new GUI_FooterTextWatcher(priority, false));
    DM_ChangeMessage(inConsole).AddValueChangedBehavior(
        new GUI_FooterTextWatcher(cChangePriority, true));
    inConsole.mLittliteBrightness.AddValueChangedBehavior(
        new GUI_FooterValueWatcher(inConsole.mLittliteBrightness));
    DM_ConfigModeNeededNotice(inConsole).AddValueChangedBehavior(
        new GUI_FooterNoticeWatcher(cConfigModeNeeded));
    DM_PreviewRefusalNotice(inConsole).AddValueChangedBehavior(
        new GUI_FooterNoticeWatcher(cPreviewBlocks));
    inConsole.mSnapshotLockedTrigger.AddValueChangedBehavior(new GUI_SnapshotsLockedWatcher);
}
