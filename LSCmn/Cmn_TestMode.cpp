#include "LSCmn/Cmn_TestMode.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_File.h"

#include <atomic>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t cNotRead = INT32_MIN;

// The stand-in of the tests; cNotRead when the preference counts.
std::atomic<int32_t> sTestLevelOverride{cNotRead};
std::atomic<int32_t> sTestLevel{cNotRead};
} // namespace

int32_t Cmn_ReadTestModePreference()
{
    int32_t level = sTestLevelOverride.load();
    if (level != cNotRead)
        return level;
    // Before the program has set its preferences root there is no value; asking the key-less
    // registry would report a failure, whose report asks for the test level again.
    if (!Cmn_Preferences::Registry.Inited())
        return 0;
    // Only a DWORD counts: "Test Mode" stored as a text, or with another size, is level 0.
    level = 0;
    Cmn_Preferences::Registry.Read("Test Mode", level);
    return level;
}

int32_t Cmn_TestModeLevel()
{
    int32_t level = sTestLevel.load();
    if (level == cNotRead)
    {
        level = Cmn_ReadTestModePreference();
        sTestLevel.store(level);
    }
    return level;
}

bool Cmn_InTestMode()
{
    return Cmn_TestModeLevel() > 0;
}

bool Cmn_InAutomationTestMode()
{
    return Cmn_TestModeLevel() == 5;
}

const char* Cmn_ModuleName()
{
    static const std::string sName = []
    {
        std::string path = Plt_File::GetProgramPath();
        std::string name = path.substr(path.rfind('/') + 1);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
        return name.substr(0, 255);
    }();
    return sName.c_str();
}

void Cmn_TestSupport::SetTestModeLevel(int32_t inLevel)
{
    sTestLevelOverride.store(inLevel);
    sTestLevel.store(cNotRead);
}
