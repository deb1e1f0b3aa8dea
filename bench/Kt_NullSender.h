// The client notifier of the property benchmarks: it only counts what it is given, so a figure
// holds the cost of publishing a change up to the notifier and nothing beyond.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <cstdint>

namespace KtBench
{
class NullSender : public DM_MsgSender
{
public:
    void SendNotification(const void*, uint32_t, uint32_t) override { ++mCalls; }
    bool SendWithHeader(uint32_t, const void*, uint32_t, uint32_t) override
    {
        ++mCalls;
        return true;
    }
    void SendForced(const void*, uint32_t) override {}
    bool SendToClients(const void*, uint32_t, uint32_t) override { return true; }
    uint64_t mCalls = 0;
};
} // namespace KtBench
