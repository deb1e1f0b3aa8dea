// The DSP cards and their DSPs as the effects side of the mix engine lists them and exchanges
// them with the plug-in host. The message readers write the fields through these setters.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <vector>

class FX_IF_DSP
{
public:
    virtual ~FX_IF_DSP() = default;
    virtual bool IsInUse() const = 0;
    virtual bool IsUsedByConsole() const = 0;
    virtual uint32_t GetPercent() const = 0;
    virtual Cmn_String GetName() const = 0;
    virtual Cmn_String GetClientName() const = 0;
    virtual bool IsReserved() const = 0;
};

class FX_DSP : public FX_IF_DSP
{
public:
    bool IsInUse() const override { return mInUse != 0; }
    // The console's mix engine holds the DSP (its name is that of the console's DSP code).
    bool IsUsedByConsole() const override { return mUsedByConsole != 0; }
    uint32_t GetPercent() const override { return mPercent; }
    Cmn_String GetName() const override { return mName; }
    Cmn_String GetClientName() const override { return mClientName; }
    bool IsReserved() const override { return mReserved != 0; }

    void SetInUse(uint8_t inInUse) { mInUse = inInUse; }
    void SetUsedByConsole(uint8_t inTaken) { mUsedByConsole = inTaken; }
    void SetReserved(uint8_t inReserved) { mReserved = inReserved; }
    void SetClientName(const char* inName) { mClientName = inName; }
    void SetName(const char* inName) { mName = inName; }
    void SetPercent(uint32_t inPercent) { mPercent = inPercent; }

private:
    uint8_t mInUse = 0;
    uint8_t mUsedByConsole = 0;
    uint8_t mReserved = 0;
    Cmn_String mClientName;
    Cmn_String mName;
    uint32_t mPercent = 0;
};

class FX_IF_Card
{
public:
    virtual ~FX_IF_Card() = default;
    virtual Cmn_String GetName() const = 0;
    virtual int32_t GetNumberDSPs() const = 0;
    // Counted from 1; null after a report for n outside 1 to the number of DSPs.
    virtual const FX_IF_DSP* GetNthDSP(int32_t inNth) const = 0;
};

class FX_Card : public FX_IF_Card
{
public:
    Cmn_String GetName() const override { return mName; }
    int32_t GetNumberDSPs() const override { return static_cast<int32_t>(mDSPList.size()); }
    const FX_IF_DSP* GetNthDSP(int32_t inNth) const override;

    void SetName(const char* inName) { mName = inName; }
    const std::vector<FX_DSP>& GetDSPList() const { return mDSPList; }
    std::vector<FX_DSP>& GetDSPList() { return mDSPList; }

private:
    Cmn_String mName;
    std::vector<FX_DSP> mDSPList;
};
