// A data model's console in its real blocks with an event list of real records (each with its
// own ID) made by the test, a recorder of what the event handler manager would hear, and the
// history comments the operations leave.
#pragma once

#include "Mixcore/Public/Events/DM_Event.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <map>
#include <string>
#include <vector>

namespace Kt
{
// Records the trigger changes of every event, as "id:index:old>new" with the type numbers.
class EventWatchRecorder : public DM_IF_EventWatch
{
public:
    void TriggerChanged(uint32_t inEventID, int32_t inIndex, DM_EventTriggerInfo inOld,
                        DM_EventTriggerInfo inNew) override
    {
        mTriggers.push_back(std::to_string(inEventID) + ":" + std::to_string(inIndex) + ":" +
                            std::to_string(inOld.GetTriggerType()) + ">" +
                            std::to_string(inNew.GetTriggerType()));
    }
    void ActionChanged(uint32_t, int32_t) override {}
    void CancelEventActions(uint32_t inEventID) override { mCancelled.push_back(inEventID); }
    void LogicChanged(uint32_t) override {}

    std::vector<std::string> mTriggers;
    std::vector<uint32_t> mCancelled;
};

class EventConsole : public SnapshotConsole
{
protected:
    void SetUp() override
    {
        SnapshotConsole::SetUp();
        DM_Event::SetWatch(&mWatch);
    }
    void TearDown() override
    {
        DM_Event::SetWatch(nullptr);
        SnapshotConsole::TearDown();
    }

    // inCount new records named "E1".."En" (the name kept with its ID in mIDs), of which the
    // numbers listed are selected; the range spans them.
    void MakeList(int32_t inCount, std::initializer_list<int32_t> inSelected = {})
    {
        DM_SnapshotsLock lock;
        DM_EventList& list = *mConsole->GetEventList();
        list.Resize(0);
        list.Resize(static_cast<uint32_t>(inCount));
        mIDs.clear();
        for (int32_t number = 1; number <= inCount; ++number)
        {
            DM_Event& event = list[static_cast<uint32_t>(number - 1)];
            event.SetName(Cmn_String(("E" + std::to_string(number)).c_str()));
            mIDs[event.GetName().c_str()] = event.GetID();
        }
        DM_Range range;
        for (int32_t number : inSelected)
        {
            list[static_cast<uint32_t>(number - 1)].SetIsSelected(true);
            range.mStartNumber = range.mStartNumber == 0 ? number : range.mStartNumber;
            range.mEndNumber = number;
        }
        mConsole->mEventSelectionRange.SetValue(range);
        DM_Event::RebuildIDMap();
        mWatch.mTriggers.clear();
        TakeReports();
    }
    DM_Event& Event(int32_t inNumber) { return *mConsole->GetEventForEdit(inNumber); }
    // The names in list order, "*" after a selected one.
    std::string Names() const
    {
        std::string names;
        for (int32_t number = 1; number <= mConsole->GetNumberEvents(); ++number)
        {
            const DM_Event& event = *mConsole->GetEvent(number);
            names += (names.empty() ? "" : " ") + std::string(event.GetName().c_str()) +
                     (event.IsSelected() ? "*" : "");
        }
        return names;
    }
    DM_Range EventRange() const { return mConsole->mEventSelectionRange.GetValue(); }
    // Every event still carries the ID it was made with, and the ID map finds it where it is.
    void ExpectIDsFollowTheRecords() const
    {
        for (int32_t number = 1; number <= mConsole->GetNumberEvents(); ++number)
        {
            const DM_Event& event = *mConsole->GetEvent(number);
            const auto made = mIDs.find(event.GetName().c_str());
            if (made != mIDs.end())
            {
                EXPECT_EQ(event.GetID(), made->second) << event.GetName().c_str();
            }
            EXPECT_EQ(DM_Event::FindIndexByID(event.GetID()), number - 1)
                << event.GetName().c_str();
        }
    }
    std::string HistoryText()
    {
        DM_HistoryDescription description;
        return mConsole->MakeHistoryDescription(description) ? description.mComment.c_str() : "";
    }

    EventWatchRecorder mWatch;
    std::map<std::string, uint32_t> mIDs;
};
} // namespace Kt
