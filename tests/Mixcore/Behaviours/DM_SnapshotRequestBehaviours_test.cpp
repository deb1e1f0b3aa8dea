// Requests on the snapshot list's command properties as the installed console takes them: the
// confirmation of a snapshot or event operation, the snapshot made current, and the last recalled
// snapshot's notice during online edits of a preview.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class DM_SnapshotRequestBehaviours : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
    }
    void TearDown() override
    {
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
        resetTraceHandleStrategy();
        Kt::SnapshotConsole::TearDown();
    }
    long Notified(const DM_PropertyBase& inProperty) const
    {
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(inProperty.GetPropertyID()));
    }
};

// {domain, command, confirmed}; domain 0 is no command.
struct Operation
{
    int32_t mDomain = 0;
    int32_t mCommand = 0;
    bool mConfirmed = false;
};
DM_ConfirmedCommand Make(const Operation& inOperation)
{
    DM_ConfirmedCommand command;
    command.mID = inOperation.mDomain;
    command.mCommand = inOperation.mCommand;
    command.mConfirmed = inOperation.mConfirmed ? 1 : 0;
    return command;
}

constexpr Operation kNone{};
constexpr Operation kDelete{5, 2, false};
constexpr Operation kDeleteConfirmed{5, 2, true};
constexpr Operation kClear{5, 6, false};
constexpr Operation kEventDelete{27, 2, false};

// The pending command and the mode, the request, then what is pending, whether the request said
// it changed something, and whether the deletion of the two selected snapshots was carried out.
struct ConfirmationCase
{
    const char* mCase;
    Operation mPending;
    bool mEditMode;
    Operation mRequested;
    Operation mStored;
    bool mResult;
    bool mDeleted;
};

TEST_F(DM_SnapshotRequestBehaviours, AnOperationWaitsForItsConfirmationAndRunsOnIt)
{
    const ConfirmationCase cases[] = {
        {"a new operation waits", kNone, false, kDelete, kDelete, true, false},
        {"the same operation again runs", kDelete, false, kDelete, kNone, true, true},
        {"a confirmed operation runs at once", kNone, false, kDeleteConfirmed, kNone, true, true},
        {"another command of the domain replaces it", kDelete, false, kClear, kClear, true, false},
        {"after a confirmed one it waits again", kDeleteConfirmed, false, kDelete, kDelete, true,
         false},
        {"another domain waits in its place", kDelete, false, kEventDelete, kEventDelete, true,
         false},
        {"no command clears the pending one", kDelete, false, kNone, kNone, true, false},
        {"nothing on nothing changes nothing", kNone, false, kNone, kNone, false, false},
        {"the edit mode drops a pending snapshot operation", kDelete, true, kDelete, kNone, true,
         false},
        {"the edit mode lets no snapshot operation wait", kNone, true, kDelete, kNone, false,
         false},
        {"the edit mode keeps an event operation", kEventDelete, true, kNone, kNone, true, false},
    };
    DM_Property<DM_ConfirmedCommand>& request = DM_OperationRequest(*mConsole);
    for (const ConfirmationCase& row : cases)
    {
        MakeSnapshots("110");
        SetCurrent(1);
        mConsole->mSnapshotEditModeActive.SetValue(row.mEditMode);
        request.SetValue(Make(row.mPending));
        Kt::gEvents.clear();
        EXPECT_EQ(request.RequestSetValue(Make(row.mRequested)), row.mResult) << row.mCase;
        const DM_ConfirmedCommand stored = request.GetValue();
        EXPECT_EQ(stored.mID, row.mStored.mDomain) << row.mCase;
        EXPECT_EQ(stored.mCommand, row.mStored.mCommand) << row.mCase;
        const bool changed = !(Make(row.mStored) == Make(row.mPending));
        EXPECT_EQ(Notified(request), changed ? 1 : 0) << row.mCase;
        EXPECT_EQ(mConsole->GetNumberSnapshots(), row.mDeleted ? 1 : 3) << row.mCase;
    }
}

TEST_F(DM_SnapshotRequestBehaviours, ATargetRequestMakesTheSnapshotCurrentAndSelectsIt)
{
    MakeSnapshots("100");
    EXPECT_TRUE(mConsole->mCurrentSnapshot.RequestSetValue(DM_SnapshotTarget{3}));
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 3);
    EXPECT_EQ(Selected(), "001");
    // A number outside the list makes none current.
    EXPECT_TRUE(mConsole->mCurrentSnapshot.RequestSetValue(DM_SnapshotTarget{7}));
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 0);
}

// The notice goes out only for a change made while the preview is edited online.
TEST_F(DM_SnapshotRequestBehaviours, ALastRecalledChangeDuringOnlineEditsIsAnnounced)
{
    const DM_TriggerProperty& notice = DM_OnlineRecallNotice(*mConsole);
    DM_Property<int32_t>& number = mConsole->mLastRecalledSnapshotNumber;
    DM_Property<bool>& dirty = mConsole->mLastRecalledSnapshotDirty;
    EXPECT_TRUE(number.RequestSetValue(2));
    EXPECT_TRUE(dirty.RequestSetValue(true));
    EXPECT_EQ(Notified(notice), 0);

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, false);
    EXPECT_TRUE(number.RequestSetValue(3));
    EXPECT_TRUE(dirty.RequestSetValue(false));
    EXPECT_FALSE(number.RequestSetValue(3));
    EXPECT_EQ(Notified(notice), 2);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    number.RequestSetValue(4);
    EXPECT_EQ(Notified(notice), 2);
}
} // namespace
