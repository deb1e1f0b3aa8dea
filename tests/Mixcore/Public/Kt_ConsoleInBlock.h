// A data model's console built in its real block "Kestro Shared Memory - Data Model Data",
// configured with 48 channels, 8 FX returns and bus mode 0 unless a test changes it. Failure
// reports go to the test's own log (mMark).
#pragma once

#include "IPC/IPC_Buffer.h"
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Kt
{
class ConsoleInBlock : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
        Configure([](CME_ConfigDescriptor&) {});
        mMark = KtLog::Mark();
    }
    void TearDown() override
    {
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
        KtLog::ReportTest<>::TearDown();
    }

    template <class F> void Configure(F inChange)
    {
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        inChange(configuration);
        mConsole->mConfiguration.SetValue(configuration);
        // As the start-up does: every channel of the configuration is in use.
        mConsole->mNumberChannels.SetValue(configuration.mNumChannels);
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    DM_AuxMasterStrip& Aux(int32_t inIndex) { return mConsole->mStrips.mAuxStrips[inIndex]; }
    // The data model applies the client requests (their bytes, as a client's request writer
    // sends them), in order, as its request pipe does.
    void Apply(const std::vector<std::vector<uint8_t>>& inRequests)
    {
        for (const std::vector<uint8_t>& request : inRequests)
        {
            IPC_Buffer buffer(static_cast<int32_t>(request.size()));
            std::memcpy(buffer.Data(), request.data(), request.size());
            buffer.SetUsedSize(static_cast<int32_t>(request.size()));
            DM_ApplyClientRequest(&buffer, mConsole->GetStripControls());
        }
    }
    // The failure reports written since the mark, then a new mark.
    std::string TakeReports()
    {
        std::string reports = mMark.Since();
        mMark = KtLog::Mark();
        return reports;
    }

    // From now on the command records requested on the console's first commander are kept in
    // mCommands instead of reaching a handler.
    void RecordCommands()
    {
        struct Recorder : DM_SetValueBehavior<DM_Command>
        {
            explicit Recorder(std::vector<DM_Command>& outCommands) : mCommands(outCommands) {}
            bool SetRequestedValue(DM_Property<DM_Command>*, const DM_Command* inValue) override
            {
                mCommands.push_back(*inValue);
                return true;
            }
            std::vector<DM_Command>& mCommands;
        };
        mConsole->mCommanders[0].SetSetValueBehavior(new Recorder(mCommands));
    }
    // From now on the texts that reach the data model's own messenger are kept in mTexts.
    void RecordTexts()
    {
        struct Recorder : DM_MessageRecipient
        {
            explicit Recorder(std::vector<std::string>& outTexts) : mTexts(outTexts) {}
            void OnText(const Cmn_String& inText) override { mTexts.push_back(inText.c_str()); }
            std::vector<std::string>& mTexts;
        };
        mConsole->mDMMessenger.AddValueChangedBehavior(new Recorder(mTexts));
    }

    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    std::vector<DM_Command> mCommands;
    std::vector<std::string> mTexts;
};
} // namespace Kt
