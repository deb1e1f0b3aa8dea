// The watchers that turn the data model's messages and refusals into footer messages: the texts of
// the footer message properties at their priorities, the change messages and a control's new value
// at priority 3 (not while the data model makes bulk changes), and the notices that a feature
// needs config mode, is blocked by a preview, or met a locked snapshot. Main thread only.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_Control;
class DM_SharedConsole;

// A text on the property becomes the footer message of a priority (change messages: unless
// suppressed).
class GUI_FooterTextWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    GUI_FooterTextWatcher(int32_t inPriority, bool inSuppressible)
        : mPriority(inPriority), mSuppressible(inSuppressible)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override;

private:
    int32_t mPriority;
    bool mSuppressible;
};

// Each firing of the trigger shows a fixed footer message of priority 1.
class GUI_FooterNoticeWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_FooterNoticeWatcher(const char* inText) : mText(inText) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    const char* mText;
};

// A snapshot command met a locked snapshot: the footer says whether one or several of the selected
// snapshots are locked.
class GUI_SnapshotsLockedWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
    // "Snapshot is locked." below two, else "Snapshots are locked.".
    static const char* TextFor(int32_t inLockedSelected);
};

// A control's new value as its text, at priority 3, unless suppressed.
class GUI_FooterValueWatcher : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit GUI_FooterValueWatcher(DM_Control& inControl) : mControl(inControl) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    DM_Control& mControl;
};

// Builds the watchers (start-up, before the pipes connect).
void GUI_InstallFooterWatchers(DM_SharedConsole& inConsole);
