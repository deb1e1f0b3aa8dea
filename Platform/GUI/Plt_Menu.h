// Popup menus: a tree of items (text or owner-drawn, separators, submenus), and their tracking.
// Tracking is a modal input state of the window system on the GUI's thread: while a menu is open
// it takes all mouse and key input, the run loop goes on serving its other work, and the answer
// comes to a callback once the menu has closed.
//
// Owner-drawn items are measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM) by the owner window.
#pragma once

#include "Platform/GUI/Plt_WindowTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Plt_Window;
class Plt_WindowDC;
class Plt_WindowSystem;

// Item types and states.
constexpr uint32_t kMFT_String = 0x0000;
constexpr uint32_t kMFT_OwnerDraw = 0x0100;
constexpr uint32_t kMFT_Separator = 0x0800;
constexpr uint32_t kMFS_Enabled = 0x0000;
constexpr uint32_t kMFS_Grayed = 0x0003; // disabled and drawn grey
constexpr uint32_t kMFS_Checked = 0x0008;
// Which fields of Plt_MenuItemInfo are given or asked for.
constexpr uint32_t kMIIM_State = 0x0001;
constexpr uint32_t kMIIM_ID = 0x0002;
constexpr uint32_t kMIIM_SubMenu = 0x0004;
constexpr uint32_t kMIIM_Data = 0x0020;
constexpr uint32_t kMIIM_String = 0x0040;
constexpr uint32_t kMIIM_FType = 0x0100;
// Tracking flags.
constexpr uint32_t kTPM_LeftButton = 0x0000;  // only the left button chooses
constexpr uint32_t kTPM_RightButton = 0x0002; // both buttons choose
constexpr uint32_t kTPM_CenterAlign = 0x0004;
constexpr uint32_t kTPM_RightAlign = 0x0008;
constexpr uint32_t kTPM_VCenterAlign = 0x0010;
constexpr uint32_t kTPM_BottomAlign = 0x0020;
constexpr uint32_t kTPM_NoNotify = 0x0080;
constexpr uint32_t kTPM_ReturnCmd = 0x0100; // without it a choice also posts WM_COMMAND
// Owner-drawing.
constexpr uint32_t kODT_Menu = 1;
constexpr uint32_t kODA_DrawEntire = 0x0001;
constexpr uint32_t kODS_Selected = 0x0001;
constexpr uint32_t kODS_Grayed = 0x0002;
constexpr uint32_t kODS_Disabled = 0x0004;
constexpr uint32_t kODS_Checked = 0x0008;

class Plt_Menu;

struct Plt_MenuItemInfo
{
    uint32_t mask = 0;
    uint32_t type = kMFT_String;
    uint32_t state = kMFS_Enabled;
    uint32_t id = 0;
    Plt_Menu* subMenu = nullptr; // given to an item, it belongs to the item's menu from then on
    uintptr_t data = 0;
    std::string text;
};

// What WM_MEASUREITEM asks of the owner (lParam points to it).
struct Plt_MeasureItem
{
    uint32_t ctlType = kODT_Menu;
    uint32_t itemId = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    uintptr_t itemData = 0;
};

// What WM_DRAWITEM asks of the owner (lParam points to it): draw into dc at rcItem.
struct Plt_DrawItem
{
    uint32_t ctlType = kODT_Menu;
    uint32_t itemId = 0;
    uint32_t itemAction = kODA_DrawEntire;
    uint32_t itemState = 0;
    Plt_HWND hwndItem = kPlt_NoHWND; // the menu's window
    Plt_WindowDC* dc = nullptr;
    Plt_Rect rcItem;
    uintptr_t itemData = 0;
};

class Plt_Menu
{
public:
    Plt_Menu();
    // Deletes its submenus with it.
    ~Plt_Menu();
    Plt_Menu(const Plt_Menu&) = delete;
    Plt_Menu& operator=(const Plt_Menu&) = delete;

    // Inserts before the item at a position (a position past the end appends) or before the item
    // of an id (searched in submenus too; an unknown id appends to this menu).
    bool InsertItem(uint32_t inItem, bool inByPosition, const Plt_MenuItemInfo& inInfo);
    // Fills the fields of the mask; false when there is no such item.
    bool GetItemInfo(uint32_t inItem, bool inByPosition, Plt_MenuItemInfo& inOutInfo) const;
    // Changes the fields of the mask (a submenu cannot be exchanged); false when there is none.
    bool SetItemInfo(uint32_t inItem, bool inByPosition, const Plt_MenuItemInfo& inInfo);
    int32_t GetItemCount() const { return static_cast<int32_t>(mItems.size()); }
    Plt_Menu* GetSubMenu(int32_t inPosition) const;
    // The id of the item at a position; 0xFFFFFFFF for a submenu item or no item.
    uint32_t GetItemId(int32_t inPosition) const;

private:
    friend class Plt_MenuTracking;
    friend class Plt_MenuLevelWindow;
    struct Item
    {
        uint32_t type = kMFT_String;
        uint32_t state = kMFS_Enabled;
        uint32_t id = 0;
        uintptr_t data = 0;
        std::string text;
        std::unique_ptr<Plt_Menu> subMenu;
    };

    // The item and the menu holding it; null when there is none.
    const Item* Find(uint32_t inItem, bool inByPosition, const Plt_Menu** outMenu) const;

    std::vector<Item> mItems;
};

// Opens the menu at a screen point (aligned by the flags, kept on the screen) and returns at
// once; false when another menu is open, the menu is empty or the owner does not exist. inDone
// gets the chosen id, or 0 when the menu was dismissed, ended or its owner destroyed, on the
// GUI's thread from the message loop, after the menu has closed; the tracking no longer touches
// the menu then, so inDone may delete it.
bool Plt_TrackPopupMenu(Plt_Menu& inMenu, uint32_t inFlags, int32_t inX, int32_t inY,
                        Plt_Window& inOwner, std::function<void(uint32_t)> inDone);
// Closes the open menu, which answers 0; false when none is open.
bool Plt_EndMenu();
bool Plt_IsTrackingMenu();

// The tracking state while a menu is open (the window system hands it the input first).
class Plt_MenuTracker
{
public:
    virtual ~Plt_MenuTracker() = default;
    // True when the input was for the menu (all mouse and key input is while it is open).
    virtual bool TakeInput(const Plt_WindowMessage& inInput) = 0;
    // Dismisses the menu (answer 0).
    virtual void Cancel() = 0;
    virtual void WindowDestroyed(Plt_HWND inWindow) = 0;
};

// The class of the menus' windows.
void Plt_RegisterMenuClass(Plt_WindowSystem& inSystem);
