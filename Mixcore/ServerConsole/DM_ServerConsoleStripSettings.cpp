// Copy and paste of strip settings on the server console.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
int32_t CountSelected(DM_ServerConsole& inConsole, EStripType inType)
{
    int32_t count = 0;
    for (int32_t index = 0; index < inConsole.GetNumberStrips(inType); ++index)
    {
        const DM_Strip* strip = inConsole.GetStrip(DM_StripType(inType, index));
        count += strip != nullptr && strip->mIsSelected.GetValue() ? 1 : 0;
    }
    return count;
}
} // namespace

int32_t DM_ServerConsole::GetNumberStripsToPasteTo(bool inInputs)
{
    const DM_StripType copied = mCopiedStripType.GetValue();
    if (copied.IsNone() || !copied.IsValid() || copied.IsAnInput() != inInputs)
        return 0;
    if (inInputs)
        return CountSelected(*this, eStripType_Input_MicLine) +
               CountSelected(*this, eStripType_Input_FXReturn);
    return CountSelected(*this, copied.GetType());
}
