// kt_mixcore_script: the data-model program with one test command besides the console's own,
// "KtSetFader N F", which requests the stored value F on the fader of input channel N as a
// console command does, so that a start-up script can change the console.
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_SingletonProcess.h"

namespace
{
class KtSetFader : public SE_Command
{
public:
    explicit KtSetFader(const SE_Parameters& inParameters)
        : mChannel(inParameters[1]), mLevel(inParameters[2])
    {
    }
    bool Execute() override
    {
        DM_ServerConsole* console = DM_ServerConsole::Get();
        const int32_t channel = gSE_ScriptEngine.EvalInteger(mChannel);
        if (!console || channel < 1 || channel > cMaxNumberMicLineInputStrips)
        {
            gSE_ScriptEngine.ScriptWarning("No channel %d.\n", channel);
            return true;
        }
        console->mStrips.mMicLineStrips[channel - 1].mFader.RequestSetValue(
            gSE_ScriptEngine.EvalInteger(mLevel));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckArguments(inParameters, 2, 2, eSE_WordType_Number, eSE_WordType_Number))
            return nullptr;
        return new KtSetFader(inParameters);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mChannel;
    const char* mLevel;
};
SE_CommandRegistration
    KtSetFader::sRegistration("KtSetFader", &KtSetFader::Create,
                              "Requests the stored value F on channel N's fader.", nullptr);
} // namespace

LS_SingletonProcess gMixcoreProcess("Kestro Process Mixcore");

int main(int argc, char** argv)
{
    DM_Mixcore program(gMixcoreProcess, DM_GetSubsystems());
    return program.Run(argc, argv);
}
