// The time-code generator before it is built: every setting is traced as not taken.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/HWMonitor/HW_IF_TimeCodeGenerator.h"

namespace
{
// Keeps no state: a setter just formats its argument for the log, so the calls may come in any
// order and may be repeated.
class HW_StandAloneTimeCodeGenerator : public HW_IF_TimeCodeGenerator
{
public:
    void SetMode(int32_t inMode) override { NotGenerated("mode", inMode); }
    void SetFrameRate(int32_t inRate) override { NotGenerated("frame rate", inRate); }
    void SetGenerateState(EMTCGenerateState inState) override
    {
        NotGenerated("generate state", static_cast<int32_t>(inState));
    }
    void SetStartTime(DM_TimeCode inStart) override
    {
        // The raw mValue is printed as eight zero-padded hexadecimal digits, which the %d of
        // NotGenerated could not do.
        Cmn_Trace("MIDI time code: the generator is not built yet; its start time %08X is not "
                  "taken.\n",
                  inStart.mValue);
    }
    void SetChase(bool inChase) override { NotGenerated("chase", inChase ? 1 : 0); }

private:
    static void NotGenerated(const char* inSetting, int32_t inValue)
    {
        Cmn_Trace("MIDI time code: the generator is not built yet; its %s %d is not taken.\n",
                  inSetting, inValue);
    }
};

HW_StandAloneTimeCodeGenerator sStandAloneGenerator;
} // namespace

// The object has static storage in this file, so a user of the pointer must not delete it.
HW_IF_TimeCodeGenerator* gMTCGenerator = &sStandAloneGenerator;
