// The behaviours through which console changes reach the pages: each is appended to one
// property's value-changed chain (which then owns it) and calls one hook of the page on screen,
// or shows a control's value as a message. The page on screen, the other pages and the footer
// window are the shell's (GUI_Shell).
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class CGUIPage;
class DM_Control;
class DM_SharedConsole;
class GUI_PairedControlDisplay;

// The page on screen; without one the failed verification "activePage" is reported.
CGUIPage* GUI_ActivePageOrReport();

// A control's new value as its display text in the footer, unless the console is applying a
// synchronised change. While a batch of notifications is served, only the last control's text is
// made and shown, when the batch ends: a burst of changes costs one text.
void GUI_ShowControlFeedback(const DM_Control& inControl);
// Follows the console's flag that suppresses change messages, in the order of the data model's
// messages (the flag travels in them): a change that came while it was set shows no text, also
// when the data model has cleared it again by the time the change is served. Attaches itself once
// per console.
void GUI_FollowChangeMessageSuppression(DM_SharedConsole& inConsole);
bool GUI_ChangeMessagesSuppressed();

// The notifications served while one exists make one batch (nested ones belong to the outer one).
class GUI_FeedbackBatch
{
public:
    GUI_FeedbackBatch();
    ~GUI_FeedbackBatch();
    GUI_FeedbackBatch(const GUI_FeedbackBatch&) = delete;
    GUI_FeedbackBatch& operator=(const GUI_FeedbackBatch&) = delete;
};

// A behaviour that tells the page on screen about one strip's setting; subclasses pick the hook.
template <class T> class GUI_StripPageHookBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit GUI_StripPageHookBehavior(DM_StripType inStrip) : mStrip(inStrip) {}

protected:
    DM_StripType mStrip;
};

// An event code for the page on screen (and, with the footer flag, for the footer window too).
// Code 5 is the active page itself: the page it names is shown instead.
template <class T> class GUI_ActivePageHookBehavior : public DM_ValueChangedBehavior<T>
{
public:
    GUI_ActivePageHookBehavior(int32_t inCode, bool inAlsoFooter)
        : mCode(inCode), mAlsoFooter(inAlsoFooter)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    int32_t mCode;
    bool mAlsoFooter;
};
// The code of the active-page property, which shows a page instead of calling a hook.
inline constexpr int32_t cGUI_ShowActivePageCode = 5;
void GUI_SendPageCommand(int32_t inCode, bool inAlsoFooter);

template <class T> void GUI_ActivePageHookBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    GUI_SendPageCommand(mCode, mAlsoFooter);
}

// The shell notice: the page on screen learns that its property changed.
template <class T> class GUI_PageHookBehavior : public DM_ValueChangedBehavior<T>
{
public:
    void OnValueChanged(DM_Property<T>*, const T*) override;
};
void GUI_SendShellNotice();

template <class T> void GUI_PageHookBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    GUI_SendShellNotice();
}

// Shows the watched control's new value in its display text, through the console's message
// property to this GUI only. Appends itself to the control's chain.
class GUI_ControlTextWatcher : public DM_ValueChangedBehavior<int32_t>
{
public:
    GUI_ControlTextWatcher(DM_Control& inControl, DM_PropertyBase& inMessageProperty);
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    DM_Control& mControl;
    DM_PropertyBase& mMessageProperty;
};

// One of the paired display's two watchers: appends itself to the owner's first control when
// inFirst, else to its second.
class GUI_PairedControlWatcher : public DM_ValueChangedBehavior<int32_t>
{
public:
    GUI_PairedControlWatcher(GUI_PairedControlDisplay& inOwner, bool inFirst);
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    GUI_PairedControlDisplay& mOwner;
    bool mFirst;
};
