// The JavaScript engine beside a data model's console in its real block: 48 channels, 8 FX
// returns and bus mode 0 unless a test configures otherwise. The console's properties have no
// behaviours installed, so a request stores its value as the property's own rules allow.
#pragma once

#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"

#include <string>

namespace KtJS
{
class ConsoleFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
        Configure(0);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    void Configure(int32_t inBusConfigMode)
    {
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        configuration.mBusConfigMode = inBusConfigMode;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(configuration.mNumChannels);
    }
    // Runs the script and gives its trace.
    std::string Run(const std::string& inText)
    {
        if (!LoadAndRun("console.js", inText))
            return "(the script did not run)";
        return TraceText();
    }

    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
};
} // namespace KtJS
