#include "Mixcore/Behaviours/DM_ChannelStereoBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
class DM_ChannelStereoChangeTask : public Cmn_DefferedTask
{
public:
    DM_ChannelStereoChangeTask(DM_ServerConsole& inConsole, int32_t inChannel, bool inStereo)
        : mConsole(inConsole), mChannel(inChannel), mStereo(inStereo)
    {
    }
    void Run() override { mConsole.ChangeChannelStereo(mChannel, mStereo); }

private:
    DM_ServerConsole& mConsole;
    int32_t mChannel;
    bool mStereo;
};
} // namespace

bool DM_SetChannelIsStereoValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    if (mConsole.mCurrentLoadOperation != eLoadOperation_NotLoading ||
        *inValue == inProperty->GetValue())
        return inProperty->SetValue(*inValue);
    Cmn_DeferredTaskList::AddTask(new DM_ChannelStereoChangeTask(mConsole, mChannel, *inValue));
    return false;
}

bool DM_SetNumberChannelsValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                          const int32_t* inValue)
{
    const int32_t channels = mConsole.mConfiguration.GetValue().mNumChannels;
    if (*inValue < 1 || *inValue > channels)
    {
        Cmn_Warning("Refused %d channels in use: the configuration has %d.", *inValue, channels);
        return Cmn_Assert::FailedVerify("inValue >= 1 && inValue <= configuration channels",
                                        __FILE__, __LINE__);
    }
    return inProperty->SetValue(*inValue);
}
