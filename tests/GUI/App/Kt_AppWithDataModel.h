// The GUI's application object in the test process against a running Mixcore (or another program
// in its place): the data model starts as its own program ("reset"), the application starts on a
// screen in memory, connects its pipes and syncs; the test serves window messages and
// notifications until what it waits for holds.
#pragma once

#include "GUI/App/GUIApp.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/Kt_ServeUntil.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KtGUI
{
class AppWithDataModel : public testing::Test
{
protected:
    // How long the data model may take to settle; only a failing test waits that long.
    static constexpr auto cSettleTime = std::chrono::seconds(30);

    void SetUp() override
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        // As the GUI program's first steps: the registry and the other program-wide services.
        Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // Each test's data model starts on the default console, not on what the one before
        // kept.
        Kt::ForgetDataModelState();
        mDataModel = std::make_unique<Kt::Child>(mDataModelProgram, mDataModelArguments);
        auto display = std::make_unique<Plt_HeadlessDisplay>();
        mDisplay = display.get();
        theApp.UseDisplay(std::move(display));
        ASSERT_EQ(theApp.InitInstance(false), eGUI_StartResult_Running);
        mConsole = theApp.GetConsole();
        ASSERT_NE(mConsole, nullptr);
    }
    void TearDown() override
    {
        if (mClient)
        {
            mClient->CloseInput();
            mClient->Wait();
        }
        theApp.Teardown();
        if (mDataModel)
            StopDataModel();
    }
    // Mixcore ends on SIGTERM through its shutdown.
    virtual void StopDataModel()
    {
        mDataModel->Kill(SIGTERM);
        EXPECT_EQ(mDataModel->Wait(), 0);
    }

    template <class Condition> bool ServeUntil(Condition inCondition)
    {
        return KtGUI::ServeUntil(inCondition, cSettleTime);
    }
    // A pointer event through the display's own input path.
    void Pointer(Plt_RawInput::EKind inKind, int32_t inX, int32_t inY)
    {
        mDisplay->Inject(Plt_RawInput::Pointer(inKind, inX, inY));
    }

    // A second client of the data model, its own process, ready for requests.
    void StartSecondClient()
    {
        mClient = std::make_unique<Kt::Child>("kt_dm_client", std::vector<std::string>{"QAT"});
        std::string line;
        while (line != "ready")
            ASSERT_TRUE(mClient->ReadLine(line, cClientLineMs));
    }
    // The second client's set-value request: the property's ID, kind 1, the value's bytes.
    template <class T> void SetBySecondClient(const DM_Property<T>& inProperty, const T& inValue)
    {
        const uint32_t id = inProperty.GetPropertyID();
        unsigned char value[sizeof(T)];
        std::memcpy(value, &inValue, sizeof(T));
        std::string line = "send ";
        char hex[4];
        for (uint32_t byte : {id & 0xFFu, (id >> 8) & 0xFFu, (id >> 16) & 0xFFu, 1u})
        {
            std::snprintf(hex, sizeof(hex), "%02x", byte);
            line += hex;
        }
        for (unsigned char byte : value)
        {
            std::snprintf(hex, sizeof(hex), "%02x", byte);
            line += hex;
        }
        ASSERT_TRUE(mClient->Write(line + "\n"));
    }

    static constexpr int cClientLineMs = 30000;
    // The data model's program and its command line; a fixture may run another in its place.
    std::string mDataModelProgram = "Mixcore";
    std::vector<std::string> mDataModelArguments{"reset"};
    std::unique_ptr<Kt::Child> mDataModel;
    std::unique_ptr<Kt::Child> mClient;
    Plt_HeadlessDisplay* mDisplay = nullptr;
    DM_SharedConsole* mConsole = nullptr;
};
} // namespace KtGUI
