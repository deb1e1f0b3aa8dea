// The taper tables the master DSP turns fader and monitor positions with: written into its
// memory at the addresses its program keeps in its image.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_ControlTaper.h"

#include <vector>

namespace
{
constexpr uint32_t kFaderValuesAddress = 353664, kFaderPositionsAddress = 353688;
constexpr uint32_t kMonitorValuesAddress = 353712;
constexpr int32_t kValueEntries = 256, kPositionStep = 4;
// The positions table: one entry per 1 dB from -144 dB to +12 dB.
constexpr int32_t kLowestValue = -1440, kHighestValue = 120, kValueStep = 10;

// A 16-bit entry sign-extended to its 24-bit DSP word.
uint32_t TaperEntry(int32_t inValue)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(inValue))) & 0xFFFFFF;
}

// The taper's value at every fourth position, the last entry forced.
std::vector<uint32_t> ValuesTable(const DM_ControlTaper& inTaper, int32_t inLastEntry)
{
    std::vector<uint32_t> table(kValueEntries);
    for (int32_t k = 0; k < kValueEntries; ++k)
        table[size_t(k)] = TaperEntry(inTaper.ToDisplayValue(kPositionStep * k));
    table.back() = TaperEntry(inLastEntry);
    return table;
}

// Into the master DSP's X memory at the address its image holds at inAddressBit (read from the
// DSP); nothing without a master DSP.
void SendToMaster(uint32_t inAddressBit, const std::vector<uint32_t>& inTable)
{
    const CME_Manager* manager = CME_Manager::GetInstanceIfMade();
    CME_DSP* master = manager != nullptr ? manager->GetMasterDSP() : nullptr;
    if (master == nullptr)
        return;
    const uint32_t address =
        CME_ImageTypes::ReadImageField(MasterAddress(inAddressBit), 24, false, false);
    master->SetMem(0, address, static_cast<uint32_t>(inTable.size()), inTable.data());
}

const DM_SharedConsole* Console()
{
    return DM_SharedConsole::GetConsole();
}
} // namespace

void SendFaderTaperTables()
{
    const DM_SharedConsole* console = Console();
    const DM_ControlTaper* taper =
        console != nullptr ? console->mStrips.mMicLineStrips[0].mFader.GetTaper() : nullptr;
    if (!Cmn_VERIFY(taper != 0))
        return;
    SendToMaster(kFaderValuesAddress, ValuesTable(*taper, kHighestValue));
    std::vector<uint32_t> positions;
    for (int32_t value = kLowestValue; value <= kHighestValue; value += kValueStep)
        positions.push_back(TaperEntry(taper->FromDisplayValue(value)));
    SendToMaster(kFaderPositionsAddress, positions);
}

void SendMonitorTaperTable()
{
    const DM_SharedConsole* console = Console();
    const DM_ControlTaper* taper =
        console != nullptr ? console->mHeadphoneLevel.GetTaper() : nullptr;
    if (!Cmn_VERIFY(taper != 0))
        return;
    SendToMaster(kMonitorValuesAddress, ValuesTable(*taper, 0));
}
