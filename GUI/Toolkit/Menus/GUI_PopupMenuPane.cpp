/*
 * Draws a one-line choice field, works out where its menu opens and applies the answer. Update
 * copies the subclass's choice, text and enabled state into members, which drawing and the answer
 * handlers then use. An enabled press builds a menu, hands it to Show with a and b, and the answer
 * comes back through OnPopupText into SetChoice. The choice pane passes these steps on to its
 * source, and the property source converts between choices counted from 1 and values counted from
 * 0.
 */
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
// Stands in for the arrow's width when there is no picture.
constexpr int32_t cNoPictureWidth = 10;
constexpr uint32_t cTextFormat =
    cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix | cPlt_DT_EndEllipsis;
constexpr uint32_t cTrackBottomAlign = 0x20;
constexpr uint32_t cTrackRightAlign = 0x8;
} // namespace

GUI_PopupMenuPane::GUI_PopupMenuPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, Plt_Colour inTextColour, int32_t inCharHeight,
                                     const char* inFaceName, int32_t inBitmapID,
                                     int32_t inPlacement)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mTextColour(inTextColour),
      mPlacement(inPlacement)
{
    mFont.Create(-inCharHeight, inFaceName, false, 0);
    mItalicFont.Create(-inCharHeight, inFaceName, true, 0);
    // With ID 0 the picture stays null; OnDraw then draws no arrow but still reserves
    // cNoPictureWidth for it.
    if (inBitmapID != 0)
        mPicture = gBitmapMap.GetBitmap(inBitmapID);
}

void GUI_PopupMenuPane::Update()
{
    const int32_t choice = GetChoice();
    const bool enabled = IsEnabled();
    // The choice must be stored before UpdateText runs, because GUI_ChoicePopupPane::UpdateText
    // looks up its text by mChoice.
    mChoice = choice;
    UpdateText();
    mEnabled = enabled;
}

void GUI_PopupMenuPane::Refresh(bool inNow)
{
    Update();
    Invalidate(inNow, true);
}

void GUI_PopupMenuPane::OnDraw()
{
    Update();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const int32_t pictureWidth = mPicture != nullptr ? mPicture->GetWidth() : cNoPictureWidth;
    if (mEnabled && mPicture != nullptr)
        mPicture->Draw(dc, GetWidth() - mPictureMargin - pictureWidth,
                       (GetHeight() - mPicture->GetHeight()) / 2, -1, -1, 0, 0);
    Plt_Rect area{mLeftMargin, 0, GetWidth() - mRightMargin, GetHeight()};
    // Only an enabled field gives up room for the arrow. At a width of 100 with the default
    // margins and no picture the text ends at 100 - 2 - 4 - 10 = 84, in a disabled field at 96.
    if (mEnabled)
        area.right = GetWidth() - mPictureMargin - mRightMargin - pictureWidth;
    dc->SelectFont(mItalic ? mItalicFont.Get() : mFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(mTextColour);
    // Shrinking works on a copy, so GetText still answers the full text. The length test ends the
    // loop when nothing is left to cut in a very narrow field; without mShrinkToFit the end
    // ellipsis of cTextFormat marks the cut.
    Cmn_String text = mText;
    if (mShrinkToFit)
        while (text.GetLength() > 0 && dc->GetTextExtent(text.c_str()).cx > area.Width())
            text.Shrink();
    dc->DrawText(text.c_str(), area, mExtraTextFormat | cTextFormat);
}

void GUI_PopupMenuPane::GetMenuPlacement(Plt_Point& outPoint, uint32_t& outTrackFlags) const
{
    int32_t placement = mPlacement;
    // The bottom edge decides: at 576 the menu still opens below, at 577 above.
    if (placement == ePlacement_AboveOrBelow)
        placement = GetWindowRect().bottom > cLowerScreenTop ? ePlacement_Above : ePlacement_Below;
    outTrackFlags = 0;
    switch (placement)
    {
    case ePlacement_Below:
        outPoint = {0, GetHeight()};
        break;
    case ePlacement_Above:
        outPoint = {0, 0};
        // Bottom alignment makes the point the menu's lower edge, so the menu grows upwards from
        // the top of the pane.
        outTrackFlags = cTrackBottomAlign;
        break;
    case ePlacement_Left:
        outPoint = {0, 0};
        outTrackFlags = cTrackRightAlign;
        break;
    case ePlacement_Right:
        outPoint = {GetWidth(), 0};
        break;
    case ePlacement_BelowMiddle:
        outPoint = {GetWidth() / 2, GetHeight()};
        break;
    case ePlacement_BelowRight:
        outPoint = {GetWidth(), GetHeight()};
        break;
    default:
        // An unknown style opens where the pointer pressed, aligned as a plain menu.
        Cmn_Assert::FailedVerify("0", __FILE__, __LINE__);
        outPoint = GetLastPressPoint();
        break;
    }
}

bool GUI_PopupMenuPane::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    Update();
    // A disabled field leaves the press to the base class; an enabled one consumes it even when
    // BuildMenu answers null.
    if (!mEnabled)
        return GUI_Pane::OnLButtonDown(inFlags, inX, inY);
    Plt_Point point;
    uint32_t trackFlags = 0;
    GetMenuPlacement(point, trackFlags);
    int32_t a = 0;
    int32_t b = 0;
    // Show takes the menu over, so the pointer must not be used or deleted after this call.
    if (GUI_PopupMenu* menu = BuildMenu(inFlags, a, b))
        menu->Show(this, point, a, b, trackFlags);
    return true;
}

void GUI_PopupMenuPane::OnCaptureCancelled(int32_t inValue)
{
    // The value is taken as a choice with a and b as 0, and one equal to the stored choice changes
    // nothing.
    if (inValue != mChoice)
        SetChoice(inValue, 0, 0);
}

void GUI_PopupMenuPane::OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB)
{
    const int32_t choice = inText.AsInt32();
    // The comparison is with the choice stored by the last Update; the subclass is not asked again
    // here.
    if (choice != mChoice)
        SetChoice(choice, inA, inB);
}

GUI_ChoicePopupPane::GUI_ChoicePopupPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         GUI_ChoiceSource* inSource, Plt_Colour inTextColour,
                                         int32_t inCharHeight, const char* inFaceName,
                                         int32_t inBitmapID, int32_t inPlacement)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, inTextColour, inCharHeight,
                        inFaceName, inBitmapID, inPlacement),
      mSource(inSource)
{
}

int32_t GUI_ChoicePopupPane::GetChoice()
{
    return mSource != nullptr ? mSource->GetChoice() : 0;
}

bool GUI_ChoicePopupPane::IsEnabled()
{
    return mSource != nullptr ? mSource->IsEnabled() : GUI_PopupMenuPane::IsEnabled();
}

void GUI_ChoicePopupPane::UpdateText()
{
    // Without a choice or a source the text is emptied and mItalic keeps its last value, which
    // shows nowhere while there is no text.
    if (mChoice < 1 || mSource == nullptr)
    {
        mText = "";
        return;
    }
    mText = mSource->GetItemText(mChoice);
    mItalic = mSource->IsItalic(mChoice);
}

void GUI_ChoicePopupPane::SetChoice(int32_t inChoice, int32_t inA, int32_t inB)
{
    if (mSource != nullptr)
        mSource->SetChoice(inChoice, inA, inB);
}

GUI_PopupMenu* GUI_ChoicePopupPane::BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB)
{
    // Brings mChoice up to date, since it is handed to CreateMenu and decides which item gets the
    // check mark.
    Update();
    if (mSource != nullptr)
        if (GUI_PopupMenu* own = mSource->CreateMenu(inFlags, mChoice, outA, outB))
            return own;
    auto* menu = new GUI_PopupMenu();
    // A menu without items is enough here: Show deletes it unseen, and a and b stay as the caller
    // set them.
    if (mSource == nullptr)
        return menu;
    // Prepare comes before the count and the texts are read, so that a source can set up its list
    // in it.
    mSource->Prepare();
    const int32_t count = mSource->GetCount();
    mSource->GetMenuNumbers(outA, outB);
    for (int32_t i = 1; i <= count; ++i)
    {
        const Cmn_String text = mSource->GetItemText(i);
        // A separator still uses up its number, so answers match the source's numbering: the texts
        // "A", "", "B" give the answers "1" and "3".
        if (text.GetLength() == 0)
        {
            menu->InsertSeparator(menu->GetRoot());
            continue;
        }
        Cmn_String answer;
        answer.Printf("%d", i);
        menu->InsertItem(menu->GetRoot(), text, answer, mSource->IsItemEnabled(i),
                         i == mChoice ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
    return menu;
}

void GUI_ChoicePopupPane::OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB)
{
    // A source with a menu of its own may answer with something other than a plain number, so the
    // source itself turns the text into a choice.
    if (mSource != nullptr)
        mSource->SetChoice(mSource->ParseAnswer(inText, inA, inB), inA, inB);
}

int32_t GUI_PropertyChoiceSource::GetChoice()
{
    // The shift by one keeps 0 free for "no choice": value 0 is choice 1, and choice 4 is
    // requested as value 3.
    return mProperty != nullptr ? mProperty->GetValue() + 1 : 0;
}

void GUI_PropertyChoiceSource::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    // Without a request writer (no data model yet) the request is dropped by the property.
    if (mProperty != nullptr)
        mProperty->RequestValue(inChoice - 1);
}

Cmn_String GUI_PropertyChoiceSource::GetItemText(int32_t inItem)
{
    return mProperty != nullptr ? mProperty->GetValueText(inItem - 1) : Cmn_String();
}

int32_t GUI_PropertyChoiceSource::GetCount()
{
    // Both ends count: a minimum of 0 and a maximum of 7 give 8 items, choices 1 to 8.
    return mProperty != nullptr ? mProperty->mMaximum - mProperty->mMinimum + 1 : 0;
}
