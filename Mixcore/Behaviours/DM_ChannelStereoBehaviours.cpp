/*
 * Turns a request for a channel's stereo flag into a deferred rebuild, and checks the count of
 * channels in use against the configuration. A request notes the wanted value and queues one task;
 * the task later hands the last noted value to the console. The pending flag ties the two together
 * and is cleared when the task runs or is cancelled.
 */
#include "Mixcore/Behaviours/DM_ChannelStereoBehaviours.h"

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
class DM_ChannelStereoChangeTask : public Cmn_DefferedTask
{
public:
    explicit DM_ChannelStereoChangeTask(DM_SetChannelIsStereoValueBehavior& inBehaviour)
        : mBehaviour(inBehaviour)
    {
    }
    void Run() override { mBehaviour.ChangeNow(); }
    void Cancelled() override
    {
        mBehaviour.ForgetChange();
        Cmn_DefferedTask::Cancelled();
    }
    // The same address that the destructor passes to CancelTasks, which is how a waiting task is
    // found before its behaviour is gone.
    const void* GetOwner() const override { return &mBehaviour; }

private:
    DM_SetChannelIsStereoValueBehavior& mBehaviour;
};
} // namespace

DM_SetChannelIsStereoValueBehavior::~DM_SetChannelIsStereoValueBehavior()
{
    if (mPending)
        Cmn_DeferredTaskList::CancelTasks(this);
}

bool DM_SetChannelIsStereoValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    if (mConsole.mCurrentLoadOperation != eLoadOperation_NotLoading)
        return inProperty->SetValue(*inValue);
    // Noted before the pending test, so a waiting task picks up the latest wish: on, then off,
    // before it runs ends as off.
    mWanted = *inValue;
    if (mPending)
        return false;
    if (*inValue == inProperty->GetValue())
        return inProperty->SetValue(*inValue);
    // If the task is not accepted, the flag stays false and the next request can try again.
    mPending = Cmn_DeferredTaskList::AddTask(new DM_ChannelStereoChangeTask(*this));
    return false;
}

void DM_SetChannelIsStereoValueBehavior::ChangeNow()
{
    // Cleared before the rebuild, so that a request made during it can queue another.
    mPending = false;
    mConsole.ChangeChannelStereo(mChannel, mWanted);
}

void DM_SetChannelIsStereoValueBehavior::ForgetChange()
{
    mPending = false;
}

bool DM_SetNumberChannelsValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                          const int32_t* inValue)
{
    const int32_t channels = mConsole.mConfiguration.GetValue().mNumChannels;
    // The limit is read at each request. With 64 configured channels, 1 and 64 pass, while 0 and
    // 65 leave the property as it was.
    if (*inValue < 1 || *inValue > channels)
    {
        // One report, with the values: the client's mistake is not the data model's failure.
        Cmn_Warning("Refused %d channels in use: the configuration has %d.", *inValue, channels);
        return false;
    }
    return inProperty->SetValue(*inValue);
}
