/*
 * Edits a page's text panes in place through seven edit controls, of which at most one is current.
 * Prepare picks the control from the pane's format, lays the host and control over the pane and
 * calls BeginEdit, which loads the text and takes the focus. Typed characters pass through OnChar,
 * where the pane's filter comes before the built-in key rules. An edit normally ends through loss
 * of focus: the control's kWM_KillFocus leads to EndEdit, which commits only while mCommitOnEnd is
 * set, so code that wants to stop an edit gives the focus to the page.
 */
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"

namespace
{
// These bits are tested in the pane's own format word, the one it also draws its text with.
constexpr uint32_t cSingleLineFormat = 0x20;
constexpr uint32_t cCentredFormat = 0x01;
constexpr uint32_t cRightFormat = 0x02;
// The host's frame around its control: 4 pixels left, 6 above, 13 in height and 9 in width.
constexpr int32_t cControlLeft = 4;
constexpr int32_t cControlTop = 6;

// Indexed by EGUI_EditStyle, so the order must follow that enum. The multi-line entries leave out
// kES_AutoHScroll, which makes their text wrap at the control's width.
constexpr uint32_t cEditStyles[GUI_TextEditHost::eGUI_EditStyle_Count] = {
    kES_Left | kES_AutoHScroll,    kES_Left | kES_Multiline,    kES_Center | kES_AutoHScroll,
    kES_Center | kES_Multiline,    kES_Right | kES_AutoHScroll, kES_Right | kES_Multiline,
    kES_AutoHScroll | kES_Password};
} // namespace

// ---- The edit control

intptr_t GUI_EditControl::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    switch (inMessage)
    {
    case kWM_Char:
        OnChar(static_cast<uint32_t>(inWParam), inLParam);
        return 0;
    case kWM_KeyDown:
        // A negative key state means the key is down.
        if (inWParam == 'A' && Plt_WindowSystem::Get()->GetKeyState(kVK_Control) < 0)
        {
            SendMessage(kEM_SetSel, 0, -1);
            SendMessage(kEM_ScrollCaret);
            return 0;
        }
        break;
    case kWM_SysKeyDown:
    case kWM_SysKeyUp:
        // Alt combinations are not the edit's.
        return 0;
    case kWM_KillFocus:
    {
        // The base class finishes its own focus handling first, because EndEdit then hides this
        // control and clears mCurrent.
        const intptr_t answer = Plt_Edit::WindowProc(inMessage, inWParam, inLParam);
        mHost.EndEdit();
        return answer;
    }
    default:
        break;
    }
    return Plt_Edit::WindowProc(inMessage, inWParam, inLParam);
}

void GUI_EditControl::OnChar(uint32_t inChar, intptr_t inLParam)
{
    // The filter works on a copy. When it returns false, whatever it wrote there is ignored and
    // inChar goes on; when it returns true, the new character skips the Escape, Enter, Tab and
    // numerals rules below.
    uint32_t replaced = inChar;
    if (mHost.FilterChar(replaced))
    {
        Plt_Edit::WindowProc(kWM_Char, replaced, inLParam);
        mHost.OnTextChanged();
        return;
    }
    switch (inChar)
    {
    case 0x1B:
        // Discard has to come before the focus change, since losing the focus runs EndEdit, which
        // would otherwise commit.
        mHost.Discard();
        mHost.FocusPage();
        return;
    case '\r':
        if (!mMultiLineEnter)
        {
            mHost.FocusPage();
            return;
        }
        break;
    case '\t':
        if (Plt_WindowSystem::Get()->GetKeyState(kVK_LShift) < 0 ||
            Plt_WindowSystem::Get()->GetKeyState(kVK_RShift) < 0)
            mHost.EditPreviousField();
        else
            mHost.EditNextField();
        return;
    default:
        break;
    }
    // Character 8 is Backspace, let through so that a numerals-only field can still be corrected.
    // In such a field '7' is inserted and 'a' only beeps, but OnTextChanged follows in both cases.
    if (!mNumeralsOnly || (inChar >= '0' && inChar <= '9') || inChar == 8)
        Plt_Edit::WindowProc(kWM_Char, inChar, inLParam);
    else
        Plt_WindowSystem::Get()->MessageBeep();
    mHost.OnTextChanged();
}

// ---- The host

GUI_TextEditHost::GUI_TextEditHost(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize)
{
    mFont.Create(-16, "Arial", false, 0);
    for (int32_t style = 0; style < eGUI_EditStyle_Count; ++style)
    {
        auto control = std::make_unique<GUI_EditControl>(*this);
        // A control that could not be created is still stored, so mControls holds no null entries;
        // PlaceControls tells the two apart with Exists.
        if (inOwner != nullptr && control->Create(cEditStyles[style], {}, *inOwner, 0))
        {
            control->SetColours(GUI_EditControl::cTextColour, GUI_EditControl::cBackgroundColour);
            control->SendMessage(kWM_SetFont, reinterpret_cast<uintptr_t>(mFont.Get()), 1);
        }
        mControls[style] = std::move(control);
    }
    SetVisible(false, false);
    PlaceControls();
}

GUI_TextEditHost::~GUI_TextEditHost()
{
    // The controls go first and quietly: an edit still open is dropped, not committed.
    mCommitOnEnd = false;
    // With mCurrent null, a focus loss reported while the controls are destroyed finds EndEdit
    // returning at once.
    mPane = nullptr;
    mCurrent = nullptr;
    if (mOwner != nullptr && mOwner->FindTextEditor() == this)
        mOwner->ForgetTextEditor();
    // Members are destroyed in reverse order of declaration, so without this loop mFont would go
    // before the controls that use it.
    for (auto& control : mControls)
        control.reset();
}

void GUI_TextEditHost::Prepare(GUI_TextEditPane* inPane)
{
    if (inPane == nullptr)
        return;
    if (mCurrent != nullptr)
        FocusPage(); // ends and commits the edit in progress
    if (mCurrent != nullptr)
        EndEdit(); // the control had lost the focus without being told
    // mPane may change only now: the commit above still writes through it into the previous pane.
    mPane = inPane;
    mFont = inPane->GetFont();
    const uint32_t format = inPane->GetFormat();
    int32_t lineHeight = inPane->GetHeight();
    int32_t style;
    if ((format & cSingleLineFormat) != 0)
    {
        // The password style wins over alignment and exists for single-line panes only; centred
        // wins over right when both bits are set.
        style = inPane->IsPassword()             ? eGUI_EditStyle_Password
                : (format & cCentredFormat) != 0 ? eGUI_EditStyle_Centre
                : (format & cRightFormat) != 0   ? eGUI_EditStyle_Right
                                                 : eGUI_EditStyle_Left;
        lineHeight = mFont.Get() != nullptr ? mFont.Get()->Metrics().height : lineHeight;
    }
    else
    {
        style = (format & cCentredFormat) != 0 ? eGUI_EditStyle_MultiCentre
                : (format & cRightFormat) != 0 ? eGUI_EditStyle_MultiRight
                                               : eGUI_EditStyle_MultiLeft;
    }
    mCurrent = mControls[style].get();
    mCurrent->SetMultiLineEnter((format & cSingleLineFormat) == 0 && inPane->GetMultiLineEnter());

    // The host frames the control, which covers the pane from 4 pixels left to 4 pixels right.
    const Plt_Rect& paneRect = inPane->GetWindowRect();
    // For a pane 200 wide with a line height of 18, the host becomes 217 by 31. PlaceControls then
    // makes the control 208 by 18, starting 4 pixels left of the pane and level with its top.
    SetHeight(lineHeight + 13);
    MoveTo(paneRect.left - 8, paneRect.top - 6);
    SetWidth(inPane->GetWidth() + 17);
    PlaceControls();

    mCurrent->SendMessage(kWM_SetFont, reinterpret_cast<uintptr_t>(mFont.Get()), 1);
    mCurrent->SetNumeralsOnly(inPane->IsNumeralsOnly());
    // Set before BeginEdit, which reads the limit back to place the caret.
    mCurrent->SendMessage(kEM_SetLimitText, static_cast<uintptr_t>(inPane->GetTextLimit()));
    BeginEdit();
}

void GUI_TextEditHost::PlaceControls()
{
    const Plt_Rect& rect = GetWindowRect();
    for (auto& control : mControls)
    {
        if (!control->Exists())
            continue;
        // Only the current control gets a size; the others shrink to nothing. Prepare therefore
        // sets mCurrent before calling this.
        const bool current = control.get() == mCurrent;
        control->SetWindowPos(kPlt_NoHWND, rect.left + cControlLeft, rect.top + cControlTop,
                              current ? GetWidth() - 9 : 0, current ? GetHeight() - 13 : 0,
                              kSWP_NoZOrder | kSWP_NoActivate);
    }
}

void GUI_TextEditHost::BeginEdit()
{
    if (mPane == nullptr || mCurrent == nullptr)
        return;
    mPane->SetEditing();
    mCurrent->SetText(mPane->GetText().c_str());
    BringToFront();
    SetVisible(true, true);
    mCurrent->ShowWindow(kSW_Show);
    if (mPane->GetSelectAllOnBegin())
        mCurrent->SendMessage(kEM_SetSel, 0, -1);
    else
    {
        // The limit serves as a position at or past the end of the text, which the control cuts
        // back to the end: with limit 30 and text "abc" the caret lands after the c.
        const auto limit = static_cast<intptr_t>(mCurrent->SendMessage(kEM_GetLimitText));
        mCurrent->SendMessage(kEM_SetSel, static_cast<uintptr_t>(limit), limit);
    }
    mCurrent->SendMessage(kEM_ScrollCaret);
    mCurrent->SetFocus();
    mShowing = true;
    // Armed anew for each edit, because a Discard in the previous one leaves it false.
    mCommitOnEnd = true;
}

void GUI_TextEditHost::EndEdit()
{
    if (mCurrent == nullptr)
        return;
    if (mCommitOnEnd)
        Commit();
    GUI_EditControl* control = mCurrent;
    GUI_TextEditPane* pane = mPane;
    // Cleared before the control is hidden, since hiding a focused window can report another focus
    // loss and call this method again; the nested call then stops at the null check. Commit needs
    // mCurrent and so runs earlier. mPane stays set after the edit.
    mCurrent = nullptr;
    mShowing = false;
    control->ShowWindow(kSW_Hide);
    SetVisible(false, true);
    if (pane != nullptr)
        pane->EndEdit();
}

void GUI_TextEditHost::ForgetPane()
{
    // Both are cleared before the focus moves, so the EndEdit it sets off neither commits to the
    // pane nor calls it. The last call covers a control without the focus and does nothing if the
    // edit has already ended.
    mCommitOnEnd = false;
    mPane = nullptr;
    if (mCurrent != nullptr && Plt_Window::GetFocus() == mCurrent)
        FocusPage();
    EndEdit();
}

void GUI_TextEditHost::Commit()
{
    // Copies the text without ending the edit and without looking at mCommitOnEnd.
    if (mPane != nullptr && mCurrent != nullptr)
        mPane->SetTextFromEdit(Cmn_String(mCurrent->GetText().c_str()));
}

void GUI_TextEditHost::RefreshText()
{
    if (mPane == nullptr || mCurrent == nullptr)
        return;
    // Replaces whatever has been typed so far with the pane's text.
    mCurrent->SetText(mPane->GetText().c_str());
    mCurrent->SendMessage(kEM_SetSel, 0, -1);
    mCurrent->SendMessage(kEM_ScrollCaret);
    mCurrent->SetFocus();
}

void GUI_TextEditHost::FocusPage()
{
    if (mOwner != nullptr)
        mOwner->Plt_Window::SetFocus();
}

void GUI_TextEditHost::EditNextField()
{
    if (mPane != nullptr)
        mPane->EditNextField();
}

void GUI_TextEditHost::EditPreviousField()
{
    if (mPane != nullptr)
        mPane->EditPreviousField();
}

void GUI_TextEditHost::OnTextChanged()
{
    if (mPane != nullptr)
        mPane->OnTextChanged();
}

bool GUI_TextEditHost::FilterChar(uint32_t& inOutChar)
{
    return mPane != nullptr && mPane->FilterChar(inOutChar);
}

void GUI_TextEditHost::MoveBy(int32_t inDX, int32_t inDY)
{
    // A page that moves its panes must not drag an open edit away.
    if (mShowing)
        return;
    GUI_EditorPane::MoveBy(inDX, inDY);
    // The controls are windows of their own and do not follow the pane by themselves.
    PlaceControls();
}

void GUI_TextEditHost::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect({0, 0, GetWidth() - 1, GetHeight() - 1}, GUI_EditControl::cBackgroundColour);
    DrawSunkenFrame();
    // Clears the inside of the frame. In a host 217 by 31 this spans 4 to 212 across, exactly the
    // control's width, and 4 to 26 down, leaving 2 pixels above and below the control.
    dc->FillSolidRect({4, 4, GetWidth() - 5, GetHeight() - 5}, GUI_EditControl::cBackgroundColour);
}
