// The small object that an action button owns and hands every decision to: whether the button is
// disabled, which state column it shows, and what a press, a release, a double click or a deferred
// popup answer does. The defaults leave the button enabled, in column 0, doing nothing.
#pragma once

#include <cstdint>

class Cmn_String;
class GUI_Pane;

class GUI_ButtonAction
{
public:
    virtual ~GUI_ButtonAction() = default;

    virtual bool IsDisabled() { return false; }
    virtual void OnPress(uint32_t inFlags) {}
    // The action's main work; runs when the press is released over the button (or anywhere, when
    // FiresOnReleaseOutside answers true).
    virtual void OnRelease() {}
    // The state column the button shows (0-based).
    virtual int32_t GetState() { return 0; }
    virtual bool OnDoubleClick() { return false; }
    virtual void OnPopupResult(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) {}
    virtual bool FiresOnReleaseOutside() { return false; }

    // The button that holds the action; the button sets it.
    GUI_Pane* GetOwner() const { return mOwner; }
    void SetOwner(GUI_Pane* inOwner) { mOwner = inOwner; }

private:
    GUI_Pane* mOwner = nullptr;
};
