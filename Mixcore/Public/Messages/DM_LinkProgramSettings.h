// The console's settings for the link program to the studio recording system: a messenger that
// carries texts to it, whether the link is enabled, the system name it announces and the TCP port
// it listens on, and two entries that the link program fills. The settings are kept in the
// program's registry preferences, not in the show, so none of these properties counts as an
// unsaved change of the show.
//
// Layout, in declaration order (property numbers follow it): messenger, enabled switch, system
// name, TCP port, then per entry its name and two 32-bit words. Only properties live here, so the
// record can be built in place in the shared console block.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"
#include "Mixcore/Public/Messages/DM_Messenger.h"

#include <cstdint>

// One entry of the link program: a name and two words, empty and 0 until it reports them. Each
// property starts on the changed list, so clients hear of all three once the console is up.
struct DM_LinkProgramEntry
{
    DM_LinkProgramEntry();

    DM_Property<DM_Name<64>> mName;
    DM_Property<int32_t> mValues[2];
};

class DM_LinkProgramSettings
{
public:
    static constexpr uint16_t cMinimumTCPPort = 1024;
    static constexpr uint16_t cMaximumTCPPort = 65535;
    static constexpr uint16_t cDefaultTCPPort = 29292;
    static constexpr int cNumberEntries = 2;

    DM_LinkProgramSettings();
    DM_LinkProgramSettings(const DM_LinkProgramSettings&) = delete;
    DM_LinkProgramSettings& operator=(const DM_LinkProgramSettings&) = delete;

    DM_Messenger mMessenger;
    DM_Property<bool> mIsEnabled;
    DM_Property<DM_Name<64>> mSystemName;
    DM_RangeValue<uint16_t> mTCPPort{cMinimumTCPPort, cMaximumTCPPort, cDefaultTCPPort};
    DM_LinkProgramEntry mEntries[cNumberEntries];
};
