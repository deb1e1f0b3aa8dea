// The platform's message box: up to three labelled buttons, a default and an escape button. A
// backend shows it: where a display exists a box of the desktop (drawn by a helper program, so
// that programs never load a toolkit), without one the headless backend, which logs the question
// and answers with the default button; tests install a scripted backend whose answers they queue.
// A box never waits on a console pipe.
#pragma once

#include "Corekit/Corekit_API.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A box while it is shown. Its program may change its texts and end it from any thread.
class COREKIT_API Plt_MessageBoxWindow
{
public:
    virtual ~Plt_MessageBoxWindow();
    virtual void SetTexts(const char* inText, const char* inCaption) = 0;
    // Ends the box as if it had been closed without a button.
    virtual void End() = 0;
};

// Where a box without a display writes what it did (the program's run log).
using Plt_MessageBoxTrace = std::function<void(const char* inLine)>;

struct Plt_MessageBoxRequest
{
    const char* mText;
    const char* mCaption;
    // The buttons' texts, left to right.
    const char* mLabels[3];
    int mButtonCount;
    // Index of the default button.
    int mDefaultButton;
    // Index of the button that Escape or closing the box chooses; -1 when none does.
    int mEscapeButton = -1;
    // The message-box style word (icon in flags & 0xF0).
    uint32_t mFlags = 0;
    // The owner's window, opaque to the platform; null for none.
    void* mOwner = nullptr;
    // The caller ends the box itself (a box that shows progress): without a display it is held
    // until ended instead of being answered.
    bool mEndedByCaller = false;
    // Called on the showing thread with the box once it is shown, and with null once it has
    // ended, before the box goes away.
    std::function<void(Plt_MessageBoxWindow*)> mOnWindow;
    // Null writes nothing.
    Plt_MessageBoxTrace mTrace;
};

class COREKIT_API Plt_MessageBoxBackend
{
public:
    virtual ~Plt_MessageBoxBackend();
    // Shows the box and waits; the index of the chosen button, or -1 when the box was closed
    // without one.
    virtual int Show(const Plt_MessageBoxRequest& inRequest) = 0;
};

// Shows a box through the installed backend, else the desktop's where a display exists, else
// the headless one.
COREKIT_API int Plt_ShowMessageBox(const Plt_MessageBoxRequest& inRequest);
// Installs a backend (null: the automatic choice) and returns the previous one (null:
// automatic). Programs and tests install it while no box is open.
COREKIT_API Plt_MessageBoxBackend* Plt_SetMessageBoxBackend(Plt_MessageBoxBackend* inBackend);

// Answers boxes from a queue; with an empty queue, the default button. kHold keeps the box shown
// until it is ended by its program or answered by Press. Keeps what it was shown. Thread-safe.
class COREKIT_API Plt_ScriptedMessageBox : public Plt_MessageBoxBackend
{
public:
    static constexpr int kHold = -100;

    struct Shown
    {
        std::string mText;
        std::string mCaption;
        std::vector<std::string> mLabels;
        int mDefaultButton;
        int mEscapeButton;
        uint32_t mFlags;
        void* mOwner;
    };

    void QueueAnswer(int inButton);
    std::vector<Shown> GetShown() const;
    // Answers the held box with a button; false when no box is held.
    bool Press(int inButton);
    // Waits until a box is held (up to inMilliseconds).
    bool WaitUntilHeld(uint32_t inMilliseconds);
    int Show(const Plt_MessageBoxRequest& inRequest) override;

private:
    class Window;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<int> mAnswers;
    std::vector<Shown> mShown;
    Window* mHeld = nullptr;
};
