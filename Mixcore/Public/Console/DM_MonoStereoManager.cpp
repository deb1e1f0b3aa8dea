/*
 * Packs the input channels into groups of eight DSP slots and has the strips that moved sent
 * again. AssignChans clears the new slot table and places the channels in ascending order through
 * FindFreeChans; InformChangedStrips then compares the old and new layouts and calls the installed
 * updater. The old layout and the new stereo flags must be filled in before those two calls.
 */
#include "Mixcore/Public/Console/DM_MonoStereoManager.h"

#include "Mixcore/Public/Strips/DM_StripConsole.h"

#include <algorithm>

DM_IF_SignalPathUpdater* DM_IF_SignalPathUpdater::sUpdater = nullptr;
DM_IF_MonoStereoLayout* DM_IF_MonoStereoLayout::sLayout = nullptr;

void DM_MonoStereoManager::Apply(int32_t inNumberChannels)
{
    if (DM_IF_MonoStereoLayout* layout = DM_IF_MonoStereoLayout::sLayout)
        layout->ApplyMonoStereo(inNumberChannels);
}

DM_MonoStereoManager::DM_MonoStereoManager(int32_t inNumberChannels)
    : mNumStrips(static_cast<uint32_t>(std::clamp(inNumberChannels, 0, cMaxNumberStrips)))
{
}

int32_t DM_MonoStereoManager::FindFreeChans(int32_t inCount) const
{
    const int32_t groups = static_cast<int32_t>(mNumStrips) / cSlotsPerGroup;
    for (int32_t group = 0; group < groups; ++group)
    {
        // Free slots need not be neighbours to count; since a group fills from its first slot,
        // its free slots always are.
        int32_t free = 0;
        for (int32_t position = 0; position < cSlotsPerGroup; ++position)
        {
            const int32_t slot = group * cSlotsPerGroup + position;
            // A pair is returned by its first slot: with slots 0 to 6 taken, a stereo channel
            // finds only slot 7 free in group 0, the count restarts, and slot 9 completes the
            // pair, giving 9 - 2 + 1 = 8.
            if (mNewChanUsage[slot] < 0 && ++free == inCount)
                return slot - inCount + 1;
        }
    }
    return -1;
}

void DM_MonoStereoManager::AssignChans()
{
    std::fill(mNewChanUsage, mNewChanUsage + mNumStrips, -1);
    for (int32_t channel = 0; channel < static_cast<int32_t>(mNumStrips); ++channel)
    {
        const int32_t count = mNewIsStereo[channel] ? 2 : 1;
        const int32_t slot = FindFreeChans(count);
        // A channel that fits nowhere gets -1 here, and HasChans then reports false for it.
        mNewLeftChan[channel] = slot;
        if (slot >= 0)
            std::fill(mNewChanUsage + slot, mNewChanUsage + slot + count, channel);
    }
}

void DM_MonoStereoManager::InformChangedStrips() const
{
    DM_IF_SignalPathUpdater* link = DM_IF_SignalPathUpdater::sUpdater;
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (link == nullptr || console == nullptr)
        return;
    for (int32_t channel = 0; channel < static_cast<int32_t>(mNumStrips); ++channel)
    {
        if (!IsChanged(channel) || !HasChans(channel))
            continue;
        if (DM_Strip* strip = console->GetStrip(DM_StripType(eStripType_Input_MicLine, channel)))
            link->UpdateSignalPath(*strip);
    }
}
