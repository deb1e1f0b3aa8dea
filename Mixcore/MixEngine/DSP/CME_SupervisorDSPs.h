// The supervisor DSPs: the master on the first mix-engine node, with the console's central
// image 0x00 (X) and the control-surface image 0x01 (Y), and, when the configuration has two
// supervisors, the slave on the next node with images 0x60 (X) and 0x02 (Y). Both read their
// whole main image back from the DSP when they start, fresh or reconnecting.
#pragma once

#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include <optional>

class CME_MasterDSP : public CME_DSP
{
public:
    CME_MasterDSP(int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kMainImageBits = 369144;
    static constexpr uint32_t kSecondImageBits = 42000;

private:
    void FillSignalLists();

    // Members go in reverse order: the main image is removed before the second.
    std::optional<CME_ImageRegistration> mSecondImage;
    std::optional<CME_ImageRegistration> mMainImage;
};

class CME_SlaveDSP : public CME_DSP
{
public:
    CME_SlaveDSP(int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kMainImageBits = 334296;
    static constexpr uint32_t kSecondImageBits = 42000;

private:
    void FillSignalLists();

    std::optional<CME_ImageRegistration> mSecondImage;
    std::optional<CME_ImageRegistration> mMainImage;
};
