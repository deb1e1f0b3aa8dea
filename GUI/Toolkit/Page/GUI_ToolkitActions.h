// Button actions of the plug-in rack's view: the button that collapses and expands the rack (the
// GUI setting "Rack Collapsed") and the buttons that step the page through its views.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"

#include <cstdint>

// Inverts "Rack Collapsed" at the press; column 1 while the rack is expanded.
class GUI_SettingToggleAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// A page that steps through its views (the Plug-ins page).
class GUI_PageStepper
{
public:
    virtual bool CanStep(int32_t inStep) = 0;
    virtual void Step(int32_t inStep) = 0;

protected:
    ~GUI_PageStepper() = default;
};

// Steps the page by -1 or +1 at the press; disabled while the page cannot step that way.
class GUI_PageStepAction : public GUI_ButtonAction
{
public:
    GUI_PageStepAction(GUI_PageStepper* inPage, int32_t inStep) : mPage(inPage), mStep(inStep) {}

    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;

private:
    GUI_PageStepper* mPage;
    int32_t mStep;
};
