// The help text of a pane: what the footer shows while the mouse is over the pane (the innermost
// hovered pane that has one). Panes hold their text through this interface, so that a text may
// also be worked out when it is asked for.
#pragma once

#include "LSCmn/Cmn_String.h"

class GUI_Pane;

class GUI_HelpText
{
public:
    virtual ~GUI_HelpText() = default;
    virtual Cmn_String GetText() const = 0;
    // Reports "false" and changes nothing unless the text can be set.
    virtual void SetText(const Cmn_String& inText);
    virtual bool HasText() const { return false; }
};

// A fixed text.
class GUI_StaticHelpText : public GUI_HelpText
{
public:
    explicit GUI_StaticHelpText(const Cmn_String& inText) : mText(inText) {}
    Cmn_String GetText() const override { return mText; }
    void SetText(const Cmn_String& inText) override { mText = inText; }
    bool HasText() const override { return !mText.IsEmpty(); }

private:
    Cmn_String mText;
};

// The text a pane owns: setting a new one refreshes the help display when the pane's text is the
// one on show. Its constructor makes it the pane's help text.
class GUI_PaneHelpText : public GUI_HelpText
{
public:
    GUI_PaneHelpText(GUI_Pane& inPane, const Cmn_String& inText);
    Cmn_String GetText() const override { return mText; }
    void SetText(const Cmn_String& inText) override;
    bool HasText() const override { return !mText.IsEmpty(); }

private:
    GUI_Pane& mPane;
    Cmn_String mText;
};

// Where help texts are shown: the footer message of priority 9. The application installs it
// (GUI_Pane::SetHelpDisplay) once the GUI is in step with the data model.
class GUI_HelpDisplay
{
public:
    virtual ~GUI_HelpDisplay() = default;
    virtual void ShowHelpText(const Cmn_String& inText);
    virtual void ClearHelpText();
};

// The object to which a pane hands its mouse events instead of handling them itself; it is given
// only the mouse flags. Not owned by the pane: whoever installs it keeps it for the pane's life.
class GUI_PaneMouseHandler
{
public:
    virtual bool OnLButtonDown(uint32_t inFlags) { return false; }
    virtual bool OnRButtonDown(uint32_t inFlags) { return false; }
    virtual void OnLButtonUp(uint32_t inFlags) {}
    virtual void OnRButtonUp(uint32_t inFlags) {}
    virtual bool OnDoubleClick(uint32_t inFlags) { return false; }

protected:
    ~GUI_PaneMouseHandler() = default;
};
