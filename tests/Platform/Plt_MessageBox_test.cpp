// The automatic message box in a real program: the desktop's box on a private X server, answered
// with the keyboard or ended by its program, and the headless box without a display.
#include "Platform/Plt_Event.h"
#include "Platform/Plt_MessageBoxHelper.h"
#include "tests/Platform/Plt_TestPeer.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_Xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* kCaption = "Kestro test box";

// A client of the test's X server that finds the box and types into it.
class XClient
{
public:
    explicit XClient(const std::string& inDisplay) : mDisplay(XOpenDisplay(inDisplay.c_str()))
    {
        if (mDisplay)
            XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
    }
    ~XClient()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    bool IsOpen() const { return mDisplay != nullptr; }

    // The shown box, or 0 when none appears within the bound.
    Window WaitForBox(uint32_t inMilliseconds)
    {
        Window box = 0;
        WaitUntil([&] { return (box = FindBox()) != 0; }, inMilliseconds);
        return box;
    }
    bool WaitUntilNoBox(uint32_t inMilliseconds)
    {
        return WaitUntil([&] { return FindBox() == 0; }, inMilliseconds);
    }

    // Presses and releases a key in the window, as the keyboard would.
    void Type(Window inWindow, KeySym inKey)
    {
        for (int type : {KeyPress, KeyRelease})
        {
            XEvent event{};
            event.xkey.type = type;
            event.xkey.display = mDisplay;
            event.xkey.window = inWindow;
            event.xkey.root = DefaultRootWindow(mDisplay);
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(mDisplay, inKey);
            XSendEvent(mDisplay, inWindow, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                       &event);
        }
        XFlush(mDisplay);
    }

private:
    // Checks again on each change of the server's windows, and at least every tenth of a second.
    template <class Condition> bool WaitUntil(Condition inCondition, uint32_t inMilliseconds)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
        for (;;)
        {
            if (inCondition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd readable{ConnectionNumber(mDisplay), POLLIN, 0};
            poll(&readable, 1, 100);
            while (XPending(mDisplay))
            {
                XEvent event;
                XNextEvent(mDisplay, &event);
            }
        }
    }

    // The mapped top-level window named with the caption (as UTF-8 or Latin-1 bytes alike).
    Window FindBox()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count))
            return 0;
        // A window can end between the listing and the questions about it (a box that closes as
        // the test looks): its BadWindow is passed over, where Xlib's own handler ends the test.
        sOtherErrors = XSetErrorHandler(PassOverVanishedWindows);
        for (unsigned i = 0; i < count && !found; ++i)
        {
            XWindowAttributes attributes;
            XTextProperty name{};
            if (XGetWindowAttributes(mDisplay, children[i], &attributes) &&
                attributes.map_state == IsViewable && XGetWMName(mDisplay, children[i], &name))
            {
                if (name.format == 8 &&
                    std::string(reinterpret_cast<char*>(name.value), name.nitems) == kCaption)
                    found = children[i];
                XFree(name.value);
            }
        }
        XSync(mDisplay, False);
        XSetErrorHandler(sOtherErrors);
        if (children)
            XFree(children);
        return found;
    }

    static int PassOverVanishedWindows(Display* inDisplay, XErrorEvent* inError)
    {
        return inError->error_code == BadWindow ? 0 : sOtherErrors(inDisplay, inError);
    }
    static inline XErrorHandler sOtherErrors = nullptr;

    Display* mDisplay;
};

// The argument list of the one child of a process (all its threads' children counted).
std::vector<std::string> ChildArguments(int32_t inParent)
{
    std::string children;
    const std::string tasks = "/proc/" + std::to_string(inParent) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks))
    {
        std::ifstream file(task.path() / "children");
        children += std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::vector<std::string> arguments;
    std::ifstream cmdline("/proc/" + std::to_string(std::atoi(children.c_str())) + "/cmdline");
    for (std::string argument; std::getline(cmdline, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

// The system's programs on a private X server.
class Plt_DesktopMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string failure = mServer.Start();
        ASSERT_EQ(failure, "") << "no X server for the message box test";
        mDisplayEnv.emplace("DISPLAY", mServer.Display().c_str());
        mClient.emplace(mServer.Display());
        ASSERT_TRUE(mClient->IsOpen());
    }

    Kt::XvfbServer mServer;
    // The box goes to the test's server, never to the desktop of whoever runs the test.
    Kt::ScopedEnv mWayland{"WAYLAND_DISPLAY", nullptr};
    std::optional<Kt::ScopedEnv> mDisplayEnv;
    std::optional<XClient> mClient;
};

TEST_F(Plt_DesktopMessageBoxTest, AnswersWithTheKeyboard)
{
    // The helper gets the texts as UTF-8 and which buttons the keys choose.
    const std::vector<std::string> expected{kCaption, "Which one?", "32",           "1",
                                            "2",      "Eins",       "Zw\xC3\xB6lf", "Drei"};
    // Return chooses the default button, Escape the escape button.
    const struct
    {
        KeySym mKey;
        int mButton;
    } cases[] = {{XK_Return, 1}, {XK_Escape, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(XKeysymToString(c.mKey));
        Kt::Peer peer("kt_msgbox_peer");
        ASSERT_TRUE(peer.Start({"ask"}));
        const Window box = mClient->WaitForBox(Kt::kPeerBound);
        ASSERT_NE(box, 0u) << "the box was not shown";
        const std::vector<std::string> arguments = ChildArguments(peer.mProcess.Pid());
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(std::vector<std::string>(arguments.begin() + 1, arguments.end()), expected);
        mClient->Type(box, c.mKey);
        EXPECT_EQ(peer.ExitCode(), c.mButton + 1);
    }
}

TEST_F(Plt_DesktopMessageBoxTest, IsEndedByItsProgram)
{
    Kt::ReadyEvent end("Test MsgBox End");
    Kt::Peer peer("kt_msgbox_peer");
    ASSERT_TRUE(peer.Start({"end", end.Name()}));
    ASSERT_NE(mClient->WaitForBox(Kt::kPeerBound), 0u) << "the box was not shown";
    Plt_Event event;
    ASSERT_TRUE(event.OpenNamed(end.Name()) && event.Set());
    // Ended without a button, and the box is gone.
    EXPECT_EQ(peer.ExitCode(), 0);
    EXPECT_TRUE(mClient->WaitUntilNoBox(Kt::kPeerBound));
}

TEST(Plt_MessageBox, WithoutADisplayAnswersTheDefaultButton)
{
    // No display named, and one named that is not there (the box cannot be shown at all).
    for (const char* name : {static_cast<const char*>(nullptr), ":4711"})
    {
        SCOPED_TRACE(name ? name : "none");
        Kt::ScopedEnv display("DISPLAY", name);
        Kt::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        Kt::Peer peer("kt_msgbox_peer");
        ASSERT_TRUE(peer.Start({"ask"}));
        EXPECT_EQ(peer.ExitCode(), 2);
    }
}

// Mended: SDL went on from X11 to its Wayland driver, whose library complained on the terminal of
// a runtime folder that a machine without any display need not have.
TEST(Plt_MessageBox, AHelperThatCannotReachTheDisplaySaysWhyAndNothingElse)
{
    Kt::ScopedEnv display("DISPLAY", ":4711");
    Kt::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    Kt::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    std::string errors;
    EXPECT_EQ(Kt::RunProgram("kestro-msgbox", {"Caption", "Text", "16", "1", "1", "OK"}, nullptr,
                             &errors),
              kPlt_MsgBoxNotShown);
    EXPECT_EQ(errors.rfind("kestro-msgbox: cannot open the display :4711 (", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}
} // namespace
