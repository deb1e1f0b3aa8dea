#include "LSCmn/Cmn_DeferredTaskList.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

Cmn_DeferredTaskList* Cmn_DeferredTaskList::sInstance = nullptr;
Cmn_DelayedTaskList* Cmn_DelayedTaskList::sInstance = nullptr;

Cmn_DefferedTask::~Cmn_DefferedTask() = default;

void Cmn_DefferedTask::AfterRun()
{
    delete this;
}

void Cmn_DefferedTask::Cancelled()
{
    delete this;
}

bool Cmn_DefferedTask::QueueOverflowWarning()
{
    return true;
}

bool Cmn_DefferedTask::QueuePanicWarning()
{
    return true;
}

const void* Cmn_DefferedTask::GetOwner() const
{
    return this;
}

Cmn_DeferredTaskList::Cmn_DeferredTaskList()
{
    if (!Cmn_VERIFY(sInstance == 0))
        return;
    mAlwaysSet.CreateUnnamed(true, true);
    sInstance = this;
}

Cmn_DeferredTaskList::~Cmn_DeferredTaskList()
{
    if (sInstance != this)
        return;
    if (mRegistered && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    mRegistered = false;
    // Taken out first: a cancelled task may not queue anything on a list that is going.
    sInstance = nullptr;
    std::deque<Cmn_DefferedTask*> tasks;
    tasks.swap(mQueue);
    for (Cmn_DefferedTask* task : tasks)
        task->Cancelled();
}

void Cmn_DeferredTaskList::Register()
{
    if (mRegistered || gIF_EventManager == nullptr)
        return;
    mRegistered = Cmn_VERIFY(gIF_EventManager->RegisterHandler(this));
}

bool Cmn_DeferredTaskList::AddTask(Cmn_DefferedTask* inTask)
{
    if (!Cmn_VERIFY(sInstance != 0 && inTask != 0))
        return false;
    std::deque<Cmn_DefferedTask*>& queue = sInstance->mQueue;
    if (queue.size() >= kPanicCount)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__).Warn("Task list queue panic!");
        if (!inTask->QueuePanicWarning())
        {
            inTask->Cancelled();
            return false;
        }
    }
    else if (queue.size() >= kOverflowCount)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__).Warn("Task list queue overflow!");
        std::deque<Cmn_DefferedTask*> refused;
        std::erase_if(queue,
                      [&refused](Cmn_DefferedTask* inQueued)
                      {
                          if (inQueued->QueueOverflowWarning())
                              return false;
                          refused.push_back(inQueued);
                          return true;
                      });
        for (Cmn_DefferedTask* task : refused)
            task->Cancelled();
    }
    queue.push_back(inTask);
    sInstance->Register();
    return true;
}

int32_t Cmn_DeferredTaskList::CancelTasks(const void* inOwner)
{
    if (!Cmn_VERIFY(sInstance != 0))
        return 0;
    std::deque<Cmn_DefferedTask*> removed;
    std::erase_if(sInstance->mQueue,
                  [&](Cmn_DefferedTask* inTask)
                  {
                      if (inTask->GetOwner() != inOwner)
                          return false;
                      removed.push_back(inTask);
                      return true;
                  });
    for (Cmn_DefferedTask* task : removed)
        task->Cancelled();
    return static_cast<int32_t>(removed.size());
}

void Cmn_DeferredTaskList::RespondToEvent()
{
    if (!mQueue.empty())
    {
        Cmn_DefferedTask* task = mQueue.front();
        mQueue.pop_front();
        task->Run();
        task->AfterRun();
        if (!mQueue.empty())
            return;
    }
    if (mRegistered && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    mRegistered = false;
}

// The statics of the delayed list live in its own class, where its instance is sInstance.
uint64_t Cmn_DeferredTaskList::AddDelayedTask(Cmn_DefferedTask* inTask, uint32_t inMilliseconds)
{
    return Cmn_DelayedTaskList::Add(inTask, inMilliseconds);
}

int32_t Cmn_DeferredTaskList::CancelDelayedTasks(const void* inOwner)
{
    return Cmn_DelayedTaskList::CancelOwner(inOwner);
}

int32_t Cmn_DeferredTaskList::CancelDelayedTask(const Cmn_DefferedTask* inTask)
{
    Cmn_DelayedTaskList* list = Cmn_DelayedTaskList::sInstance;
    if (list == nullptr)
        return 0;
    return list->CancelWhere([inTask](const Cmn_DefferedTask* inQueued)
                             { return inQueued == inTask; });
}

void Cmn_DeferredTaskList::RunDueDelayedTasks()
{
    Cmn_DelayedTaskList::RunDue();
}

uint64_t Cmn_DelayedTaskList::Add(Cmn_DefferedTask* inTask, uint32_t inMilliseconds)
{
    if (!Cmn_VERIFY(sInstance != 0 && inTask != 0))
        return 0;
    const uint64_t due = sInstance->Now() + uint64_t(inMilliseconds) * 1000;
    const auto entry = sInstance->mTasks.emplace(due, inTask);
    const size_t count = sInstance->mTasks.size();
    bool stays = true;
    if (count >= Cmn_DeferredTaskList::kPanicCount)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__).Warn("Delayed task list queue panic!");
        stays = inTask->QueuePanicWarning();
    }
    else if (count >= Cmn_DeferredTaskList::kOverflowCount)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__).Warn("Delayed task list queue overflow!");
        stays = inTask->QueueOverflowWarning();
    }
    if (stays)
        return due;
    sInstance->mTasks.erase(entry);
    inTask->Cancelled();
    return 0;
}

template <class TSelect> int32_t Cmn_DelayedTaskList::CancelWhere(TSelect inSelect)
{
    std::deque<Cmn_DefferedTask*> removed;
    for (auto entry = mTasks.begin(); entry != mTasks.end();)
    {
        if (inSelect(entry->second))
        {
            removed.push_back(entry->second);
            entry = mTasks.erase(entry);
        }
        else
            ++entry;
    }
    for (Cmn_DefferedTask* task : removed)
        task->Cancelled();
    return static_cast<int32_t>(removed.size());
}

int32_t Cmn_DelayedTaskList::CancelOwner(const void* inOwner)
{
    if (!Cmn_VERIFY(sInstance != 0))
        return 0;
    return sInstance->CancelWhere([inOwner](const Cmn_DefferedTask* inTask)
                                  { return inTask->GetOwner() == inOwner; });
}

void Cmn_DelayedTaskList::RunDue()
{
    if (!Cmn_VERIFY(sInstance != 0))
        return;
    while (!sInstance->mTasks.empty() && sInstance->mTasks.begin()->first <= sInstance->Now())
    {
        Cmn_DefferedTask* task = sInstance->mTasks.begin()->second;
        sInstance->mTasks.erase(sInstance->mTasks.begin());
        task->Run();
        task->AfterRun();
    }
}

Cmn_DelayedTaskList::Cmn_DelayedTaskList(Clock inClock)
    : mClock(inClock ? inClock : &Cmn_Time::GetInMicroseconds)
{
    if (Cmn_VERIFY(sInstance == 0))
        sInstance = this;
}

Cmn_DelayedTaskList::~Cmn_DelayedTaskList()
{
    if (sInstance != this)
        return;
    sInstance = nullptr;
    Entries tasks;
    tasks.swap(mTasks);
    for (auto& entry : tasks)
        entry.second->Cancelled();
}
