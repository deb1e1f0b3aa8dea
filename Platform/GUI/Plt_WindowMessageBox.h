// The message box of a program that runs the window system: the questions of Cmn_Dialog and the
// boxes of Cmn_WaitDialog are shown as windows inside the console's window, top-most and modal
// (while one is shown only it takes input). Asked on the GUI's thread, the box runs a nested
// message loop until it is answered; asked on another thread, the box is made on the GUI's
// thread and the asking thread waits for its answer.
//
// The window system installs it as the message-box backend while it exists; programs without a
// window keep the desktop and headless boxes.
#pragma once

#include "Platform/Plt_MessageBox.h"

#include <memory>
#include <mutex>
#include <vector>

class Plt_WindowSystem;

class Plt_WindowMessageBox : public Plt_MessageBoxBackend
{
public:
    // Installs itself; the destructor ends the boxes still shown and puts the previous back.
    explicit Plt_WindowMessageBox(Plt_WindowSystem& inSystem);
    ~Plt_WindowMessageBox() override;

    int Show(const Plt_MessageBoxRequest& inRequest) override;

    struct State;

private:
    Plt_WindowSystem& mSystem;
    Plt_MessageBoxBackend* mPrevious = nullptr;
    std::mutex mLock;
    std::vector<std::shared_ptr<State>> mOpen;
};
