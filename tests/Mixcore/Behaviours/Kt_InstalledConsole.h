// A data model's console with every behaviour installed, as the start-up leaves it, whose client
// messages are recorded: a test asks what was published and what the GUI was told.
#pragma once

#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Kt
{
class InstalledConsole : public ConsoleInBlock
{
protected:
    void SetUp() override
    {
        ConsoleInBlock::SetUp();
        DM_InstallBehaviours(mConsole);
        DM_PropertyBase::SetMsgSender(&mSender);
        Published();
        TakeReports();
    }
    void TearDown() override
    {
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
        DM_PropertyBase::SetMsgSender(nullptr);
        resetTraceHandleStrategy();
        ConsoleInBlock::TearDown();
    }
    // How often each property was published since the last call (a change, or a notice without
    // one), as the IDs of its plain notifications; the record starts again.
    std::vector<std::string> Published()
    {
        std::vector<std::string> published;
        for (const std::string& event : gEvents)
            if (event.size() > 1 && event[0] == 'N')
                published.push_back(event);
        gEvents.clear();
        return published;
    }
    static int Count(const std::vector<std::string>& inPublished, const DM_PropertyBase& inProperty)
    {
        return static_cast<int>(std::count(inPublished.begin(), inPublished.end(),
                                           "N" + std::to_string(inProperty.GetPropertyID())));
    }
    // The texts the GUI was sent on its message property, in order.
    std::vector<std::string> GUITexts() const
    {
        std::vector<std::string> texts;
        const uint32_t header = 0x60000000u | mConsole->mMessengers[4].GetPropertyID();
        for (const Kt_Message& message : mSender.mMessages)
            if (message.mHeader == header && !message.mBytes.empty())
                texts.emplace_back(message.mBytes.begin(), message.mBytes.end() - 1);
        return texts;
    }

    Kt_RecordingSender mSender;
};
} // namespace Kt
