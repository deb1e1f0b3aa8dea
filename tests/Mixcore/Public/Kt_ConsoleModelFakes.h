// A settable stand-in for the console object's settings that strip types and controls read.
#pragma once

#include "Mixcore/Public/DM_StripType.h"

namespace Kt
{
class Kt_FakeStripConfiguration : public DM_IF_StripConfiguration
{
public:
    Kt_FakeStripConfiguration() { sConfiguration = this; }
    ~Kt_FakeStripConfiguration() { sConfiguration = nullptr; }
    int32_t GetBusConfigMode() const override { return mBusMode; }
    bool IsLCRPanning() const override { return mLCR; }

    int32_t mBusMode = 0;
    bool mLCR = false;
};
} // namespace Kt
