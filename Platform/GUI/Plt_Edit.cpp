#include "Platform/GUI/Plt_Edit.h"

#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_Clipboard.h"
#include "Platform/Plt_CodePage.h"
#include "Platform/Plt_Failure.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t kEditMargin = 1;
constexpr uint32_t kLargestLimit = 0x7FFFFFFE;
constexpr Plt_Colour kSelectionBack = Plt_RGB(10, 36, 106);
constexpr Plt_Colour kSelectionText = Plt_RGB(255, 255, 255);

bool IsBlank(char inChar)
{
    return inChar == ' ' || inChar == '\t' || inChar == '\r' || inChar == '\n';
}

// Line breaks as the control keeps them: "\r\n" in a multi-line text; a single-line text ends at
// its first break.
std::string NormalisedBreaks(const std::string& inText, bool inMultiline)
{
    if (!inMultiline)
    {
        return inText.substr(0, inText.find_first_of("\r\n"));
    }
    std::string text;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        if (inText[i] == '\r' || inText[i] == '\n')
        {
            text += "\r\n";
            i += inText[i] == '\r' && i + 1 < inText.size() && inText[i + 1] == '\n';
        }
        else
        {
            text += inText[i];
        }
    }
    return text;
}

bool KeyDownAtMessage(uint8_t inKey)
{
    return Plt_WindowSystem::Get()->GetKeyState(inKey) < 0;
}
} // namespace

void Plt_Edit::RegisterClass(Plt_WindowSystem& inSystem)
{
    inSystem.RegisterClass({kClassName, kCS_DblClks, false, ePlt_Cursor_Arrow});
}

bool Plt_Edit::Create(uint32_t inStyle, const Plt_Rect& inRect, Plt_Window& inParent, uint32_t inId)
{
    return Plt_Window::Create(kClassName, "", inStyle | kWS_Child, 0, inRect, &inParent, inId);
}

void Plt_Edit::SetColours(Plt_Colour inText, Plt_Colour inBackground)
{
    mTextColour = inText;
    mBackColour = inBackground;
    Invalidate();
}

bool Plt_Edit::FilterChar(char&)
{
    return true;
}

const Plt_Font& Plt_Edit::Font() const
{
    const Plt_Font* font = mFont ? mFont : Plt_Font::Default();
    Plt_ASSERT(font != nullptr);
    return *font;
}

int32_t Plt_Edit::LineHeight() const
{
    return std::max(1, Font().Metrics().height);
}

std::string Plt_Edit::Shown(uint32_t inStart, uint32_t inEnd) const
{
    if ((GetStyle() & kES_Password) && mPasswordChar != 0)
    {
        return std::string(inEnd - inStart, mPasswordChar);
    }
    return GetText().substr(inStart, inEnd - inStart);
}

std::vector<Plt_Edit::Line> Plt_Edit::Lines() const
{
    const std::string& text = GetText();
    const auto length = static_cast<uint32_t>(text.size());
    if (!IsMultiline())
    {
        return {{0, length}};
    }
    const int32_t width = std::max(1, GetClientRect().Width() - 2 * kEditMargin);
    std::vector<Line> lines;
    uint32_t position = 0;
    for (;;)
    {
        const size_t found = text.find_first_of("\r\n", position);
        const uint32_t hardEnd = found == std::string::npos ? length : static_cast<uint32_t>(found);
        uint32_t start = position;
        do
        {
            // The longest run that fits, cut after its last blank when it has one.
            uint32_t fit = start;
            int32_t used = 0;
            while (fit < hardEnd && used + Font().Advance(text[fit]) <= width)
            {
                used += Font().Advance(text[fit++]);
            }
            uint32_t cut = fit;
            if (fit < hardEnd)
            {
                cut = std::max(fit, start + 1);
                if (text[fit] == ' ')
                {
                    cut = fit + 1; // a blank at the edge hangs at the line's end
                }
                else
                {
                    for (uint32_t i = fit; i > start; --i)
                    {
                        if (text[i - 1] == ' ')
                        {
                            cut = i;
                            break;
                        }
                    }
                }
            }
            lines.push_back({start, cut});
            start = cut;
        } while (start < hardEnd);
        if (found == std::string::npos)
        {
            return lines;
        }
        position = static_cast<uint32_t>(found) + 1;
        position += text[found] == '\r' && position < length && text[position] == '\n';
        if (position == length)
        {
            lines.push_back({length, length});
            return lines;
        }
    }
}

size_t Plt_Edit::LineOf(const std::vector<Line>& inLines, uint32_t inPosition) const
{
    size_t line = 0;
    for (size_t i = 0; i < inLines.size(); ++i)
    {
        if (inLines[i].start <= inPosition)
        {
            line = i;
        }
    }
    return line;
}

int32_t Plt_Edit::LineLeft(const Line& inLine) const
{
    const int32_t width = Font().TextWidth(Shown(inLine.start, inLine.end));
    const int32_t client = GetClientRect().Width();
    const int32_t scroll = IsMultiline() ? 0 : mScrollX;
    if (width + 2 * kEditMargin > client)
    {
        return kEditMargin - scroll;
    }
    if (GetStyle() & kES_Center)
    {
        return (client - width) / 2 - scroll;
    }
    if (GetStyle() & kES_Right)
    {
        return client - kEditMargin - width - scroll;
    }
    return kEditMargin - scroll;
}

int32_t Plt_Edit::XOf(const Line& inLine, uint32_t inPosition) const
{
    return LineLeft(inLine) + Font().TextWidth(Shown(inLine.start, inPosition));
}

uint32_t Plt_Edit::PositionAt(int32_t inX, int32_t inY) const
{
    const std::vector<Line> lines = Lines();
    size_t index = 0;
    if (IsMultiline())
    {
        const int32_t row = (inY < 0 ? inY - LineHeight() + 1 : inY) / LineHeight() + mFirstLine;
        index = static_cast<size_t>(
            std::clamp<int32_t>(row, 0, static_cast<int32_t>(lines.size()) - 1));
    }
    const Line& line = lines[index];
    const std::string shown = Shown(line.start, line.end);
    int32_t x = LineLeft(line);
    uint32_t best = line.start;
    int32_t distance = std::abs(x - inX);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        x += Font().Advance(shown[i]);
        if (std::abs(x - inX) < distance)
        {
            distance = std::abs(x - inX);
            best = line.start + static_cast<uint32_t>(i) + 1;
        }
    }
    return best;
}

void Plt_Edit::Notify(uint32_t inCode)
{
    if (Plt_Window* parent = GetParent())
    {
        parent->SendMessage(kWM_Command, (inCode << 16) | (GetId() & 0xFFFF),
                            static_cast<intptr_t>(Handle()));
    }
}

void Plt_Edit::Select(uint32_t inAnchor, uint32_t inCaret)
{
    const auto length = static_cast<uint32_t>(GetText().size());
    mAnchor = std::min(inAnchor, length);
    mCaret = std::min(inCaret, length);
    Invalidate();
}

void Plt_Edit::MoveCaret(uint32_t inPosition, bool inExtend)
{
    Select(inExtend ? mAnchor : inPosition, inPosition);
    ScrollToCaret();
}

void Plt_Edit::ScrollToCaret()
{
    const std::vector<Line> lines = Lines();
    const size_t line = LineOf(lines, mCaret);
    if (IsMultiline())
    {
        const int32_t rows = std::max(1, GetClientRect().Height() / LineHeight());
        const auto index = static_cast<int32_t>(line);
        mFirstLine = std::clamp(mFirstLine, index - rows + 1, index);
    }
    else if (!(GetStyle() & kES_AutoHScroll))
    {
        mScrollX = 0;
    }
    else
    {
        const int32_t client = GetClientRect().Width();
        const int32_t x = XOf(lines[line], mCaret);
        if (x < kEditMargin)
        {
            mScrollX -= kEditMargin - x;
        }
        else if (x > client - kEditMargin - 1)
        {
            mScrollX += x - (client - kEditMargin - 1);
        }
        // No blank room is kept left of the text.
        const int32_t textWidth =
            Font().TextWidth(Shown(0, static_cast<uint32_t>(GetText().size())));
        mScrollX = std::clamp(mScrollX, 0, std::max(0, textWidth + 2 * kEditMargin + 1 - client));
    }
    Invalidate();
}

void Plt_Edit::ReplaceSelection(std::string inText, bool inByUser)
{
    const std::string& text = GetText();
    const uint32_t start = SelectionStart();
    const uint32_t end = SelectionEnd();
    inText = NormalisedBreaks(inText, IsMultiline());
    const uint64_t kept = text.size() - (end - start);
    const uint64_t room = mLimit > kept ? mLimit - kept : 0;
    if (inText.size() > room)
    {
        inText.resize(room);
        if (!inText.empty() && inText.back() == '\r')
        {
            inText.pop_back(); // never half a line break
        }
        Notify(kEN_MaxText);
        if (inByUser)
        {
            Plt_WindowSystem::Get()->MessageBeep();
        }
    }
    std::string replaced = text.substr(0, start) + inText + text.substr(end);
    if (!IsMultiline() && !(GetStyle() & kES_AutoHScroll) &&
        Font().TextWidth(replaced) + 2 * kEditMargin > GetClientRect().Width())
    {
        // Without scrolling a single line takes only what fits.
        Notify(kEN_MaxText);
        Plt_WindowSystem::Get()->MessageBeep();
        return;
    }
    if (inText.empty() && start == end)
    {
        return;
    }
    DefWindowProc(kWM_SetText, 0, reinterpret_cast<intptr_t>(replaced.c_str()));
    mAnchor = mCaret = start + static_cast<uint32_t>(inText.size());
    ScrollToCaret();
    Notify(kEN_Change);
}

void Plt_Edit::EraseStep(bool inForward)
{
    const std::string& text = GetText();
    if (mAnchor == mCaret)
    {
        const bool lineBreakAhead =
            mCaret + 1 < text.size() && text[mCaret] == '\r' && text[mCaret + 1] == '\n';
        const bool lineBreakBehind =
            mCaret >= 2 && text[mCaret - 2] == '\r' && text[mCaret - 1] == '\n';
        if (inForward && mCaret < text.size())
        {
            mAnchor = mCaret + (lineBreakAhead ? 2 : 1);
        }
        else if (!inForward && mCaret > 0)
        {
            mAnchor = mCaret - (lineBreakBehind ? 2 : 1);
        }
    }
    ReplaceSelection({}, true);
}

uint32_t Plt_Edit::WordStep(uint32_t inFrom, bool inForward) const
{
    const std::string& text = GetText();
    uint32_t i = inFrom;
    if (inForward)
    {
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    }
    else
    {
        while (i > 0 && IsBlank(text[i - 1]))
            --i;
        while (i > 0 && !IsBlank(text[i - 1]))
            --i;
    }
    return i;
}

bool Plt_Edit::Copy()
{
    if ((GetStyle() & kES_Password) || mAnchor == mCaret)
    {
        return false; // a password never leaves its field
    }
    const std::string selected =
        GetText().substr(SelectionStart(), SelectionEnd() - SelectionStart());
    Plt_ClipboardBackend& clipboard = Plt_GetClipboard();
    if (!clipboard.Open())
    {
        return false;
    }
    clipboard.Empty();
    return clipboard.SetText(Plt_CodePage::ToUTF8(selected.data(), selected.size()));
}

void Plt_Edit::Paste()
{
    std::string text;
    Plt_ClipboardBackend& clipboard = Plt_GetClipboard();
    if (clipboard.Open() && clipboard.GetText(text))
    {
        ReplaceSelection(Plt_CodePage::FromUTF8(text.data(), text.size()), true);
    }
}

void Plt_Edit::TypeChar(char inChar)
{
    const auto length = static_cast<uint32_t>(GetText().size());
    switch (inChar)
    {
    case 0x01: // Control+A
        Select(0, length);
        return;
    case 0x03: // Control+C
        Copy();
        return;
    case 0x16: // Control+V
        Paste();
        return;
    case 0x18: // Control+X
        if (Copy())
        {
            ReplaceSelection({}, true);
        }
        return;
    case '\b':
        EraseStep(false);
        return;
    case '\r':
        if (IsMultiline())
        {
            ReplaceSelection("\r\n", true);
        }
        else
        {
            Plt_WindowSystem::Get()->MessageBeep();
        }
        return;
    case '\t':
        if (IsMultiline())
        {
            ReplaceSelection("\t", true);
        }
        return;
    default:
        break;
    }
    if (static_cast<uint8_t>(inChar) < 0x20 || inChar == 0x7F)
    {
        return;
    }
    if ((GetStyle() & kES_Number) && !Plt_CodePage::IsDigit(inChar))
    {
        Plt_WindowSystem::Get()->MessageBeep();
        return;
    }
    if (length - (SelectionEnd() - SelectionStart()) >= mLimit)
    {
        Notify(kEN_MaxText);
        Plt_WindowSystem::Get()->MessageBeep();
        return;
    }
    ReplaceSelection(std::string(1, inChar), true);
}

bool Plt_Edit::KeyDown(uint8_t inKey)
{
    const std::string& text = GetText();
    const auto length = static_cast<uint32_t>(text.size());
    const bool shift = KeyDownAtMessage(kVK_Shift);
    const bool control = KeyDownAtMessage(kVK_Control);
    const std::vector<Line> lines = Lines();
    const size_t line = LineOf(lines, mCaret);
    switch (inKey)
    {
    case kVK_Left:
        if (!shift && mAnchor != mCaret)
            MoveCaret(SelectionStart(), false);
        else if (control)
            MoveCaret(WordStep(mCaret, false), shift);
        else if (mCaret > 0)
            MoveCaret(mCaret - (mCaret >= 2 && text[mCaret - 2] == '\r' && text[mCaret - 1] == '\n'
                                    ? 2
                                    : 1),
                      shift);
        return true;
    case kVK_Right:
        if (!shift && mAnchor != mCaret)
            MoveCaret(SelectionEnd(), false);
        else if (control)
            MoveCaret(WordStep(mCaret, true), shift);
        else if (mCaret < length)
            MoveCaret(mCaret + (text[mCaret] == '\r' && mCaret + 1 < length ? 2 : 1), shift);
        return true;
    case kVK_Home:
        MoveCaret(control || !IsMultiline() ? 0 : lines[line].start, shift);
        return true;
    case kVK_End:
        MoveCaret(control || !IsMultiline() ? length : lines[line].end, shift);
        return true;
    case kVK_Up:
    case kVK_Down:
        if (IsMultiline())
        {
            const int32_t target = static_cast<int32_t>(line) + (inKey == kVK_Up ? -1 : 1);
            if (target >= 0 && target < static_cast<int32_t>(lines.size()))
            {
                const int32_t y = (target - mFirstLine) * LineHeight();
                MoveCaret(PositionAt(XOf(lines[line], mCaret), y), shift);
            }
        }
        return true;
    case kVK_Delete:
        if (shift)
            TypeChar(0x18);
        else
            EraseStep(true);
        return true;
    case kVK_Insert:
        if (control)
            Copy();
        else if (shift)
            Paste();
        return true;
    default:
        return false;
    }
}

void Plt_Edit::Paint()
{
    Plt_PaintDC paint(*this);
    Plt_WindowDC& dc = paint.DC();
    const Plt_Rect client = GetClientRect();
    dc.FillSolidRect(client, mBackColour);
    dc.SelectFont(&Font());
    dc.SetBkMode(ePlt_BkMode_Transparent);
    const std::vector<Line> lines = Lines();
    const int32_t height = LineHeight();
    const uint32_t selectStart = mFocused ? SelectionStart() : 0;
    const uint32_t selectEnd = mFocused ? SelectionEnd() : 0;
    for (size_t i = IsMultiline() ? static_cast<size_t>(mFirstLine) : 0; i < lines.size(); ++i)
    {
        const int32_t y = (static_cast<int32_t>(i) - (IsMultiline() ? mFirstLine : 0)) * height;
        if (y >= client.bottom)
        {
            break;
        }
        const Line& line = lines[i];
        const uint32_t from = std::clamp(selectStart, line.start, line.end);
        const uint32_t to = std::clamp(selectEnd, line.start, line.end);
        const uint32_t cuts[4] = {line.start, from, to, line.end};
        for (int part = 0; part < 3; ++part)
        {
            if (cuts[part] == cuts[part + 1])
            {
                continue;
            }
            const int32_t left = XOf(line, cuts[part]);
            if (part == 1)
            {
                dc.FillSolidRect({left, y, XOf(line, cuts[part + 1]), y + height}, kSelectionBack);
            }
            dc.SetTextColor(part == 1 ? kSelectionText : mTextColour);
            dc.TextOut(left, y, Shown(cuts[part], cuts[part + 1]));
        }
    }
    if (mFocused)
    {
        const size_t line = LineOf(lines, mCaret);
        const int32_t x = XOf(lines[line], mCaret);
        const int32_t y = (static_cast<int32_t>(line) - (IsMultiline() ? mFirstLine : 0)) * height;
        dc.FillSolidRect({x, y, x + 1, y + height}, mTextColour);
    }
}

intptr_t Plt_Edit::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    const auto point = static_cast<uintptr_t>(inLParam);
    switch (inMessage)
    {
    case kWM_Paint:
        Paint();
        return 0;
    case kWM_SetFocus:
        mFocused = true;
        Invalidate();
        Notify(kEN_SetFocus);
        return 0;
    case kWM_KillFocus:
        mFocused = false;
        mSelecting = false;
        Invalidate();
        Notify(kEN_KillFocus);
        return 0;
    case kWM_Char:
    {
        char typed = static_cast<char>(inWParam);
        if (!FilterChar(typed))
        {
            Plt_WindowSystem::Get()->MessageBeep();
            return 0;
        }
        TypeChar(typed);
        return 0;
    }
    case kWM_KeyDown:
        return KeyDown(static_cast<uint8_t>(inWParam)) ? 0 : 1;
    case kWM_LButtonDown:
        SetFocus();
        MoveCaret(PositionAt(Plt_LowWord(point), Plt_HighWord(point)), (inWParam & kMK_Shift) != 0);
        mSelecting = true;
        SetCapture();
        return 0;
    case kWM_MouseMove:
        if (mSelecting)
        {
            MoveCaret(PositionAt(Plt_LowWord(point), Plt_HighWord(point)), true);
        }
        return 0;
    case kWM_LButtonUp:
        if (mSelecting)
        {
            mSelecting = false;
            ReleaseCapture();
        }
        return 0;
    case kWM_LButtonDblClk:
    {
        const std::string& text = GetText();
        uint32_t start = PositionAt(Plt_LowWord(point), Plt_HighWord(point));
        uint32_t end = start;
        while (start > 0 && !IsBlank(text[start - 1]))
            --start;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        Select(start, end);
        return 0;
    }
    case kWM_CaptureChanged:
        mSelecting = false;
        return 0;
    case kWM_SetText:
    {
        const char* text = reinterpret_cast<const char*>(inLParam);
        const std::string normalised = NormalisedBreaks(text ? text : "", IsMultiline());
        DefWindowProc(kWM_SetText, 0, reinterpret_cast<intptr_t>(normalised.c_str()));
        mAnchor = mCaret = 0;
        mScrollX = 0;
        mFirstLine = 0;
        Invalidate();
        Notify(kEN_Change);
        return 1;
    }
    case kWM_SetFont:
        mFont = reinterpret_cast<const Plt_Font*>(inWParam);
        ScrollToCaret();
        return 0;
    case kWM_GetFont:
        return reinterpret_cast<intptr_t>(mFont);
    case kEM_GetSel:
        if (inWParam)
            *reinterpret_cast<uint32_t*>(inWParam) = SelectionStart();
        if (inLParam)
            *reinterpret_cast<uint32_t*>(inLParam) = SelectionEnd();
        return static_cast<intptr_t>(SelectionStart() | (SelectionEnd() << 16));
    case kEM_SetSel:
    {
        const auto start = static_cast<int32_t>(inWParam);
        const auto end = static_cast<int32_t>(inLParam);
        const auto length = static_cast<uint32_t>(GetText().size());
        if (start < 0)
            Select(mCaret, mCaret);
        else
            Select(static_cast<uint32_t>(start), end < 0 ? length : static_cast<uint32_t>(end));
        return 0;
    }
    case kEM_ScrollCaret:
        ScrollToCaret();
        return 1;
    case kEM_ReplaceSel:
    {
        const char* text = reinterpret_cast<const char*>(inLParam);
        ReplaceSelection(text ? text : "", false);
        return 0;
    }
    case kEM_SetLimitText:
        mLimit = inWParam == 0
                     ? kLargestLimit
                     : static_cast<uint32_t>(std::min<uintptr_t>(inWParam, kLargestLimit));
        return 0;
    case kEM_GetLimitText:
        return static_cast<intptr_t>(mLimit);
    case kEM_SetPasswordChar:
        mPasswordChar = static_cast<char>(inWParam);
        Invalidate();
        return 0;
    case kWM_Copy:
        Copy();
        return 0;
    case kWM_Cut:
        if (Copy())
            ReplaceSelection({}, false);
        return 0;
    case kWM_Paste:
        Paste();
        return 0;
    case kWM_Clear:
        ReplaceSelection({}, false);
        return 0;
    default:
        return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
    }
}
