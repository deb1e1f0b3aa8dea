// Shows one message box through the automatic backend, as a program of the system would, and exits
// with the answer plus one (0: closed without a button).
//   ask: a question with three buttons (code page 1252 texts), the second the default and the third
//        the escape button.
//   end <event>: a box its program ends once the named event is set.
#include "Platform/Plt_Event.h"
#include "Platform/Plt_MessageBox.h"

#include <cstring>
#include <thread>

namespace
{
constexpr uint32_t kWaitForTest = 20000;

Plt_MessageBoxRequest Question()
{
    return {.mText = "Which one?",
            .mCaption = "Kestro test box",
            .mLabels = {"Eins", "Zw\xF6lf", "Drei"},
            .mButtonCount = 3,
            .mDefaultButton = 1,
            .mEscapeButton = 2,
            .mFlags = 0x20, // a question
            .mOnWindow = {},
            .mTrace = {}};
}

int EndedByItsProgram(const char* inEvent)
{
    Plt_MessageBoxRequest request = Question();
    request.mEndedByCaller = true;
    std::thread ender;
    request.mOnWindow = [&](Plt_MessageBoxWindow* inWindow)
    {
        if (!inWindow)
        {
            ender.join();
            return;
        }
        ender = std::thread(
            [inWindow, inEvent]
            {
                Plt_Event event;
                if (event.OpenNamed(inEvent))
                    event.Wait(kWaitForTest);
                inWindow->End();
            });
    };
    return Plt_ShowMessageBox(request) + 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "ask") == 0)
        return Plt_ShowMessageBox(Question()) + 1;
    if (argc == 3 && std::strcmp(argv[1], "end") == 0)
        return EndedByItsProgram(argv[2]);
    return 100;
}
