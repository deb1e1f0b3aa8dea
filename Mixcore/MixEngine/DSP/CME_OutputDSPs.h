// The output section's DSPs: the output-helper DSP on the first output node, the output DSP on
// the second, and the graphic EQ (output-filter) DSPs after them, eight graphic EQ channels each.
// The output and output-helper DSPs keep the constant table in their images and reload their
// halved dither tables on every start, also on a reconnect.
#pragma once

#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include <optional>

class CME_OutputDSP : public CME_DSP
{
public:
    CME_OutputDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);
    // The constant table into the image at the base, sent at once; also after the pan tables
    // were rebuilt.
    static void WriteTablesToImage(uint32_t inImageBase);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 310248;

private:
    void FillSignalLists();
    void EnterRouting();

    std::optional<CME_ImageRegistration> mImage;
};

class CME_OutputHelperDSP : public CME_DSP
{
public:
    CME_OutputHelperDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);
    static void WriteTablesToImage(uint32_t inImageBase);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 310368;

private:
    void FillSignalLists();
    void EnterRouting();

    std::optional<CME_ImageRegistration> mImage;
};

class CME_OutFilterDSP : public CME_DSP
{
public:
    CME_OutFilterDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 302040;

private:
    void FillSignalLists();
    void EnterRouting();

    int32_t mIndex;
    std::optional<CME_ImageRegistration> mImage;
};
