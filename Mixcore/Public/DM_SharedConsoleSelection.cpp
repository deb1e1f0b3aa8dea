// The console's strips in bank order and the test of a multi-selection.
#include "Mixcore/Public/DM_SharedConsole.h"

namespace
{
constexpr EStripType kMasterOrder[] = {eStripType_Output_LCR, eStripType_Output_Group,
                                       eStripType_Output_Aux, eStripType_Output_Matrix,
                                       eStripType_Output_ZK,  eStripType_VCA};
// The console counters of the selected input strips and of the selected master strips.
constexpr int32_t kSelectedInputsCounter = 2;
constexpr int32_t kSelectedOutputsCounter = 3;
} // namespace

DM_StripType DM_SharedConsole::GetNthMasterStrip(int32_t inNth) const
{
    int32_t nth = inNth;
    for (EStripType type : kMasterOrder)
    {
        const int32_t count = GetNumberStrips(type);
        if (nth >= 1 && nth <= count)
            return DM_StripType(type, nth - 1);
        nth -= count;
    }
    return DM_StripType();
}

int32_t DM_SharedConsole::GetNumberMasterStrips() const
{
    int32_t total = 0;
    for (EStripType type : kMasterOrder)
        total += GetNumberStrips(type);
    return total;
}

bool DM_SharedConsole::CheckStripSettingAgainstMode(const DM_Strip* inStrip) const
{
    if (inStrip == nullptr || !GetImageValue(inStrip->mIsSelected) ||
        static_cast<int32_t>(GetImageValue(mSelectButtonMode)) != 0)
        return false;
    const int32_t counter =
        inStrip->GetStripType().IsAnInput() ? kSelectedInputsCounter : kSelectedOutputsCounter;
    return GetImageValue(mConsoleCounters[counter]) > 1;
}
