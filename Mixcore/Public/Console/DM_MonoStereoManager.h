// Which channel DSP positions (slots) the input channels run on. Eight slots make a group, the
// positions of one channel DSP; a mono channel takes one slot, a stereo channel two neighbouring
// slots of one group. Each time the mono/stereo layout is brought up to date, the mix-engine link
// builds one of these records on the stack, fills the layout the engine runs now and the stereo
// flags the channels need, lets the record lay the channels out again, and re-sends the channels
// whose place changed.
#pragma once

#include <cstdint>

class DM_Strip;

// The mix-engine link's sending of a strip's signal path, which the console model asks for when a
// channel moves. The link installs itself; without one no engine runs and nothing is sent.
class DM_IF_SignalPathUpdater
{
public:
    // Sends the strip's signal path to the mix engine again.
    virtual void UpdateSignalPath(DM_Strip& inStrip) = 0;

    static DM_IF_SignalPathUpdater* sUpdater;

protected:
    ~DM_IF_SignalPathUpdater() = default;
};

// The mix-engine link's layout of the channels on its DSPs from their stereo switches, which a
// show load asks for once it has set them. The link installs itself; without one no engine runs
// and nothing is laid out.
class DM_IF_MonoStereoLayout
{
public:
    virtual void ApplyMonoStereo(int32_t inNumberChannels) = 0;

    static DM_IF_MonoStereoLayout* sLayout;

protected:
    ~DM_IF_MonoStereoLayout() = default;
};

struct DM_MonoStereoManager
{
    // The channels of a configuration of inNumberChannels laid out again on the engine's DSPs.
    static void Apply(int32_t inNumberChannels);

    static constexpr int32_t cMaxNumberStrips = 96;
    static constexpr int32_t cSlotsPerGroup = 8;

    // inNumberChannels: the channels of the configuration the engine runs, at most 96 handled.
    explicit DM_MonoStereoManager(int32_t inNumberChannels);

    // The channel has a slot in the new layout.
    bool HasChans(int32_t inChannel) const { return mNewLeftChan[inChannel] >= 0; }
    // Its stereo flag or its first slot differs between the old and the new layout.
    bool IsChanged(int32_t inChannel) const
    {
        return mNewIsStereo[inChannel] != mOldIsStereo[inChannel] ||
               mNewLeftChan[inChannel] != mOldLeftChan[inChannel];
    }
    // The first of inCount (1 or 2) free neighbouring slots in the lowest group that has them;
    // -1 when none has. Slots of an incomplete last group are never given.
    int32_t FindFreeChans(int32_t inCount) const;
    // Lays the channels out in channel order from the new stereo flags.
    void AssignChans();
    // Asks the mix-engine link to send each changed channel that has a slot again.
    void InformChangedStrips() const;

    uint32_t mNumStrips = 0;
    bool mOldIsStereo[cMaxNumberStrips] = {};
    int32_t mOldLeftChan[cMaxNumberStrips] = {};
    bool mNewIsStereo[cMaxNumberStrips] = {};
    int32_t mNewLeftChan[cMaxNumberStrips] = {};
    // Per slot: the channel in it, -1 when free.
    int32_t mOldChanUsage[cMaxNumberStrips] = {};
    int32_t mNewChanUsage[cMaxNumberStrips] = {};
};
