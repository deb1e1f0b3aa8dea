// The effect-return DSP (sixteen effect-return strips: DSP n carries strips 16n to 16n + 15), the
// idle DSP that holds a node the configuration does not mix on, and the unit-test DSP, the idle
// kind with a program and image of its own.
#pragma once

#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include <optional>

class CME_FXReturnDSP : public CME_DSP
{
public:
    CME_FXReturnDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 261144;

private:
    void Prime();
    void FillSignalLists();
    void EnterRouting();

    int32_t mIndex;
    std::optional<CME_ImageRegistration> mImage;
};

// The minimal kinds: a dither table, and the routing of their own outputs.
class CME_IdleDSP : public CME_DSP
{
public:
    CME_IdleDSP(int32_t inIndex, int32_t inCount, int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();

    static constexpr uint32_t kImageBits = 230376;

protected:
    CME_IdleDSP(const Kind& inKind, CME_QELShell& inShell, int32_t inNode, bool inReconnect);

private:
    std::optional<CME_ImageRegistration> mImage;
};

class CME_UnitTestDSP : public CME_IdleDSP
{
public:
    CME_UnitTestDSP(int32_t inNode, bool inReconnect);
    static CME_QELShell& GetShell();
};
