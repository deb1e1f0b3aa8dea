// The behaviours that sit on console properties while triggers need them, turning each change into
// trigger events for the event handler manager; and which property each kind of trigger watches.
#pragma once

#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include <memory>
#include <vector>

class DM_EventHandlerManager;
class DM_SharedConsole;
class DM_ValueChangedBehaviorBase;

struct DM_EventWatch
{
    uint32_t mPropertyID = 0;
    std::unique_ptr<DM_ValueChangedBehaviorBase> mWatcher;
};

// The strips a Solo/AFL trigger of solo type 1-4 listens to: every strip of the kinds it covers
// that the configuration has.
std::vector<DM_StripType> DM_SoloTriggerStrips(const DM_SharedConsole& inConsole,
                                               int32_t inSoloType);

// The properties that a trigger of type inType watches under key inKey (a strip's 16-bit value, a
// 0-based switch index, or nothing for the modes): one, two for Flip to Faders, none for the kinds
// no property drives (System Start, Recall Snapshot) or a key out of range.
std::vector<uint32_t> DM_EventWatchedProperties(DM_SharedConsole& inConsole,
                                                EEventTriggerType inType, int32_t inKey);
// The watchers of those properties, each installed on its property's online chain.
std::vector<DM_EventWatch> DM_MakeEventWatchers(DM_EventHandlerManager& inManager,
                                                DM_SharedConsole& inConsole,
                                                EEventTriggerType inType, int32_t inKey);
