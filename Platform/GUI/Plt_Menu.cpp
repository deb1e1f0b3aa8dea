/*
 * Keeps a tree of menu items and runs popup menus over it, one window per open level.
 * Plt_TrackPopupMenu creates a tracking object, opens the root level and registers itself with the
 * window system, which then hands it input. Mouse and key messages move the selection, open or
 * close deeper levels, or choose an item. Ending closes the windows at once but defers the answer,
 * so the command message and the callback come after the input has been dealt with. One tracking
 * at a time can exist, held in a static pointer that the functions at the end consult.
 */
#include "Platform/GUI/Plt_Menu.h"

#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_Failure.h"

#include <algorithm>
#include <optional>

namespace
{
// Open creates its windows with this class name, so Plt_RegisterMenuClass has to run before the
// first menu opens.
constexpr const char* kMenuClass = "#32768";
constexpr int32_t kBorder = 2;
constexpr int32_t kArrowSpace = 12; // room for the submenu arrow
// The platform's menus give an owner-drawn item the width its owner measures and a check mark's
// width less one, which owners leave out of their measure.
constexpr int32_t kOwnerDrawCheckSpace = 12;
constexpr Plt_Colour kMenuColour = Plt_RGB(212, 208, 200);
constexpr Plt_Colour kHighlight = Plt_RGB(10, 36, 106);
constexpr uint32_t kNotAnItem = 0xFFFFFFFFu;

bool IsSeparator(uint32_t inType)
{
    // The type is a set of flags, so the bit is tested rather than the whole value compared.
    return (inType & kMFT_Separator) != 0;
}
} // namespace

Plt_Menu::Plt_Menu() = default;
Plt_Menu::~Plt_Menu() = default;

// By position, looks only at this menu's own items. By id, searches depth first and returns the
// first match; an item with a submenu is descended into and its own id is not compared. outMenu
// receives the menu that directly holds the item; a failed id search leaves it untouched, so
// callers start it at null.
const Plt_Menu::Item* Plt_Menu::Find(uint32_t inItem, bool inByPosition,
                                     const Plt_Menu** outMenu) const
{
    if (inByPosition)
    {
        *outMenu = this;
        return inItem < mItems.size() ? &mItems[inItem] : nullptr;
    }
    for (const Item& item : mItems)
    {
        if (item.subMenu)
        {
            if (const Item* found = item.subMenu->Find(inItem, false, outMenu))
            {
                return found;
            }
        }
        else if (item.id == inItem)
        {
            *outMenu = this;
            return &item;
        }
    }
    return nullptr;
}

// Fields whose mask bit is clear get defaults. An id that isn't found appends to this menu, while
// a found one may put the item into a nested menu. By position, a number past the end is cut to
// the end: with 3 items, 10 becomes 3. Inserting can move the stored items, so pointers from an
// earlier Find don't survive it.
bool Plt_Menu::InsertItem(uint32_t inItem, bool inByPosition, const Plt_MenuItemInfo& inInfo)
{
    Item item;
    item.type = (inInfo.mask & kMIIM_FType) ? inInfo.type : kMFT_String;
    item.state = (inInfo.mask & kMIIM_State) ? inInfo.state : kMFS_Enabled;
    item.id = (inInfo.mask & kMIIM_ID) ? inInfo.id : 0;
    item.data = (inInfo.mask & kMIIM_Data) ? inInfo.data : 0;
    item.text = (inInfo.mask & kMIIM_String) ? inInfo.text : std::string();
    if ((inInfo.mask & kMIIM_SubMenu) && inInfo.subMenu)
    {
        // The new item owns the submenu from here on; the caller must not delete it or insert it a
        // second time.
        item.subMenu.reset(inInfo.subMenu);
    }
    Plt_Menu* menu = this;
    size_t where = mItems.size();
    if (inByPosition)
    {
        where = std::min<size_t>(inItem, mItems.size());
    }
    else
    {
        const Plt_Menu* holder = nullptr;
        if (const Item* before = Find(inItem, false, &holder))
        {
            // The item before which to insert may sit in a submenu, so the insertion has to go to
            // its holder; the index is the pointer distance from the start of that holder's array.
            menu = const_cast<Plt_Menu*>(holder);
            where = static_cast<size_t>(before - holder->mItems.data());
        }
    }
    menu->mItems.insert(menu->mItems.begin() + static_cast<ptrdiff_t>(where), std::move(item));
    return true;
}

// The mask says which fields to fill; the others keep what the caller had in them. A submenu
// pointer handed out here still belongs to the item.
bool Plt_Menu::GetItemInfo(uint32_t inItem, bool inByPosition, Plt_MenuItemInfo& inOutInfo) const
{
    const Plt_Menu* holder = nullptr;
    const Item* item = Find(inItem, inByPosition, &holder);
    if (!item)
    {
        return false;
    }
    if (inOutInfo.mask & kMIIM_FType)
        inOutInfo.type = item->type;
    if (inOutInfo.mask & kMIIM_State)
        inOutInfo.state = item->state;
    if (inOutInfo.mask & kMIIM_ID)
        inOutInfo.id = item->id;
    if (inOutInfo.mask & kMIIM_Data)
        inOutInfo.data = item->data;
    if (inOutInfo.mask & kMIIM_String)
        inOutInfo.text = item->text;
    if (inOutInfo.mask & kMIIM_SubMenu)
        inOutInfo.subMenu = item->subMenu.get();
    return true;
}

bool Plt_Menu::SetItemInfo(uint32_t inItem, bool inByPosition, const Plt_MenuItemInfo& inInfo)
{
    const Plt_Menu* holder = nullptr;
    // Find is const so that the getters can share it; the cast is sound because this method is not
    // const and the items belong to this menu's tree.
    Item* item = const_cast<Item*>(Find(inItem, inByPosition, &holder));
    if (!item)
    {
        return false;
    }
    if (inInfo.mask & kMIIM_FType)
        item->type = inInfo.type;
    if (inInfo.mask & kMIIM_State)
        item->state = inInfo.state;
    if (inInfo.mask & kMIIM_ID)
        item->id = inInfo.id;
    if (inInfo.mask & kMIIM_Data)
        item->data = inInfo.data;
    if (inInfo.mask & kMIIM_String)
        item->text = inInfo.text;
    return true;
}

// Null stands both for a position out of range and for an item without a submenu.
Plt_Menu* Plt_Menu::GetSubMenu(int32_t inPosition) const
{
    return inPosition >= 0 && inPosition < GetItemCount() ? mItems[inPosition].subMenu.get()
                                                          : nullptr;
}

// An item that opens a submenu answers kNotAnItem, just like a position out of range, so a caller
// can't take it for a command.
uint32_t Plt_Menu::GetItemId(int32_t inPosition) const
{
    if (inPosition < 0 || inPosition >= GetItemCount() || mItems[inPosition].subMenu)
    {
        return kNotAnItem;
    }
    return mItems[inPosition].id;
}

// One open menu level: its window, the items' places and the selected item.
class Plt_MenuLevelWindow : public Plt_Window
{
public:
    Plt_MenuLevelWindow(const Plt_Menu& inMenu, Plt_HWND inOwner) : mMenu(inMenu), mOwner(inOwner)
    {
    }
    // Destroying the window here, while the object is still of this class, lets messages sent
    // during the closing reach this WindowProc rather than the base one.
    ~Plt_MenuLevelWindow() override { Destroy(); }

    // Measures the items and opens the window with its top-left corner near the point. A
    // submenu names the left edge of its parent: where it has no room right of the parent, it
    // opens with its right edge there.
    bool Open(Plt_Point inPoint, uint32_t inFlags, Plt_Window& inOwner,
              std::optional<int32_t> inParentLeft = std::nullopt);
    int32_t ItemAt(Plt_Point inScreen) const;
    void Select(int32_t inItem);
    int32_t Selected() const { return mSelected; }
    // No range check: the index must come from ItemAt or Selected and be 0 or more.
    const Plt_Rect& ItemRect(int32_t inItem) const { return mRects[inItem]; }
    const Plt_Menu& Menu() const { return mMenu; }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    void Paint();
    void DrawItem(Plt_WindowDC& inDC, int32_t inItem);

    // Held by reference, so the menu must outlive the window. Its items must also keep their
    // number and order while it is open, because mRects is built once in Open and shares their
    // indices.
    const Plt_Menu& mMenu;
    Plt_HWND mOwner;
    std::vector<Plt_Rect> mRects; // client coordinates
    // -1 means that nothing is selected.
    int32_t mSelected = -1;
};

// The tracking of one open menu and its open submenus.
class Plt_MenuTracking : public Plt_MenuTracker
{
public:
    Plt_MenuTracking(Plt_Menu& inMenu, uint32_t inFlags, Plt_Window& inOwner,
                     std::function<void(uint32_t)> inDone)
        : mRoot(inMenu), mFlags(inFlags), mOwner(inOwner.Handle()), mDone(std::move(inDone))
    {
    }

    bool Start(Plt_Point inPoint);
    bool TakeInput(const Plt_WindowMessage& inInput) override;
    void Cancel() override { End(0); }
    void WindowDestroyed(Plt_HWND inWindow) override;
    void End(uint32_t inChosen);

    // Owns the running tracking; null when no menu is open. The window system gets only a plain
    // pointer to it.
    static std::unique_ptr<Plt_MenuTracking> sOpen;

private:
    const Plt_Menu::Item& ItemOf(size_t inLevel, int32_t inItem) const
    {
        return mLevels[inLevel]->Menu().mItems[inItem];
    }
    // The deepest level whose window holds the point; -1 for none.
    int32_t LevelAt(Plt_Point inScreen) const;
    // Keeps levels 0 to inLevel and closes the deeper ones.
    void CloseBelow(size_t inLevel);
    void OpenSubMenu(size_t inLevel);
    void Hover(size_t inLevel, int32_t inItem);
    void Choose(size_t inLevel, int32_t inItem);
    void Step(int32_t inDirection);
    bool TakeMouse(const Plt_WindowMessage& inInput);
    bool TakeKey(const Plt_WindowMessage& inInput);

    Plt_Menu& mRoot;
    uint32_t mFlags;
    Plt_HWND mOwner;
    std::function<void(uint32_t)> mDone;
    // The root is at index 0, and each further level is the submenu of the item selected in the
    // level before it. Not empty from a successful Start until End, which the code relies on when
    // it takes the last level.
    std::vector<std::unique_ptr<Plt_MenuLevelWindow>> mLevels;
    bool mEnded = false;
};

std::unique_ptr<Plt_MenuTracking> Plt_MenuTracking::sOpen;

// Stacks the items downwards from the border. For example, two text items, the wider 50 pixels, in
// a font 13 high: each is 13 + 6 = 19 high, at y 2 to 21 and 21 to 40, and the width is 50 + 24 =
// 74. The window becomes 78 by 42, or 90 by 42 if one of them has a submenu.
bool Plt_MenuLevelWindow::Open(Plt_Point inPoint, uint32_t inFlags, Plt_Window& inOwner,
                               std::optional<int32_t> inParentLeft)
{
    const Plt_Font* font = Plt_Font::Default();
    int32_t width = 0;
    int32_t y = kBorder;
    bool hasSubMenu = false;
    for (const auto& item : mMenu.mItems)
    {
        Plt_MeasureItem measure{kODT_Menu, item.id, 0, 0, item.data};
        if (item.type & kMFT_OwnerDraw)
        {
            // The owner writes the size into this local structure, so the message must be sent and
            // answered before the next line reads it.
            inOwner.SendMessage(kWM_MeasureItem, 0, reinterpret_cast<intptr_t>(&measure));
            measure.itemWidth += kOwnerDrawCheckSpace;
        }
        else if (IsSeparator(item.type))
        {
            measure.itemHeight = 8;
        }
        else
        {
            const int32_t textWidth = font ? font->TextWidth(item.text) : 0;
            measure.itemWidth = static_cast<uint32_t>(textWidth + 24);
            measure.itemHeight = static_cast<uint32_t>((font ? font->Metrics().height : 13) + 6);
        }
        hasSubMenu = hasSubMenu || item.subMenu;
        width = std::max(width, static_cast<int32_t>(measure.itemWidth));
        mRects.push_back({kBorder, y, 0, y + static_cast<int32_t>(measure.itemHeight)});
        y = mRects.back().bottom;
    }
    width += hasSubMenu ? kArrowSpace : 0;
    // The right edges wait until here because the common width is known only after the last item
    // is measured.
    for (Plt_Rect& rect : mRects)
    {
        rect.right = kBorder + width;
    }
    const Plt_Size size{width + 2 * kBorder, y + kBorder};
    Plt_Point place = inPoint;
    if (inFlags & kTPM_RightAlign)
        place.x -= size.cx;
    else if (inFlags & kTPM_CenterAlign)
        place.x -= size.cx / 2;
    if (inFlags & kTPM_BottomAlign)
        place.y -= size.cy;
    else if (inFlags & kTPM_VCenterAlign)
        place.y -= size.cy / 2;
    const Plt_Rect screen = Plt_WindowSystem::Get()->Display().FrameBuffer().Bounds();
    // For example, on a screen 800 wide, a submenu 100 wide that would start at 750 ends at 850,
    // past the edge. With the parent's left edge at 650 it moves to 550. If that side has no room
    // either, the clamp below shifts it over the parent.
    if (inParentLeft && place.x + size.cx > screen.right && *inParentLeft - size.cx >= 0)
        place.x = *inParentLeft - size.cx;
    // The inner max keeps the upper bound from falling below 0 when the menu is larger than the
    // screen, since std::clamp requires ordered bounds. Such a menu starts at 0 and runs off the
    // far side.
    place.x = std::clamp(place.x, 0, std::max(0, screen.right - size.cx));
    place.y = std::clamp(place.y, 0, std::max(0, screen.bottom - size.cy));
    return Create(kMenuClass, "", kWS_Popup | kWS_Visible,
                  kWS_EX_TopMost | kWS_EX_ToolWindow | kWS_EX_NoActivate,
                  {place.x, place.y, place.x + size.cx, place.y + size.cy}, &inOwner);
}

// Returns -1 for a point on the border or outside the items.
int32_t Plt_MenuLevelWindow::ItemAt(Plt_Point inScreen) const
{
    const Plt_Point client = ScreenToClient(inScreen);
    for (size_t i = 0; i < mRects.size(); ++i)
    {
        if (mRects[i].Contains(client.x, client.y))
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void Plt_MenuLevelWindow::Select(int32_t inItem)
{
    if (inItem == mSelected)
    {
        return;
    }
    // Both the item losing the selection and the one gaining it need repainting; -1 has no
    // rectangle and is skipped.
    for (int32_t item : {mSelected, inItem})
    {
        if (item >= 0)
        {
            InvalidateRect(&mRects[item]);
        }
    }
    mSelected = inItem;
}

void Plt_MenuLevelWindow::DrawItem(Plt_WindowDC& inDC, int32_t inItem)
{
    const auto& item = mMenu.mItems[inItem];
    const Plt_Rect& rect = mRects[inItem];
    const bool disabled = (item.state & kMFS_Grayed) != 0;
    uint32_t state = disabled ? (kODS_Grayed | kODS_Disabled) : 0;
    state |= inItem == mSelected ? kODS_Selected : 0;
    state |= (item.state & kMFS_Checked) ? kODS_Checked : 0;
    // Narrower than kODS_Selected: a grayed item can be the selected one and an owner is told so,
    // but the menu's own drawing doesn't highlight it.
    const bool selected = inItem == mSelected && !disabled && !IsSeparator(item.type);
    if (item.type & kMFT_OwnerDraw)
    {
        Plt_DrawItem draw{kODT_Menu, item.id, kODA_DrawEntire, state, Handle(),
                          &inDC,     rect,    item.data};
        // Sent rather than posted, because the structure and the device context it points to live
        // only for the duration of this call.
        Plt_SendMessage(mOwner, kWM_DrawItem, 0, reinterpret_cast<intptr_t>(&draw));
    }
    else if (IsSeparator(item.type))
    {
        inDC.FillSolidRect(rect, kMenuColour);
        // For an item from y 10 to 18 the middle is 14: the dark line fills row 13 and the light
        // one row 14, which gives an etched look.
        const int32_t middle = (rect.top + rect.bottom) / 2;
        inDC.FillSolidRect({rect.left + 2, middle - 1, rect.right - 2, middle},
                           Plt_RGB(128, 128, 128));
        inDC.FillSolidRect({rect.left + 2, middle, rect.right - 2, middle + 1},
                           Plt_RGB(255, 255, 255));
    }
    else
    {
        inDC.FillSolidRect(rect, selected ? kHighlight : kMenuColour);
        inDC.SelectFont(Plt_Font::Default());
        inDC.SetBkMode(ePlt_BkMode_Transparent);
        inDC.SetTextColor(disabled   ? Plt_RGB(128, 128, 128)
                          : selected ? Plt_RGB(255, 255, 255)
                                     : 0);
        Plt_Rect text{rect.left + 18, rect.top, rect.right - kArrowSpace, rect.bottom};
        inDC.DrawText(item.text, text, cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
    }
    if (item.subMenu)
    {
        // The arrow of a submenu item, drawn by the menu for owner-drawn items too.
        const int32_t middle = (rect.top + rect.bottom) / 2;
        // On an owner-drawn item the arrow stays black even when selected, as the menu's highlight
        // colour isn't behind it.
        const Plt_Colour colour =
            selected && !(item.type & kMFT_OwnerDraw) ? Plt_RGB(255, 255, 255) : 0;
        // Four columns, each one pixel wide and two pixels shorter than the last: 7, 5, 3 and 1
        // high, forming a triangle that points right.
        for (int32_t i = 0; i < 4; ++i)
        {
            inDC.FillSolidRect(
                {rect.right - 9 + i, middle - 3 + i, rect.right - 8 + i, middle + 4 - i}, colour);
        }
    }
}

void Plt_MenuLevelWindow::Paint()
{
    Plt_PaintDC paint(*this);
    Plt_WindowDC& dc = paint.DC();
    const Plt_Rect client = GetClientRect();
    // The background and frame go first, since they would cover the items. Only items touching the
    // region to paint are drawn again, so a change of selection costs an owner just a few draw
    // messages.
    dc.FillSolidRect(client, kMenuColour);
    dc.FrameRect(client, Plt_Brush::Solid(Plt_RGB(64, 64, 64)));
    for (size_t i = 0; i < mRects.size(); ++i)
    {
        if (paint.PaintRegion().IntersectsRect(mRects[i]))
        {
            DrawItem(dc, static_cast<int32_t>(i));
        }
    }
}

intptr_t Plt_MenuLevelWindow::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    if (inMessage == kWM_Paint)
    {
        Paint();
        return 0;
    }
    return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
}

// On failure no level is stored and the half-made window goes with its pointer; the caller then
// drops the whole tracking.
bool Plt_MenuTracking::Start(Plt_Point inPoint)
{
    Plt_Window* owner = Plt_Window::FromHandle(mOwner);
    auto level = std::make_unique<Plt_MenuLevelWindow>(mRoot, mOwner);
    if (!owner || !level->Open(inPoint, mFlags, *owner))
    {
        return false;
    }
    mLevels.push_back(std::move(level));
    return true;
}

int32_t Plt_MenuTracking::LevelAt(Plt_Point inScreen) const
{
    // Goes from the deepest level to the root, so where a submenu overlaps its parent the submenu
    // gets the pointer.
    for (size_t i = mLevels.size(); i-- > 0;)
    {
        if (mLevels[i]->GetWindowRect().Contains(inScreen.x, inScreen.y))
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void Plt_MenuTracking::CloseBelow(size_t inLevel)
{
    while (mLevels.size() > inLevel + 1)
    {
        mLevels.pop_back();
    }
}

void Plt_MenuTracking::OpenSubMenu(size_t inLevel)
{
    Plt_MenuLevelWindow& level = *mLevels[inLevel];
    const int32_t item = level.Selected();
    // The test for -1 must come first, because ItemOf indexes without a check. A grayed item's
    // submenu stays shut.
    if (item < 0 || !ItemOf(inLevel, item).subMenu || (ItemOf(inLevel, item).state & kMFS_Grayed))
    {
        return;
    }
    CloseBelow(inLevel);
    Plt_Window* owner = Plt_Window::FromHandle(mOwner);
    const Plt_Rect rect = level.ItemRect(item);
    // Adding the border reaches the parent's outer right edge, and going up by the border puts the
    // submenu's first item level with the item that opens it.
    const Plt_Point corner = level.ClientToScreen({rect.right + kBorder, rect.top - kBorder});
    auto sub = std::make_unique<Plt_MenuLevelWindow>(*ItemOf(inLevel, item).subMenu, mOwner);
    if (owner && sub->Open(corner, 0, *owner, level.GetWindowRect().left))
    {
        mLevels.push_back(std::move(sub));
    }
}

void Plt_MenuTracking::Hover(size_t inLevel, int32_t inItem)
{
    // Without this, each mouse move over the parent item would close its submenu and build it
    // anew.
    if (mLevels[inLevel]->Selected() == inItem && mLevels.size() > inLevel + 1)
    {
        return; // its submenu is open already
    }
    // Deeper levels close before the selection changes, because they belong to the item selected
    // until now.
    CloseBelow(inLevel);
    mLevels[inLevel]->Select(inItem);
    if (inItem >= 0 && ItemOf(inLevel, inItem).subMenu)
    {
        OpenSubMenu(inLevel);
    }
}

// A submenu item only opens its submenu; a separator, a grayed item or -1 leaves the menu open.
// Any other item ends the tracking with its id.
void Plt_MenuTracking::Choose(size_t inLevel, int32_t inItem)
{
    if (inItem < 0)
    {
        return;
    }
    const Plt_Menu::Item& item = ItemOf(inLevel, inItem);
    if (item.subMenu)
    {
        Hover(inLevel, inItem);
    }
    else if (!IsSeparator(item.type) && !(item.state & kMFS_Grayed))
    {
        End(item.id);
    }
}

// Moves the selection in the deepest level, wrapping at both ends and passing over separators;
// grayed items can be landed on. It only selects, so submenus don't open while the arrow keys pass
// them.
void Plt_MenuTracking::Step(int32_t inDirection)
{
    Plt_MenuLevelWindow& level = *mLevels.back();
    const int32_t count = level.Menu().GetItemCount();
    int32_t item = level.Selected();
    for (int32_t tries = 0; tries < count; ++tries)
    {
        // With nothing selected, down starts at 0 and up at the last item. Adding count keeps the
        // remainder from going negative: from item 0 of 3, up gives (0 - 1 + 3) % 3 = 2.
        item = item < 0 ? (inDirection > 0 ? 0 : count - 1) : (item + inDirection + count) % count;
        if (!IsSeparator(ItemOf(mLevels.size() - 1, item).type))
        {
            level.Select(item);
            return;
        }
    }
}

bool Plt_MenuTracking::TakeMouse(const Plt_WindowMessage& inInput)
{
    const auto where = static_cast<uint32_t>(inInput.lParam);
    // The position is read as screen coordinates, since the levels are separate windows.
    const Plt_Point screen{Plt_LowWord(where), Plt_HighWord(where)};
    const int32_t level = LevelAt(screen);
    const int32_t item = level >= 0 ? mLevels[level]->ItemAt(screen) : -1;
    switch (inInput.message)
    {
    case kWM_MouseMove:
        if (level >= 0)
        {
            Hover(static_cast<size_t>(level), item);
        }
        break;
    case kWM_LButtonDown:
    case kWM_RButtonDown:
    case kWM_MButtonDown:
    case kWM_LButtonDblClk:
    case kWM_RButtonDblClk:
    case kWM_MButtonDblClk:
        if (level < 0)
        {
            End(0); // a click outside dismisses the menu and goes no further
        }
        else
        {
            Hover(static_cast<size_t>(level), item);
        }
        break;
    case kWM_LButtonUp:
    case kWM_RButtonUp:
        // The choice falls on release, so a press, drag and release over an item works as one
        // gesture. The right button chooses only if the menu was opened with kTPM_RightButton.
        if (level >= 0 && (inInput.message == kWM_LButtonUp || (mFlags & kTPM_RightButton)))
        {
            Choose(static_cast<size_t>(level), item);
        }
        break;
    default:
        break;
    }
    return true;
}

bool Plt_MenuTracking::TakeKey(const Plt_WindowMessage& inInput)
{
    if (inInput.message != kWM_KeyDown && inInput.message != kWM_SysKeyDown)
    {
        // Key releases and other messages that aren't presses are swallowed too, so they don't
        // reach the program while the menu is open.
        return true;
    }
    const size_t deepest = mLevels.size() - 1;
    switch (inInput.wParam)
    {
    case kVK_Up:
        Step(-1);
        break;
    case kVK_Down:
        Step(1);
        break;
    case kVK_Right:
        OpenSubMenu(deepest);
        // A further level exists only if the submenu really opened; its selection is still -1, so
        // the step lands on its first item that isn't a separator.
        if (mLevels.size() > deepest + 1)
        {
            Step(1);
        }
        break;
    case kVK_Left:
        if (deepest > 0)
        {
            // Closes just the deepest level: with levels 0, 1 and 2 open, CloseBelow(1) leaves 0
            // and 1. In the root there is nothing to go back to.
            CloseBelow(deepest - 1);
        }
        break;
    case kVK_Return:
    {
        const int32_t item = mLevels[deepest]->Selected();
        Choose(deepest, item);
        // Choose may have ended the tracking and emptied mLevels, in which case Step would have no
        // last level to work on.
        if (!mEnded && mLevels.size() > deepest + 1)
        {
            Step(1);
        }
        break;
    }
    case kVK_Escape:
        if (deepest > 0)
        {
            CloseBelow(deepest - 1);
        }
        else
        {
            End(0);
        }
        break;
    default:
        break;
    }
    return true;
}

bool Plt_MenuTracking::TakeInput(const Plt_WindowMessage& inInput)
{
    // Input that still arrives after the end is consumed without touching the levels, which are
    // gone by then.
    if (mEnded)
    {
        return true;
    }
    if (inInput.message >= kWM_MouseMove && inInput.message <= kWM_MouseHWheel)
    {
        return TakeMouse(inInput);
    }
    return TakeKey(inInput);
}

void Plt_MenuTracking::WindowDestroyed(Plt_HWND inWindow)
{
    // Without its owner the menu has nobody to send to, so it ends as dismissed. Other windows,
    // the menu's own levels included, are ignored.
    if (inWindow == mOwner)
    {
        End(0);
    }
}

// Takes the chosen id, or 0 for a dismissal, so an item whose id is 0 can't be told from one.
// Repeated calls do nothing.
void Plt_MenuTracking::End(uint32_t inChosen)
{
    if (mEnded)
    {
        return;
    }
    // Set before the windows close, so that a call coming back in while they do finds the tracking
    // already over.
    mEnded = true;
    mLevels.clear();
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    system->SetMenuTracker(nullptr);
    // The answer goes out from the message loop, once this tracking is over.
    std::shared_ptr<Plt_MenuTracking> self(sOpen.release());
    // The captured pointer keeps this object alive for the callers still running in it, such as
    // TakeKey, which reads mEnded afterwards. As sOpen is already empty, the callback may open
    // another menu. A chosen command is posted before the callback runs; kTPM_ReturnCmd leaves
    // only the callback.
    system->Queue().Defer(
        [self, inChosen]
        {
            if (inChosen != 0 && !(self->mFlags & kTPM_ReturnCmd))
            {
                Plt_PostMessage(self->mOwner, kWM_Command, inChosen, 0);
            }
            if (self->mDone)
            {
                self->mDone(inChosen);
            }
        });
}

// Returns as soon as the menu is open, without waiting for a choice. After true, inDone later gets
// the chosen id or 0; after false it isn't called. The menu must stay alive until the tracking
// ends, as the open levels refer to it.
bool Plt_TrackPopupMenu(Plt_Menu& inMenu, uint32_t inFlags, int32_t inX, int32_t inY,
                        Plt_Window& inOwner, std::function<void(uint32_t)> inDone)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (!system || !Plt_VERIFY(system->OnWindowThread()) || Plt_MenuTracking::sOpen ||
        inMenu.GetItemCount() == 0 || !inOwner.Exists())
    {
        return false;
    }
    auto tracking = std::make_unique<Plt_MenuTracking>(inMenu, inFlags, inOwner, std::move(inDone));
    if (!tracking->Start({inX, inY}))
    {
        return false;
    }
    // Stored only after Start has succeeded, so a failed opening leaves no tracking behind to
    // block the next one.
    Plt_MenuTracking::sOpen = std::move(tracking);
    system->SetMenuTracker(Plt_MenuTracking::sOpen.get());
    system->SetCapture(nullptr);
    return true;
}

// Dismisses the open menu as Escape in the root level does: the callback still follows, with 0.
// Returns false if no menu was open.
bool Plt_EndMenu()
{
    if (!Plt_MenuTracking::sOpen)
    {
        return false;
    }
    Plt_MenuTracking::sOpen->End(0);
    return true;
}

bool Plt_IsTrackingMenu()
{
    return Plt_MenuTracking::sOpen != nullptr;
}

void Plt_RegisterMenuClass(Plt_WindowSystem& inSystem)
{
    inSystem.RegisterClass({kMenuClass, kCS_DropShadow, true, ePlt_Cursor_Arrow});
}
