// kestro-key run as a program against a host window of the test's own, which records what it is
// sent.
#include "GUI/App/GUI_ForwardedKey.h"
#include "IPC/IPC_MessageWindow.h"
#include "Shared/LS_Startel.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Bounds each single wait in Take, not the whole call, so the time starts afresh after every
// message that comes.
constexpr uint32_t cBound = 30000;

// Messages reach mMessages only while Take runs. The list is not emptied between runs of the
// program, so the count given to Take is a total since the window was created, not the number of
// new messages.
class RecordingHostWindow : public IPC_MessageWindow
{
public:
    std::vector<Plt_PostedMessage> mMessages;

    // Takes messages until inCount have come; false when they did not come in time.
    bool Take(size_t inCount)
    {
        while (mMessages.size() < inCount)
        {
            const Plt_Waitable window = GetEventToWaitOn();
            // The list holds one waitable, so 0 means that the window has something to take; every
            // other result is treated as a failure and ends the wait.
            if (Plt_WaitAny(&window, 1, cBound) != 0)
                return false;
            // This is what leads to OnMessage and so makes the list grow. The loop tests the size
            // again rather than counting rounds, so it does not matter how many messages one call
            // delivers.
            RespondToEvent();
        }
        return true;
    }

protected:
    void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) override
    {
        mMessages.push_back({inMessage, inWParam, inLParam});
    }
};

int Tool(const std::vector<std::string>& inArgs, std::string* outErrors = nullptr)
{
    return Kt::RunProgram("kestro-key", inArgs, nullptr, outErrors);
}

TEST(KestroKey, EachKeyIsPressedAndReleasedInTheGUIInOrder)
{
    RecordingHostWindow host;
    ASSERT_TRUE(host.Create(LS_Startel::kGUIWindowClass, "Kt GUI"));
    // The parameter has the key code in the low bits, the character from bit 16 up and the
    // modifier flags on top. For "a" that is 0x41 | 0x61 << 16 = 0x610041; with Shift the
    // character becomes 'A', giving 0x410041 plus the flag. Keys such as F3 and PageDown give no
    // character, so the upper part stays 0.
    const struct
    {
        const char* mName;
        uint32_t mParameter;
    } cases[] = {
        {"F3", 0x72},
        {"f12", 0x7B},
        {"a", 0x41 | 'a' << 16},
        {"Shift+a", 0x41 | 'A' << 16 | cGUI_ForwardedKeyShift},
        {"ctrl+alt+Enter", 0x0D | '\r' << 16 | cGUI_ForwardedKeyControl | cGUI_ForwardedKeyAlt},
        {"7", 0x37 | '7' << 16},
        {"Esc", 0x1B | 0x1B << 16},
        {"PageDown", 0x22},
        {"0x2E", 0x2E},
    };
    std::vector<std::string> names;
    for (const auto& c : cases)
        names.push_back(c.mName);
    std::string errors;
    // All names go into one run, so the order of the messages shows the order of the arguments.
    ASSERT_EQ(Tool(names, &errors), 0) << errors;
    ASSERT_TRUE(host.Take(2 * std::size(cases)));
    ASSERT_EQ(host.mMessages.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(host.mMessages[2 * i],
                  (Plt_PostedMessage{cGUI_ForwardedKeyMessage, cases[i].mParameter,
                                     cGUI_ForwardedKeyPress}))
            << cases[i].mName;
        EXPECT_EQ(host.mMessages[2 * i + 1],
                  (Plt_PostedMessage{cGUI_ForwardedKeyMessage, cases[i].mParameter,
                                     cGUI_ForwardedKeyRelease}))
            << cases[i].mName;
    }

    // A key it does not know sends nothing, not even the keys before it.
    for (const char* bad : {"F13", "Ctrl+", "Hyper+A", "0x0", "256", "Enterr"})
    {
        EXPECT_EQ(Tool({"F1", bad}, &errors), 2) << bad;
        EXPECT_EQ(errors, std::string("kestro-key: no key named '") + bad + "'\n");
    }
    EXPECT_EQ(Tool({"F1"}), 0);
    ASSERT_TRUE(host.Take(2 * std::size(cases) + 2));
    // Nine keys gave 18 messages, so index 18 is the first one after them, and 0x70 is F1.
    EXPECT_EQ(host.mMessages[2 * std::size(cases)].mWParam, 0x70u);
}

// No host window is made here, and the one in the test above goes away with its scope. The exit
// code is 1, where an unknown key name gives 2.
TEST(KestroKey, WithoutAGUIItSaysSo)
{
    std::string errors;
    EXPECT_EQ(Tool({"F1"}, &errors), 1);
    EXPECT_EQ(errors, "kestro-key: no GUI runs (its host window is not there)\n");
}
} // namespace
