/*
 * Builds popup menus whose items carry an answer text, shows one at a time and sends the chosen
 * answer back to a pane. Each item has a record in mMenuItems; its index is the item's platform ID
 * and its address the item's data, from which a hidden owner window measures and draws it. ShowAt
 * takes over the menu object, starts the tracking and leaves FinishPopup to answer and destroy
 * everything, so a menu is built completely first and not touched after it is shown.
 * sOpenPopupWindow is the state shared between showing, closing and finishing.
 */
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_Window.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstdio>

namespace
{
constexpr const char* cPopupWindowClass = "GUI Popup Window";
// The fields that every inserted item fills in; the submenu field is added only for an item that
// opens one.
constexpr uint32_t cItemMask = kMIIM_State | kMIIM_ID | kMIIM_Data | kMIIM_FType; // 0x123
constexpr Plt_Colour cMenuColour = Plt_RGB(208, 208, 216);
constexpr Plt_Colour cSelectedColour = Plt_RGB(160, 192, 240);
constexpr Plt_Colour cDisabledTextColour = Plt_RGB(128, 128, 128);
// Items are drawn into one shared image and copied in one block: their size is capped to it.
constexpr int32_t cItemImageWidth = 816;
constexpr int32_t cItemImageHeight = 40;
constexpr uint32_t cMaxItemWidth = 800;
constexpr uint32_t cMaxItemHeight = 40;

// The hidden owner window of an open menu: it measures and draws the items. Never seen, never hit.
class GUI_PopupWindow : public Plt_Window
{
public:
    // Returns false without a window system or when the window can't be created; ShowAt then
    // answers the pane as if nothing had been chosen.
    bool CreateFor(CGUIPage* inPage)
    {
        Plt_WindowSystem* system = Plt_WindowSystem::Get();
        if (system == nullptr)
            return false;
        // The class is registered by the first popup window only; later ones find it by name.
        if (system->FindClass(cPopupWindowClass) == nullptr)
            system->RegisterClass(
                {cPopupWindowClass, kCS_OwnDC | kCS_NoClose, false, ePlt_Cursor_Arrow});
        const Plt_Rect screen = system->Display().FrameBuffer().Bounds();
        return Create(cPopupWindowClass, "", kWS_Popup, kWS_EX_ToolWindow | kWS_EX_Transparent,
                      screen, inPage);
    }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override
    {
        switch (inMessage)
        {
        // Creation readies the shared image and fonts before the first item is measured, then
        // still goes on to the base class. The two item messages end here with 1, meaning handled.
        case kWM_Create:
            OnCreate();
            break;
        case kWM_MeasureItem:
            OnMeasureItem(*reinterpret_cast<Plt_MeasureItem*>(inLParam));
            return 1;
        case kWM_DrawItem:
            OnDrawItem(*reinterpret_cast<const Plt_DrawItem*>(inLParam));
            return 1;
        default:
            break;
        }
        return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
    }

private:
    struct Shared
    {
        // The bitmap must stay declared before the DC, which is built on its address. The struct
        // lives on the heap and is never copied, so that address holds.
        Plt_Bitmap bitmap = Plt_DC::CreateCompatibleBitmap(cItemImageWidth, cItemImageHeight);
        Plt_DC dc{&bitmap};
        GUI_Font fonts[4]; // regular, italic, bold, bold italic
    };

    // Made by the first popup window and kept for the run.
    static Shared& Resources()
    {
        static Shared* shared = nullptr;
        if (shared == nullptr)
        {
            shared = new Shared;
            // The index is a pair of bits, 1 for italic and 2 for bold, as SelectItemFont computes
            // it: 3 gives italic with weight 700, 0 the regular font.
            for (int32_t i = 0; i < 4; ++i)
                shared->fonts[i].Create(-12, "Arial", (i & 1) != 0, (i & 2) != 0 ? 700 : 0);
        }
        return *shared;
    }
    static void OnCreate() { Resources(); }

    static const GUI_PopupMenuItem* Record(uintptr_t inData)
    {
        // The item data is the record's address that InsertPlatformItem stored. It stays valid
        // while the menu object lives, since the records are held by pointer and do not move when
        // the vector grows.
        return reinterpret_cast<const GUI_PopupMenuItem*>(inData);
    }
    static void SelectItemFont(Plt_DC& inDC, uint32_t inStyle)
    {
        const int32_t font = ((inStyle & GUI_PopupMenuItem::eStyle_Italic) != 0 ? 1 : 0) |
                             ((inStyle & GUI_PopupMenuItem::eStyle_Bold) != 0 ? 2 : 0);
        inDC.SelectFont(Resources().fonts[font].Get());
    }

    static void OnMeasureItem(Plt_MeasureItem& inOutItem)
    {
        const GUI_PopupMenuItem* item = Record(inOutItem.itemData);
        if (item == nullptr)
            return;
        Plt_DC& dc = Resources().dc;
        // The font goes in before the text is measured, because bold and italic change the extent.
        SelectItemFont(dc, item->mStyle);
        uint32_t width = 24;
        uint32_t height = 10;
        if ((item->mStyle & GUI_PopupMenuItem::eStyle_Separator) == 0)
        {
            const Plt_Size extent = dc.GetTextExtent(item->mDisplayText.c_str());
            // Adds room around the text, so an extent of 100 x 15 gives an item of 124 x 19. A
            // separator has no text to measure and keeps 24 x 10.
            width = static_cast<uint32_t>(extent.cx) + 24;
            height = static_cast<uint32_t>(extent.cy) + 4;
        }
        // Caps the size to what the shared image can hold: a text 790 wide would need 814 and gets
        // 800, and the drawing then ends it with an ellipsis.
        inOutItem.itemWidth = std::min(width, cMaxItemWidth);
        inOutItem.itemHeight = std::min(height, cMaxItemHeight);
    }

    static void OnDrawItem(const Plt_DrawItem& inItem)
    {
        const GUI_PopupMenuItem* item = Record(inItem.itemData);
        if (item == nullptr || inItem.dc == nullptr)
            return;
        Plt_DC& dc = Resources().dc;
        // The rectangle comes from the menu and may differ from the measured size, so it is cut to
        // the image again; the final copy then never reads beyond it.
        const int32_t w = std::min(inItem.rcItem.Width(), cItemImageWidth);
        const int32_t h = std::min(inItem.rcItem.Height(), cItemImageHeight);
        const bool disabled = (inItem.itemState & kODS_Disabled) != 0;
        // A disabled item under the selection keeps the plain menu colour, so it doesn't look as
        // if it could be chosen.
        const bool selected = (inItem.itemState & kODS_Selected) != 0 && !disabled;
        if ((item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
        {
            dc.FillSolidRect({0, 0, w, h}, cMenuColour);
            // The DC is shared by all items, so the pen that was selected before is put back after
            // the line.
            const Plt_Pen previous = dc.SelectPen(Plt_Pen::Solid(0, 1));
            dc.MoveTo(8, h / 2);
            dc.LineTo(w - 8, h / 2);
            dc.SelectPen(previous);
        }
        else
        {
            const Plt_Colour fill = selected ? cSelectedColour : cMenuColour;
            // The whole area is filled first, since the image still holds the item drawn before
            // this one.
            dc.FillSolidRect({0, 0, w, h}, fill);
            SelectItemFont(dc, item->mStyle);
            dc.SetBkMode(ePlt_BkMode_Opaque);
            // Text is drawn opaque, so its background has to be the same colour as the fill;
            // otherwise a box would show behind the letters.
            dc.SetBkColor(fill);
            dc.SetTextColor(disabled ? cDisabledTextColour : 0);
            // Starting at 18 leaves the left margin free for the tick, which spans 6 to 12.
            Plt_Rect text{18, 2, w - 18, 30};
            dc.DrawText(item->mDisplayText.c_str(), text,
                        cPlt_DT_SingleLine | cPlt_DT_NoPrefix | cPlt_DT_NoClip |
                            cPlt_DT_EndEllipsis);
            if ((item->mStyle & GUI_PopupMenuItem::eStyle_Checked) != 0)
            {
                const Plt_Pen previous = dc.SelectPen(Plt_Pen::Solid(0, 2));
                // The tick is placed around the middle of the item: with a height of 19 it runs
                // from (6, 9) down to (8, 13) and up to (12, 6).
                dc.MoveTo(6, h / 2);
                dc.LineTo(8, h / 2 + 4);
                dc.LineTo(12, h / 2 - 3);
                dc.SelectPen(previous);
            }
        }
        inItem.dc->BitBlt(inItem.rcItem.left, inItem.rcItem.top, w, h, dc, 0, 0);
    }
};

// The menu that is open: what its answer needs once it has closed.
struct GUI_OpenPopup
{
    std::unique_ptr<GUI_PopupMenu> menu;
    std::unique_ptr<GUI_PopupWindow> window;
    // Not owned; it travels as a bare pointer in the answer message.
    GUI_Pane* pane = nullptr;
    // Kept as a handle and looked up again when the answer is sent, which may be long after the
    // menu was shown.
    Plt_HWND page = kPlt_NoHWND;
    Cmn_String prefix;
};
// The open menu's record stands where a menu thread would: menus are tracked on the GUI thread.
using GUI_PopupThread = GUI_OpenPopup;

// The hidden owner window of the open menu; none when no menu is open.
Plt_HWND sOpenPopupWindow = kPlt_NoHWND;

// Whether the mouse message being handled now has the left button down.
bool LeftButtonOfCurrentMessage()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr)
        return false;
    const Plt_Msg& message = system->Queue().CurrentMessage();
    // Only mouse messages carry button flags in wParam, so the message range is tested first; in
    // another message the same bit would mean something else.
    return message.message >= kWM_MouseMove && message.message <= kWM_MouseWheel &&
           (message.wParam & kMK_LButton) != 0;
}

// The answer goes to the application's main window, which hands it to the pane; without one (a
// test shell), to the pane's own page window. The receiver owns the text.
void DeliverPopupAnswer(const GUI_OpenPopup& inOpen, Cmn_String* inAnswer)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    Plt_Window* target = system != nullptr ? system->GetMainWindow() : nullptr;
    if (target == nullptr)
        target = Plt_Window::FromHandle(inOpen.page);
    if (target == nullptr)
    {
        // With nobody to receive the text, ownership stays here and it has to be freed.
        delete inAnswer;
        return;
    }
    target->SendMessage(kWM_App, reinterpret_cast<uintptr_t>(inOpen.pane),
                        reinterpret_cast<intptr_t>(inAnswer));
}

// The menu has closed (inChosen 0: nothing chosen): forget it as the open one, answer the pane,
// then destroy it.
void FinishPopup(const std::shared_ptr<GUI_OpenPopup>& inOpen, uint32_t inChosen)
{
    // Clears the open mark only if it is this menu's or this menu has no window, so another menu's
    // mark survives. It comes before the answer, so a pane that reacts by opening a new menu finds
    // none open and its mark isn't wiped afterwards.
    const Plt_HWND window = inOpen->window ? inOpen->window->Handle() : kPlt_NoHWND;
    if (window == kPlt_NoHWND || sOpenPopupWindow == window)
        sOpenPopupWindow = kPlt_NoHWND;
    // The prefix is sent in every case: with numbers 3 and 7 and the answer "copy" the pane gets
    // "3:7|copy", and "3:7|" when nothing was chosen.
    auto* answer = new Cmn_String(inOpen->prefix);
    *answer += inOpen->menu->GetAnswer(inChosen);
    DeliverPopupAnswer(*inOpen, answer);
    // Destroyed only now, because the answer text was looked up in the menu's records.
    inOpen->menu.reset();
    inOpen->window.reset();
}
} // namespace

// ---- Building

GUI_PopupMenu::GUI_PopupMenu() : mMenu(std::make_unique<Plt_Menu>())
{
    mMenuItems.reserve(50);
    // Record 0 is a placeholder that no item uses. Real IDs thus start at 1, and 0 is free to mean
    // that nothing was chosen.
    AddRecord("", "", GUI_PopupMenuItem::eStyle_Separator);
}

GUI_PopupMenu::~GUI_PopupMenu() = default;

// Returns the new record's index, which becomes the item's ID. Records are only ever appended, so
// an ID keeps its meaning for the life of the menu.
uint32_t GUI_PopupMenu::AddRecord(const Cmn_String& inDisplayText, const Cmn_String& inAnswerText,
                                  uint32_t inStyle)
{
    // Grows in steps of 32 once the 50 reserved at the start are used up.
    if (mMenuItems.size() == mMenuItems.capacity())
        mMenuItems.reserve(mMenuItems.size() + 32);
    auto record = std::make_unique<GUI_PopupMenuItem>();
    record->mDisplayText = inDisplayText;
    record->mAnswerText = inAnswerText;
    record->mStyle = inStyle;
    mMenuItems.push_back(std::move(record));
    return static_cast<uint32_t>(mMenuItems.size() - 1);
}

// The record inID must exist already, as its style and address are read here. A null menu is
// refused silently, a refusal by the platform is reported.
bool GUI_PopupMenu::InsertPlatformItem(GUI_PopupMenuHandle inMenu, int32_t inPosition,
                                       uint32_t inID, bool inEnabled, Plt_Menu* inSubMenu)
{
    if (inMenu.mMenu == nullptr)
        return false;
    Plt_MenuItemInfo infos;
    infos.mask = cItemMask | (inSubMenu != nullptr ? kMIIM_SubMenu : 0);
    // Every item is owner-drawn; a separator is also marked as one (its type 0x900, where every
    // item could be 0x100): it is disabled, so no choice reaches it, and marked, the keyboard
    // passes over it instead of stopping on a line that shows no selection.
    const bool separator = (mMenuItems[inID]->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0;
    infos.type = kMFT_OwnerDraw | (separator ? kMFT_Separator : 0);
    infos.state = inEnabled ? kMFS_Enabled : kMFS_Grayed;
    infos.id = inID;
    infos.subMenu = inSubMenu;
    infos.data = reinterpret_cast<uintptr_t>(mMenuItems[inID].get());
    // A negative position passes the new item's own ID instead, which no item in the menu bears
    // yet, so it names no item to go in front of.
    const bool byPosition = inPosition >= 0;
    const uint32_t where = byPosition ? static_cast<uint32_t>(inPosition) : infos.id;
    if (inMenu.mMenu->InsertItem(where, byPosition, infos))
        return true;
    Cmn_Assert::FailedVerify(
        "::InsertMenuItem(inMenu.mMenu, inIndex >= 0 ? inIndex : infos.wID, inIndex >= 0, &infos)",
        __FILE__, __LINE__);
    return false;
}

uint32_t GUI_PopupMenu::InsertItem(GUI_PopupMenuHandle inMenu, const Cmn_String& inDisplayText,
                                   const Cmn_String& inAnswerText, bool inEnabled, uint32_t inStyle,
                                   int32_t inPosition)
{
    // The record comes first because the platform item needs its index and address. If the
    // insertion fails the record stays, so the IDs handed out later still match their indices.
    const uint32_t id = AddRecord(inDisplayText, inAnswerText, inStyle);
    InsertPlatformItem(inMenu, inPosition, id, inEnabled, nullptr);
    return id;
}

// Gives up ownership of a submenu that hangs nowhere yet. False means it isn't among the loose
// ones: it belongs to another menu or already has a parent item, and adopting it twice would give
// it two owners.
bool GUI_PopupMenu::AdoptSubMenu(Plt_Menu* inSubMenu)
{
    for (auto it = mLooseSubMenus.begin(); it != mLooseSubMenus.end(); ++it)
    {
        if (it->get() == inSubMenu)
        {
            (void)it->release(); // its parent item owns it from now on
            mLooseSubMenus.erase(it);
            return true;
        }
    }
    return false;
}

void GUI_PopupMenu::InsertSubMenu(GUI_PopupMenuHandle inMenu, const Cmn_String& inDisplayText,
                                  GUI_PopupMenuHandle inSubMenu, bool inEnabled, uint32_t inStyle,
                                  int32_t inPosition)
{
    // Only a submenu of this menu that hangs nowhere yet can be given to an item.
    if (!Cmn_VERIFY(inSubMenu.mMenu != nullptr) || !Cmn_VERIFY(AdoptSubMenu(inSubMenu.mMenu)))
        return;
    const uint32_t id = AddRecord(inDisplayText, "", inStyle);
    // A refused insertion leaves the submenu without an owner, so it returns to the loose ones and
    // is freed with this menu or can be inserted again.
    if (!InsertPlatformItem(inMenu, inPosition, id, inEnabled, inSubMenu.mMenu))
        mLooseSubMenus.emplace_back(inSubMenu.mMenu);
}

GUI_PopupMenuHandle GUI_PopupMenu::NewSubMenu()
{
    // Held by pointer, so the handle returned here stays valid while further submenus are added.
    mLooseSubMenus.push_back(std::make_unique<Plt_Menu>());
    return {mLooseSubMenus.back().get()};
}

GUI_PopupMenuHandle GUI_PopupMenu::InsertNewSubMenu(GUI_PopupMenuHandle inMenu,
                                                    const Cmn_String& inDisplayText, bool inEnabled,
                                                    uint32_t inStyle, int32_t inPosition)
{
    const GUI_PopupMenuHandle subMenu = NewSubMenu();
    InsertSubMenu(inMenu, inDisplayText, subMenu, inEnabled, inStyle, inPosition);
    // The handle is usable even when the insertion failed, since the submenu is then still held as
    // a loose one.
    return subMenu;
}

bool GUI_PopupMenu::InsertSeparator(GUI_PopupMenuHandle inMenu, int32_t inPosition)
{
    const uint32_t id = AddRecord("", "", GUI_PopupMenuItem::eStyle_Separator);
    // Inserted disabled, so it can't be chosen.
    return InsertPlatformItem(inMenu, inPosition, id, false, nullptr);
}

// ---- States

void GUI_PopupMenu::SetEnabled(GUI_PopupMenuHandle inMenu, uint32_t inItem, bool inByPosition,
                               bool inEnable)
{
    if (inMenu.mMenu == nullptr)
        return;
    Plt_MenuItemInfo infos;
    infos.mask = kMIIM_State | kMIIM_ID;
    if (!inMenu.mMenu->GetItemInfo(inItem, inByPosition, infos))
    {
        Cmn_Assert::FailedVerify(inByPosition
                                     ? "::GetMenuItemInfo(inMenu.mMenu, inIndex, true, &infos)"
                                     : "::GetMenuItemInfo(inMenu.mMenu, inID, false, &infos)",
                                 __FILE__, __LINE__);
        return;
    }
    // The ID read back must lead to a record of this menu; an item put in by other means would
    // fail here.
    if (infos.id >= mMenuItems.size())
    {
        Cmn_Assert::FailedVerify(inByPosition ? "id < mMenuItems.Size()"
                                              : "inID < mMenuItems.Size()",
                                 __FILE__, __LINE__);
        return;
    }
    // A second structure with only the state field marked, so that writing it back leaves the
    // item's ID, type and data alone.
    Plt_MenuItemInfo state;
    state.mask = kMIIM_State;
    // Only the grayed bits are replaced; other state bits of the item are carried over.
    state.state = (infos.state & ~kMFS_Grayed) | (inEnable ? kMFS_Enabled : kMFS_Grayed);
    if (!inMenu.mMenu->SetItemInfo(inItem, inByPosition, state))
    {
        Cmn_Assert::FailedVerify(inByPosition
                                     ? "::SetMenuItemInfo(inMenu.mMenu, inIndex, true, &infos)"
                                     : "::SetMenuItemInfo(inMenu.mMenu, inID, false, &infos)",
                                 __FILE__, __LINE__);
    }
}

void GUI_PopupMenu::EnableItemAt(GUI_PopupMenuHandle inMenu, int32_t inPosition, bool inEnable)
{
    SetEnabled(inMenu, static_cast<uint32_t>(inPosition), true, inEnable);
}

void GUI_PopupMenu::EnableLastItem(GUI_PopupMenuHandle inMenu, bool inEnable)
{
    if (inMenu.mMenu != nullptr)
        EnableItemAt(inMenu, inMenu.mMenu->GetItemCount() - 1, inEnable);
}

void GUI_PopupMenu::EnableItem(GUI_PopupMenuHandle inMenu, uint32_t inID, bool inEnable)
{
    if (inID >= mMenuItems.size())
    {
        Cmn_Assert::FailedVerify("inID < mMenuItems.Size()", __FILE__, __LINE__);
        return;
    }
    SetEnabled(inMenu, inID, false, inEnable);
}

// Plain items are disabled when inDisableItems is set. For an item with a submenu,
// inDisableSubMenuItems disables the item itself without going inside; otherwise the item stays as
// it is and the same rule is applied to the submenu's contents.
void GUI_PopupMenu::DisableAll(GUI_PopupMenuHandle inMenu, bool inDisableItems,
                               bool inDisableSubMenuItems)
{
    if (inMenu.mMenu == nullptr)
        return;
    for (int32_t position = 0; position < inMenu.mMenu->GetItemCount(); ++position)
    {
        Plt_Menu* subMenu = inMenu.mMenu->GetSubMenu(position);
        if (subMenu != nullptr && !inDisableSubMenuItems)
            DisableAll({subMenu}, inDisableItems, false);
        else if (subMenu != nullptr || inDisableItems)
            EnableItemAt(inMenu, position, false);
    }
}

// Changes nothing: reports when there is no item at the position or when its ID leads to no
// record.
void GUI_PopupMenu::VerifyItemAt(GUI_PopupMenuHandle inMenu, int32_t inPosition, bool, bool)
{
    Plt_MenuItemInfo infos;
    infos.mask = kMIIM_ID;
    if (inMenu.mMenu == nullptr ||
        !inMenu.mMenu->GetItemInfo(static_cast<uint32_t>(inPosition), true, infos))
        Cmn_Assert::FailedVerify("::GetMenuItemInfo(inMenu.mMenu, inIndex, true, &infos)", __FILE__,
                                 __LINE__);
    else if (infos.id >= mMenuItems.size())
        Cmn_Assert::FailedVerify("id < mMenuItems.Size()", __FILE__, __LINE__);
}

void GUI_PopupMenu::VerifyLastItem(GUI_PopupMenuHandle inMenu, bool inFirst, bool inSecond)
{
    VerifyItemAt(inMenu, inMenu.mMenu != nullptr ? inMenu.mMenu->GetItemCount() - 1 : -1, inFirst,
                 inSecond);
}

void GUI_PopupMenu::VerifyItem(GUI_PopupMenuHandle, uint32_t inID, bool, bool)
{
    if (inID >= mMenuItems.size())
        Cmn_Assert::FailedVerify("inID < mMenuItems.Size()", __FILE__, __LINE__);
}

GUI_PopupMenuHandle GUI_PopupMenu::GetSubMenu(GUI_PopupMenuHandle inMenu, int32_t inPosition) const
{
    // A null menu or a position without a submenu gives a null handle, which the inserting and
    // enabling methods here accept and ignore.
    return {inMenu.mMenu != nullptr ? inMenu.mMenu->GetSubMenu(inPosition) : nullptr};
}

Cmn_String GUI_PopupMenu::GetAnswer(uint32_t inID) const
{
    const GUI_PopupMenuItem* item = GetItem(inID);
    return item != nullptr ? item->mAnswerText : Cmn_String("");
}

const GUI_PopupMenuItem* GUI_PopupMenu::GetItem(uint32_t inID) const
{
    // 0 is refused along with IDs past the end, as record 0 is the placeholder. GetAnswer turns
    // the null into an empty text.
    return inID > 0 && inID < mMenuItems.size() ? mMenuItems[inID].get() : nullptr;
}

// ---- Showing

void GUI_PopupMenu::Show(GUI_Pane* inHandlerPane, Plt_Point inPoint, int32_t inA, int32_t inB,
                         uint32_t inTrackFlags)
{
    const Plt_Point screen =
        inHandlerPane != nullptr ? inHandlerPane->LocalToScreen(inPoint) : inPoint;
    // The menu may already be destroyed when this returns, so nothing of it may be used
    // afterwards.
    ShowAt(inHandlerPane, screen.x, screen.y, inA, inB, inTrackFlags);
}

void GUI_PopupMenu::ShowAt(GUI_Pane* inHandlerPane, int32_t inScreenX, int32_t inScreenY,
                           int32_t inA, int32_t inB, uint32_t inTrackFlags)
{
    auto open = std::make_shared<GUI_OpenPopup>();
    // From this line the record owns the menu, which therefore must have been made with new. Each
    // early return below destroys it, and the pane gets no answer.
    open->menu.reset(this); // the popup machinery's from here on
    if (inHandlerPane == nullptr)
    {
        Cmn_Assert::FailedVerify("inPopupMenuHandlerPane", __FILE__, __LINE__);
        return;
    }
    if (mMenu->GetItemCount() == 0)
        return;
    // Panes close the open menu when the pane that waits is hidden or goes away.
    GUI_Pane::SetPopupMenuCloser([] { CloseOpenMenu(); });
    CGUIPage* page = inHandlerPane->GetOwner();
    if (page != nullptr)
        page->SetForegroundWindow();
    GUI_Pane::SetPopupPane(inHandlerPane);

    // Read before the tracking starts, while the message that led to the menu is still the current
    // one.
    const bool leftButton = LeftButtonOfCurrentMessage();
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "%d:%d|", inA, inB);
    open->pane = inHandlerPane;
    open->page = page != nullptr ? page->Handle() : kPlt_NoHWND;
    open->prefix = prefix;
    open->window = std::make_unique<GUI_PopupWindow>();
    if (!open->window->CreateFor(page))
        open->window.reset();
    // Set before the tracking, so that FinishPopup finds its own window there even if the menu
    // closes at once.
    sOpenPopupWindow = open->window ? open->window->Handle() : kPlt_NoHWND;

    const uint32_t flags = inTrackFlags | kTPM_ReturnCmd | kTPM_NoNotify |
                           (leftButton ? kTPM_LeftButton : kTPM_RightButton);
    const bool tracking =
        open->window &&
        Plt_TrackPopupMenu(*mMenu, flags, inScreenX, inScreenY, *open->window,
                           [open](uint32_t inChosen) { FinishPopup(open, inChosen); });
    if (!tracking)
    {
        // Another menu is open, or no owner window could be made: the pane still gets its
        // answer, nothing chosen.
        FinishPopup(open, 0);
    }
}

bool GUI_PopupMenu::CloseOpenMenu()
{
    Plt_Window* window = Plt_Window::FromHandle(sOpenPopupWindow);
    if (sOpenPopupWindow == kPlt_NoHWND)
        return false;
    // The close is posted rather than carried out here, so the pane's answer comes later through
    // FinishPopup.
    if (window != nullptr)
        window->PostMessage(kWM_Close);
    // Cleared at once without waiting for the window: IsMenuOpen is false from here on, and a
    // second call returns false instead of posting again.
    sOpenPopupWindow = kPlt_NoHWND;
    return true;
}

bool GUI_PopupMenu::IsMenuOpen()
{
    return sOpenPopupWindow != kPlt_NoHWND;
}
