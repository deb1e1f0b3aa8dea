/*
 * Links a text pane to its page's shared edit host. BeginEditOnPage hands the pane to the host,
 * which marks it as editing, reads its settings and returns the typed text through
 * SetTextFromEdit. The pane itself keeps only flags, a default text and its place in the page's
 * Tab order, held from constructor to destructor. While selected it draws a highlight in place of
 * its text.
 */
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cHighlightID = -849;
constexpr uint8_t cHighlightAlpha = 127;
// Shared by all edit panes and looked up when one is constructed while it is still null.
GUI_Bitmap* sEditHighlight = nullptr;
} // namespace

GUI_TextEditPane::GUI_TextEditPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, const char* inText, Plt_Colour inColour,
                                   int32_t inFontHeight, const char* inFontFace, uint32_t inFormat,
                                   bool inTabStop, int32_t inTextLimit, bool inNumeralsOnly)
    : GUI_TextPane(inOwner, inParent, inPosition, inSize, inText, inColour, inFontHeight,
                   inFontFace, inFormat),
      mTabStop(inTabStop), mNumeralsOnly(inNumeralsOnly), mTextLimit(inTextLimit)
{
    SetDefaultText(inText);
    // Other panes keep the index -1, which is never used because the field-stepping methods return
    // early for them.
    if (mTabStop && inOwner != nullptr)
        mTabIndex = inOwner->RegisterEditPane(this);
    if (sEditHighlight == nullptr)
        sEditHighlight = gBitmapMap.GetBitmap(cHighlightID);
}

GUI_TextEditPane::~GUI_TextEditPane()
{
    // An open edit must not write into a pane that is gone.
    if (mOwner != nullptr)
    {
        // The host remembers its last pane even after the edit has ended, so this can apply with
        // no edit open.
        if (GUI_TextEditHost* host = mOwner->FindTextEditor();
            host && host->GetEditedPane() == this)
            host->ForgetPane();
        if (mTabStop)
            mOwner->UnregisterEditPane(this);
    }
}

void GUI_TextEditPane::SetDefaultText(const char* inText)
{
    // Null removes the default, after which an edit may leave the pane empty.
    if (inText != nullptr)
        mDefaultText = std::make_unique<Cmn_String>(inText);
    else
        mDefaultText.reset();
}

void GUI_TextEditPane::BeginEditOnPage()
{
    if (mOwner != nullptr)
        mOwner->GetTextEditor()->Prepare(this);
}

void GUI_TextEditPane::EditNextField()
{
    if (!mTabStop || mOwner == nullptr)
        return;
    // Taking the focus ends and commits this edit before the page moves on to another pane.
    FocusWindow();
    mOwner->EditNextPane(mTabIndex);
}

void GUI_TextEditPane::EditPreviousField()
{
    if (!mTabStop || mOwner == nullptr)
        return;
    FocusWindow();
    mOwner->EditPreviousPane(mTabIndex);
}

void GUI_TextEditPane::SetSelected(bool inSelected)
{
    if (inSelected == mSelected)
        return;
    mSelected = inSelected;
    Invalidate(false, true);
}

void GUI_TextEditPane::CommitEditOnPage()
{
    if (mOwner != nullptr)
        mOwner->GetTextEditor()->Commit();
}

void GUI_TextEditPane::FocusWindow()
{
    if (mOwner != nullptr)
        mOwner->Plt_Window::SetFocus();
}

void GUI_TextEditPane::RefreshEdit()
{
    if (mEditing && mOwner != nullptr)
        mOwner->GetTextEditor()->RefreshText();
    else
        Invalidate(false, true);
}

void GUI_TextEditPane::SetTextFromEdit(const Cmn_String& inText)
{
    // With the default "100", clearing the field and leaving it shows "100" again.
    if (inText.IsEmpty() && mDefaultText)
        SetText(*mDefaultText);
    else
        SetText(inText);
}

bool GUI_TextEditPane::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    if (!mSelected)
        BeginEditOnPage();
    // Reported as handled even when selected, and the base class's mouse handler is not asked.
    return true;
}

void GUI_TextEditPane::OnDraw()
{
    if (!mSelected)
    {
        GUI_TextPane::OnDraw();
        return;
    }
    Plt_DC* dc = GetDC();
    const Plt_Rect& area = GetUpdateRect();
    if (dc != nullptr && sEditHighlight != nullptr && !area.IsEmpty())
    {
        sEditHighlight->DrawBlended(dc, area.left, area.top, area.Width(), area.Height(), area.left,
                                    area.top, cHighlightAlpha);
    }
}
