// The platform's message box: up to three labelled buttons, one of them the default. A backend
// shows it; without a display the headless backend answers with the default button and logs the
// question, and tests install a scripted backend whose answers they queue.
#pragma once

#include "Corekit/Corekit_API.h"

#include <deque>
#include <string>
#include <vector>

struct Plt_MessageBoxRequest
{
    const char* mText;
    const char* mCaption;
    // The buttons' texts, left to right.
    const char* mLabels[3];
    int mButtonCount;
    // Index of the default button.
    int mDefaultButton;
};

class COREKIT_API Plt_MessageBoxBackend
{
public:
    virtual ~Plt_MessageBoxBackend();
    // Shows the box and waits; the index of the chosen button, or -1 when the box was closed
    // without one.
    virtual int Show(const Plt_MessageBoxRequest& inRequest) = 0;
};

// Shows a box through the installed backend.
COREKIT_API int Plt_ShowMessageBox(const Plt_MessageBoxRequest& inRequest);
// Installs a backend (null: the headless one) and returns the previous one (null: headless).
// Programs and tests install it while no box is open.
COREKIT_API Plt_MessageBoxBackend* Plt_SetMessageBoxBackend(Plt_MessageBoxBackend* inBackend);

// Answers boxes from a queue; with an empty queue, the default button. Keeps what it was shown.
class COREKIT_API Plt_ScriptedMessageBox : public Plt_MessageBoxBackend
{
public:
    struct Shown
    {
        std::string mText;
        std::string mCaption;
        std::vector<std::string> mLabels;
        int mDefaultButton;
    };

    void QueueAnswer(int inButton) { mAnswers.push_back(inButton); }
    const std::vector<Shown>& GetShown() const { return mShown; }
    int Show(const Plt_MessageBoxRequest& inRequest) override;

private:
    std::deque<int> mAnswers;
    std::vector<Shown> mShown;
};
