// Owner-drawn popup menus: context menus and choice lists whose answer comes back to the pane
// that opened them. The code that fills a menu makes it with new and hands it to Show, which
// takes it over; the answer "a:b|answer text" (a and b as the opener gave them, nothing after
// the bar when nothing was chosen) reaches the opening pane through GUI_Pane::HandlePopupAnswer,
// sent as WM_APP to the application's main window (a page window where there is none).
//
// The window system has one GUI thread, so a menu is not tracked on a thread of its own: it is a
// modal input state of that thread, whose loop keeps running while the menu is open. The order
// of the close is kept: the menu is closed and forgotten as the open one, then the answer is
// delivered (the pane may open the next menu from its answer), and only then is the menu
// destroyed. At most one menu is open at a time.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUI_Pane;
class Plt_Menu;

// One item: the text drawn, the text answered when chosen (empty for submenus and separators)
// and the style word.
struct GUI_PopupMenuItem
{
    enum : uint32_t
    {
        eStyle_Checked = 0x1,
        eStyle_Italic = 0x2,
        eStyle_Bold = 0x4,
        eStyle_Separator = 0x80000000u,
    };

    Cmn_String mDisplayText;
    Cmn_String mAnswerText;
    uint32_t mStyle = 0;
};

// The root menu or one of its submenus.
struct GUI_PopupMenuHandle
{
    Plt_Menu* mMenu = nullptr;
};

class GUI_PopupMenu
{
public:
    GUI_PopupMenu();
    // Destroys the root menu with its submenus (the builder deletes a menu it does not show).
    virtual ~GUI_PopupMenu();
    GUI_PopupMenu(const GUI_PopupMenu&) = delete;
    GUI_PopupMenu& operator=(const GUI_PopupMenu&) = delete;

    GUI_PopupMenuHandle GetRoot() const { return {mMenu.get()}; }

    // Positions: >= 0 inserts before that position, negative appends to that menu. Item IDs
    // follow insertion over the whole tree from 1 on (0 is the answer of nothing chosen).
    uint32_t InsertItem(GUI_PopupMenuHandle inMenu, const Cmn_String& inDisplayText,
                        const Cmn_String& inAnswerText, bool inEnabled, uint32_t inStyle,
                        int32_t inPosition = -1);
    void InsertSubMenu(GUI_PopupMenuHandle inMenu, const Cmn_String& inDisplayText,
                       GUI_PopupMenuHandle inSubMenu, bool inEnabled, uint32_t inStyle,
                       int32_t inPosition = -1);
    // An empty submenu, the menu's until it is inserted (and then its parent's).
    GUI_PopupMenuHandle NewSubMenu();
    GUI_PopupMenuHandle InsertNewSubMenu(GUI_PopupMenuHandle inMenu,
                                         const Cmn_String& inDisplayText, bool inEnabled,
                                         uint32_t inStyle, int32_t inPosition = -1);
    bool InsertSeparator(GUI_PopupMenuHandle inMenu, int32_t inPosition = -1);

    void EnableItemAt(GUI_PopupMenuHandle inMenu, int32_t inPosition, bool inEnable);
    void EnableLastItem(GUI_PopupMenuHandle inMenu, bool inEnable);
    // By ID, searching the submenus too.
    void EnableItem(GUI_PopupMenuHandle inMenu, uint32_t inID, bool inEnable);
    // In order: a submenu item is disabled itself with inDisableSubMenuItems, else its submenu is
    // walked with inDisableItems alone; a plain item is disabled with inDisableItems.
    void DisableAll(GUI_PopupMenuHandle inMenu, bool inDisableItems, bool inDisableSubMenuItems);
    // Check that the item exists and its ID is one of this menu's; they change nothing.
    void VerifyItemAt(GUI_PopupMenuHandle inMenu, int32_t inPosition, bool, bool);
    void VerifyLastItem(GUI_PopupMenuHandle inMenu, bool, bool);
    void VerifyItem(GUI_PopupMenuHandle inMenu, uint32_t inID, bool, bool);

    GUI_PopupMenuHandle GetSubMenu(GUI_PopupMenuHandle inMenu, int32_t inPosition) const;
    // Empty for ID 0 and IDs outside the menu.
    Cmn_String GetAnswer(uint32_t inID) const;
    const GUI_PopupMenuItem* GetItem(uint32_t inID) const;
    size_t GetItemCount() const { return mMenuItems.size(); }

    // Opens the menu at a point of the pane (track flags: the alignment at the point) and takes
    // it over; a and b come back in the answer. A menu without items is deleted unseen and never
    // answers; a null pane is reported and nothing is shown.
    void Show(GUI_Pane* inHandlerPane, Plt_Point inPoint, int32_t inA, int32_t inB,
              uint32_t inTrackFlags = 0);
    void ShowAt(GUI_Pane* inHandlerPane, int32_t inScreenX, int32_t inScreenY, int32_t inA,
                int32_t inB, uint32_t inTrackFlags = 0);
    // Closes the open menu, which then answers nothing chosen; false when none is open.
    static bool CloseOpenMenu();
    static bool IsMenuOpen();

private:
    uint32_t AddRecord(const Cmn_String& inDisplayText, const Cmn_String& inAnswerText,
                       uint32_t inStyle);
    bool InsertPlatformItem(GUI_PopupMenuHandle inMenu, int32_t inPosition, uint32_t inID,
                            bool inEnabled, Plt_Menu* inSubMenu);
    void SetEnabled(GUI_PopupMenuHandle inMenu, uint32_t inItem, bool inByPosition, bool inEnable);
    bool AdoptSubMenu(Plt_Menu* inSubMenu);

    std::unique_ptr<Plt_Menu> mMenu;
    std::vector<std::unique_ptr<GUI_PopupMenuItem>> mMenuItems;
    std::vector<std::unique_ptr<Plt_Menu>> mLooseSubMenus;
};
