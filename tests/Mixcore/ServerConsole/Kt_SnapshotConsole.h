// A data model's console in its real blocks with a snapshot list made by the test, and a client
// notifier that records what the clients are told.
#pragma once

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace Kt
{
class SnapshotConsole : public ConsoleInBlock
{
protected:
    void SetUp() override
    {
        ConsoleInBlock::SetUp();
        DM_PropertyBase::SetMsgSender(&mSender);
        gEvents.clear();
    }
    void TearDown() override
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        ConsoleInBlock::TearDown();
    }

    // Snapshots 1..n named "S1".."Sn"; '1' in inSelected (inLocked) selects (locks) the snapshot
    // of that place; the selection range spans the selected ones.
    void MakeSnapshots(const std::string& inSelected, const std::string& inLocked = "")
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(static_cast<uint32_t>(inSelected.size()));
        DM_Range range;
        for (size_t i = 0; i < inSelected.size(); ++i)
        {
            DM_Snapshot& snapshot = list[static_cast<uint32_t>(i)];
            snapshot.SetName(Cmn_String(("S" + std::to_string(i + 1)).c_str()));
            const int32_t number = static_cast<int32_t>(i + 1);
            snapshot.SetIsSelected(inSelected[i] == '1');
            snapshot.SetIsLocked(i < inLocked.size() && inLocked[i] == '1');
            if (inSelected[i] == '1')
            {
                range.mStartNumber = range.mStartNumber == 0 ? number : range.mStartNumber;
                range.mEndNumber = number;
            }
        }
        mConsole->mSnapshotSelectionRange.SetValue(range);
        gEvents.clear();
    }
    // inCount events named "E1".."En", of which the numbers listed are selected.
    void MakeEvents(uint32_t inCount, std::initializer_list<int32_t> inSelected)
    {
        auto* list = reinterpret_cast<uint8_t*>(mConsole->GetEventList());
        std::memcpy(list, &inCount, 4);
        std::memset(list + 4, 0, cDM_MaxNumberEvents * cEventRecordSize);
        for (uint32_t i = 0; i < inCount; ++i)
            std::snprintf(reinterpret_cast<char*>(list + 4 + i * cEventRecordSize + 2), 32, "E%u",
                          i + 1);
        for (int32_t number : inSelected)
            list[4 + (number - 1) * cEventRecordSize] = 1;
        DM_Range range{std::min(inSelected), std::max(inSelected)};
        mConsole->mEventSelectionRange.SetValue(range);
    }
    DM_Snapshot& Snapshot(int32_t inNumber)
    {
        return *mConsole->GetSnapshotRecordForEdit(inNumber);
    }
    // '1' for each selected snapshot, in list order.
    std::string Selected() const
    {
        std::string flags;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            flags += mConsole->GetSnapshotRecord(n)->IsSelected() ? '1' : '0';
        return flags;
    }
    DM_Range Range() const { return mConsole->mSnapshotSelectionRange.GetValue(); }
    // How often the clients were told that the snapshot list changed.
    long ListNotifications() const
    {
        return std::count(gEvents.begin(), gEvents.end(),
                          "N" + std::to_string(mConsole->mSnapshotListTrigger.GetPropertyID()));
    }
    void SetCurrent(int32_t inNumber)
    {
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{inNumber});
    }

    Kt_RecordingSender mSender;
};
} // namespace Kt
