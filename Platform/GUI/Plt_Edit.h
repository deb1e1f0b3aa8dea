// The edit control of the window system: single-line with horizontal scrolling, or multi-line with
// word wrap; left, centred or right aligned; password masking; a text limit; a selection made with
// the mouse or Shift and the cursor keys; a caret; Home and End; Back and Delete; Control+A, C, X
// and V with the clipboard. Text is in code page 1252, line breaks of a multi-line text are
// "\r\n". It tells its parent through WM_COMMAND (EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE,
// EN_MAXTEXT) and takes the edit messages (EM_...) and WM_SETTEXT, WM_SETFONT, WM_CUT, WM_COPY,
// WM_PASTE, WM_CLEAR.
//
// A subclass sees every typed character first (FilterChar) and may let it through, change it or
// refuse it; it can also take any message in WindowProc before the control does.
#pragma once

#include "Platform/GUI/Plt_Window.h"

#include <algorithm>
#include <string>
#include <vector>

class Plt_Font;
class Plt_WindowDC;
class Plt_WindowSystem;

// Edit styles.
constexpr uint32_t kES_Left = 0x0000;
constexpr uint32_t kES_Center = 0x0001;
constexpr uint32_t kES_Right = 0x0002;
constexpr uint32_t kES_Multiline = 0x0004;
constexpr uint32_t kES_Password = 0x0020;
constexpr uint32_t kES_AutoHScroll = 0x0080;
constexpr uint32_t kES_Number = 0x2000;
// Edit messages.
constexpr uint32_t kEM_GetSel = 0x00B0; // wParam, lParam: uint32_t* start and end (may be null)
constexpr uint32_t kEM_SetSel = 0x00B1; // start, end; start -1 removes the selection
constexpr uint32_t kEM_ScrollCaret = 0x00B7;
constexpr uint32_t kEM_ReplaceSel = 0x00C2;   // lParam: const char*
constexpr uint32_t kEM_SetLimitText = 0x00C5; // 0: the largest limit
constexpr uint32_t kEM_SetPasswordChar = 0x00CC;
constexpr uint32_t kEM_GetLimitText = 0x00D5;
// Notifications, in the high word of WM_COMMAND's wParam.
constexpr uint32_t kEN_SetFocus = 0x0100;
constexpr uint32_t kEN_KillFocus = 0x0200;
constexpr uint32_t kEN_Change = 0x0300;
constexpr uint32_t kEN_MaxText = 0x0501;

class Plt_Edit : public Plt_Window
{
public:
    static constexpr const char* kClassName = "Edit";
    static void RegisterClass(Plt_WindowSystem& inSystem);

    Plt_Edit() = default;
    ~Plt_Edit() override { Destroy(); }

    // A child edit control of the parent.
    bool Create(uint32_t inStyle, const Plt_Rect& inRect, Plt_Window& inParent, uint32_t inId);

    // The selection as positions into the text; the caret is at its end.
    uint32_t SelectionStart() const { return std::min(mAnchor, mCaret); }
    uint32_t SelectionEnd() const { return std::max(mAnchor, mCaret); }
    uint32_t Caret() const { return mCaret; }
    // Pixels the text is scrolled: to the left (single-line), or whole lines up (multi-line).
    int32_t HorizontalScroll() const { return mScrollX; }
    int32_t FirstVisibleLine() const { return mFirstLine; }
    void SetColours(Plt_Colour inText, Plt_Colour inBackground);

protected:
    // Every character of WM_CHAR (control characters too) comes here first; answer false to
    // refuse it (the control beeps), or change it.
    virtual bool FilterChar(char& ioChar);
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    struct Line
    {
        uint32_t start;
        uint32_t end; // the line's characters, without its break
    };

    bool IsMultiline() const { return (GetStyle() & kES_Multiline) != 0; }
    const Plt_Font& Font() const;
    std::string Shown(uint32_t inStart, uint32_t inEnd) const;
    std::vector<Line> Lines() const;
    size_t LineOf(const std::vector<Line>& inLines, uint32_t inPosition) const;
    int32_t LineLeft(const Line& inLine) const;
    int32_t XOf(const Line& inLine, uint32_t inPosition) const;
    uint32_t PositionAt(int32_t inX, int32_t inY) const;
    int32_t LineHeight() const;

    void Notify(uint32_t inCode);
    void Select(uint32_t inAnchor, uint32_t inCaret);
    void MoveCaret(uint32_t inPosition, bool inExtend);
    void ReplaceSelection(std::string inText, bool inByUser);
    void EraseStep(bool inForward);
    void ScrollToCaret();
    uint32_t WordStep(uint32_t inFrom, bool inForward) const;
    bool Copy();
    void Paste();
    void TypeChar(char inChar);
    bool KeyDown(uint8_t inKey);
    void Paint();

    const Plt_Font* mFont = nullptr;
    uint32_t mAnchor = 0;
    uint32_t mCaret = 0;
    uint32_t mLimit = 30000;
    char mPasswordChar = '*';
    int32_t mScrollX = 0;
    int32_t mFirstLine = 0;
    bool mFocused = false;
    bool mSelecting = false;
    Plt_Colour mTextColour = 0;
    Plt_Colour mBackColour = Plt_RGB(255, 255, 255);
};
