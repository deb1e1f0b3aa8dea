/*
 * Shows a message box through a replaceable backend and returns the index of the chosen button, or
 * -1. Plt_ShowMessageBox takes the installed backend, else one chosen at the first box that needs
 * it: the desktop's helper program, or the headless backend, which also takes over when the helper
 * cannot show a box. Show blocks its thread, so the window handed to mOnWindow lives on the stack
 * of Show; other threads may change or end it until mOnWindow is called with null. The scripted
 * backend records its boxes and takes its answers from a queue.
 */
#include "Platform/Plt_MessageBox.h"

#include "Platform/Plt_CodePage.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_MessageBoxHelper.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_Wait.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
const char* DefaultLabel(const Plt_MessageBoxRequest& inRequest)
{
    return inRequest.mButtonCount > 0 ? inRequest.mLabels[inRequest.mDefaultButton] : "none";
}

// Hands a line formatted as printf does to the request's trace, when it has one.
__attribute__((format(printf, 2, 3))) void Note(const Plt_MessageBoxTrace& inTrace,
                                                const char* inFormat, ...)
{
    if (!inTrace)
        return;
    va_list arguments;
    va_start(arguments, inFormat);
    // Measuring the line uses up the first argument list, so the second pass, which writes it,
    // needs a copy.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, inFormat, arguments);
    va_end(arguments);
    // A length of 5 gives a string of 5, and the second pass may write 6: the terminator lands on
    // the string's own. A format error (negative length) leaves an empty line, which is still
    // traced.
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(line.data(), line.size() + 1, inFormat, again);
    va_end(again);
    inTrace(line.c_str());
}

// Nobody can answer: a question gets its default button, logged; a box that its program ends
// waits until it is ended.
class Plt_HeadlessMessageBox : public Plt_MessageBoxBackend
{
public:
    int Show(const Plt_MessageBoxRequest& inRequest) override
    {
        if (!inRequest.mEndedByCaller)
        {
            Note(inRequest.mTrace, "MessageBox without display: TITLE=%s\n MSG=%s\n answered %s\n",
                 inRequest.mCaption, inRequest.mText, DefaultLabel(inRequest));
            // The same test as in DefaultLabel, so that the logged answer is the one returned.
            return inRequest.mButtonCount > 0 ? inRequest.mDefaultButton : -1;
        }
        Note(inRequest.mTrace,
             "MessageBox without display: TITLE=%s\n MSG=%s\n held until its program ends it\n",
             inRequest.mCaption, inRequest.mText);
        HeldBox box(inRequest.mTrace);
        if (inRequest.mOnWindow)
            inRequest.mOnWindow(&box);
        // End may already have come, from within mOnWindow or from another thread; mEnded then
        // lets this return at once.
        box.WaitForEnd();
        if (inRequest.mOnWindow)
            inRequest.mOnWindow(nullptr);
        return -1;
    }

private:
    class HeldBox : public Plt_MessageBoxWindow
    {
    public:
        explicit HeldBox(const Plt_MessageBoxTrace& inTrace) : mTrace(inTrace) {}
        void SetTexts(const char* inText, const char* inCaption) override
        {
            Note(mTrace, "MessageBox without display: TITLE=%s\n MSG=%s\n", inCaption, inText);
        }
        void End() override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEnded = true;
            // Notified under the lock: the waiting thread cannot see mEnded, return and destroy
            // the box before this call is done.
            mChanged.notify_all();
        }
        void WaitForEnd()
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mChanged.wait(lock, [this] { return mEnded; });
        }

    private:
        const Plt_MessageBoxTrace& mTrace;
        std::mutex mMutex;
        std::condition_variable mChanged;
        bool mEnded = false;
    };
};

// The desktop's box, shown by the helper program beside ours, which exits with the chosen button.
// Changing the texts shows the box anew; ending it ends the helper.
class Plt_DesktopMessageBox : public Plt_MessageBoxBackend
{
public:
    static bool Available(std::string& outHelper)
    {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display.
        if ((!display || !*display) && (!wayland || !*wayland))
            return false;
        std::string program = Plt_File::GetProgramPath();
        // "/opt/app/tool" gives "/opt/app/kestro-msgbox". Without a slash, rfind's npos plus 1
        // wraps to 0 and the bare name remains.
        outHelper = program.substr(0, program.rfind('/') + 1) + "kestro-msgbox";
        return Plt_File::GetAttributes(outHelper.c_str()) != Plt_File::cInvalidAttributes;
    }

    explicit Plt_DesktopMessageBox(std::string inHelper) : mHelper(std::move(inHelper)) {}

    int Show(const Plt_MessageBoxRequest& inRequest) override
    {
        Box box(*this, inRequest);
        if (!box.Start())
        {
            // mOnWindow has not been called yet, so the program only ever sees the headless box,
            // if that one is held.
            Plt_HeadlessMessageBox headless;
            return headless.Show(inRequest);
        }
        if (inRequest.mOnWindow)
            inRequest.mOnWindow(&box);
        // From here until the null call, SetTexts and End may come from other threads while this
        // one waits for the helper.
        int answer = box.WaitForAnswer();
        if (inRequest.mOnWindow)
            inRequest.mOnWindow(nullptr);
        if (answer == kPlt_MsgBoxNotShown)
        {
            // A display that is named but gone must not leave the question without its answer.
            Plt_HeadlessMessageBox headless;
            return headless.Show(inRequest);
        }
        return answer;
    }

private:
    class Box : public Plt_MessageBoxWindow
    {
    public:
        // The texts are copied because SetTexts replaces them; labels, flags and button indexes
        // are read from the request again at each start, so it must outlive the box.
        Box(const Plt_DesktopMessageBox& inOwner, const Plt_MessageBoxRequest& inRequest)
            : mOwner(inOwner), mRequest(inRequest), mText(inRequest.mText),
              mCaption(inRequest.mCaption)
        {
        }

        bool Start()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            return StartLocked();
        }

        void SetTexts(const char* inText, const char* inCaption) override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mText = inText;
            mCaption = inCaption;
            // After End the new texts are only stored: no helper may be started for a box that is
            // over.
            if (mEnded)
                return;
            // The helper shows one box: the new texts take a new one.
            mRestart = true;
            // mRestart is set before the kill and under the lock, so WaitForAnswer, woken by the
            // helper's end, takes it for a change of texts and not for an answer.
            mProcess.Kill();
        }

        void End() override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEnded = true;
            mProcess.Kill();
        }

        int WaitForAnswer()
        {
            for (;;)
            {
                // Waits without the lock, which SetTexts and End need in order to end the helper.
                mProcess.WaitGone(kPlt_Infinite);
                std::lock_guard<std::mutex> lock(mMutex);
                uint32_t code = 0;
                if (!mProcess.GetExitCode(code))
                    code = kPlt_MsgBoxNoButton;
                // Several changes before this point make one new box, with the latest texts. An
                // End after a change wins: nothing is started again.
                if (mRestart && !mEnded)
                {
                    // Cleared first, so that the new helper's exit counts as an answer. If it
                    // cannot be started, the old helper's code decides below.
                    mRestart = false;
                    if (StartLocked())
                        continue;
                }
                if (mEnded)
                    return -1;
                if (code == kPlt_MsgBoxNotShown)
                    return kPlt_MsgBoxNotShown;
                // With two buttons, codes 0 and 1 are answers; 2 or kPlt_MsgBoxNoButton (255) give
                // -1.
                return code < static_cast<uint32_t>(mRequest.mButtonCount) ? static_cast<int>(code)
                                                                           : -1;
            }
        }

    private:
        static std::string UTF8(const std::string& inText)
        {
            return Plt_CodePage::ToUTF8(inText.data(), inText.size());
        }

        // The caller holds mMutex. The labels go last, as their number varies. A restart uses the
        // same mProcess again, once WaitForAnswer has seen the old helper gone.
        bool StartLocked()
        {
            std::vector<std::string> arguments{mOwner.mHelper,
                                               UTF8(mCaption),
                                               UTF8(mText),
                                               std::to_string(mRequest.mFlags),
                                               std::to_string(mRequest.mDefaultButton),
                                               std::to_string(mRequest.mEscapeButton)};
            for (int i = 0; i < mRequest.mButtonCount; ++i)
                arguments.push_back(UTF8(mRequest.mLabels[i]));
            return mProcess.Spawn(arguments);
        }

        const Plt_DesktopMessageBox& mOwner;
        const Plt_MessageBoxRequest& mRequest;
        std::mutex mMutex;
        Plt_Process mProcess;
        std::string mText;
        std::string mCaption;
        bool mRestart = false;
        bool mEnded = false;
    };

    std::string mHelper;
};

Plt_HeadlessMessageBox sHeadless;
// Null stands for the automatic choice. The pointer is not owned: whoever installs a backend keeps
// it alive while it is installed.
std::atomic<Plt_MessageBoxBackend*> sMessageBoxBackend{nullptr};

Plt_MessageBoxBackend& AutomaticBackend()
{
    // Decided once: whether the process has a display does not change while it runs.
    static Plt_MessageBoxBackend* sAutomatic = []() -> Plt_MessageBoxBackend*
    {
        // A desktop backend made here is never deleted, so it stays usable until the process ends.
        std::string helper;
        if (Plt_DesktopMessageBox::Available(helper))
            return new Plt_DesktopMessageBox(helper);
        return &sHeadless;
    }();
    return *sAutomatic;
}
} // namespace

Plt_MessageBoxWindow::~Plt_MessageBoxWindow() = default;
Plt_MessageBoxBackend::~Plt_MessageBoxBackend() = default;

int Plt_ShowMessageBox(const Plt_MessageBoxRequest& inRequest)
{
    Plt_FlushBeforeWait();
    Plt_MessageBoxBackend* backend = sMessageBoxBackend.load();
    return (backend ? *backend : AutomaticBackend()).Show(inRequest);
}

Plt_MessageBoxBackend* Plt_SetMessageBoxBackend(Plt_MessageBoxBackend* inBackend)
{
    // One atomic step, so the caller gets exactly the backend it replaced and can put it back
    // later.
    return sMessageBoxBackend.exchange(inBackend);
}

// Has no lock of its own: its answer and the record it changes are guarded by the owner's mMutex,
// and the owner's mChanged wakes the waiting Show.
class Plt_ScriptedMessageBox::Window : public Plt_MessageBoxWindow
{
public:
    Window(Plt_ScriptedMessageBox& inOwner, size_t inIndex) : mOwner(inOwner), mIndex(inIndex) {}

    void SetTexts(const char* inText, const char* inCaption) override
    {
        std::lock_guard<std::mutex> lock(mOwner.mMutex);
        // Overwrites the record, so GetShown reports the latest texts, not the earlier ones.
        mOwner.mShown[mIndex].mText = inText;
        mOwner.mShown[mIndex].mCaption = inCaption;
    }
    void End() override { Answer(-1); }
    void Answer(int inButton)
    {
        std::lock_guard<std::mutex> lock(mOwner.mMutex);
        // The first answer holds: after Press(1), an End changes nothing and Show returns 1.
        if (mAnswered)
            return;
        mAnswered = true;
        mAnswer = inButton;
        // Show and WaitUntilHeld wait on the same condition variable for different things, so all
        // are woken and each tests its own.
        mOwner.mChanged.notify_all();
    }

    Plt_ScriptedMessageBox& mOwner;
    // An index and not a pointer, as mShown may move its elements when another box is added.
    size_t mIndex;
    bool mAnswered = false;
    int mAnswer = -1;
};

void Plt_ScriptedMessageBox::QueueAnswer(int inButton)
{
    // Show takes its answer as it begins, so one queued while a box is held goes to the next box.
    // The value is not checked against the buttons.
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.push_back(inButton);
}

std::vector<Plt_ScriptedMessageBox::Shown> Plt_ScriptedMessageBox::GetShown() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mShown;
}

bool Plt_ScriptedMessageBox::Press(int inButton)
{
    Window* held = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        held = mHeld;
    }
    if (!held)
        return false;
    held->Answer(inButton);
    return true;
}

bool Plt_ScriptedMessageBox::WaitUntilHeld(uint32_t inMilliseconds)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Tests a state, not an event: a box held before the call returns true at once.
    return mChanged.wait_for(lock, std::chrono::milliseconds(inMilliseconds),
                             [this] { return mHeld != nullptr; });
}

int Plt_ScriptedMessageBox::Show(const Plt_MessageBoxRequest& inRequest)
{
    int answer = 0;
    size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Shown shown{inRequest.mText,          inRequest.mCaption,      {},
                    inRequest.mDefaultButton, inRequest.mEscapeButton, inRequest.mFlags,
                    inRequest.mOwner};
        for (int i = 0; i < inRequest.mButtonCount; ++i)
            shown.mLabels.emplace_back(inRequest.mLabels[i]);
        index = mShown.size();
        mShown.push_back(std::move(shown));
        if (mAnswers.empty())
            answer = inRequest.mButtonCount > 0 ? inRequest.mDefaultButton : -1;
        else
        {
            answer = mAnswers.front();
            mAnswers.pop_front();
        }
    }
    Window window(*this, index);
    if (answer != kHold)
    {
        if (inRequest.mOnWindow)
        {
            // The program gets the same pair of calls as for a held box. It may change the
            // recorded texts in the first, but ending the box there does not alter the queued
            // answer.
            inRequest.mOnWindow(&window);
            inRequest.mOnWindow(nullptr);
        }
        return answer;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set before mOnWindow is called, so Press may answer first; the wait below then finds
        // mAnswered set. The lock is let go before the callback, which may call SetTexts or End,
        // and both take it.
        mHeld = &window;
        mChanged.notify_all();
    }
    if (inRequest.mOnWindow)
        inRequest.mOnWindow(&window);
    int result = -1;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&window] { return window.mAnswered; });
        // Cleared under the lock that guards the answer, before the window goes out of scope.
        mHeld = nullptr;
        result = window.mAnswer;
    }
    if (inRequest.mOnWindow)
        inRequest.mOnWindow(nullptr);
    return result;
}
