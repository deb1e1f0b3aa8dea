// Everything of the GUI that can take keyboard input is a key handler: every pane and every page
// window. The handlers that listen form one process-wide stack whose top has the key focus; a page
// turns each keyboard message into a walk of the stack from the top down, and the first handler
// that takes the message ends the walk. Scroll codes (wheel and scroll keys) and the page's
// type-to-find searches walk the same stack.
//
// Everything here runs on the GUI's main thread; the stack has no lock.
#pragma once

#include <cstdint>

class Cmn_String;

// What the mouse wheel and the scroll keys become: bit 0 forward (down or right), bit 1 the
// vertical axis, bit 2 one page, bit 3 to the end (Home or End).
enum EGUI_ScrollCode : int32_t
{
    eGUI_Scroll_Left = 0,
    eGUI_Scroll_Right = 1,
    eGUI_Scroll_Up = 2,
    eGUI_Scroll_Down = 3,
    eGUI_Scroll_PageLeft = 4,
    eGUI_Scroll_PageRight = 5,
    eGUI_Scroll_PageUp = 6,
    eGUI_Scroll_PageDown = 7,
    eGUI_Scroll_StartHorizontal = 8,
    eGUI_Scroll_EndHorizontal = 9,
    eGUI_Scroll_Home = 10,
    eGUI_Scroll_End = 11,
};
constexpr int32_t cGUI_ScrollForward = 1;
constexpr int32_t cGUI_ScrollVertical = 2;

// The rows a vertical scroll code moves a list's selection by, with inPage rows in view and
// inCount in all: one row, a page less the row kept in view, or past either end. False for the
// sideways codes, which step no list.
bool GUI_ListStep(int32_t inCode, int32_t inPage, int32_t inCount, int32_t& outStep);

// Where a search starts.
enum EGUI_FindMode : int32_t
{
    eGUI_FindMode_First = 0,
    eGUI_FindMode_Next = 1,
    eGUI_FindMode_Previous = 2,
};

// What a search found.
enum EGUI_FindResult : int32_t
{
    eGUI_Find_NotSearched = 0,
    eGUI_Find_Found = 1, // the handler has selected the match
    eGUI_Find_NoMatch = 2,
};

class GUI_KeyHandler
{
public:
    // Does not join the stack.
    GUI_KeyHandler() = default;
    // Leaves the stack.
    virtual ~GUI_KeyHandler();
    GUI_KeyHandler(const GUI_KeyHandler&) = delete;
    GUI_KeyHandler& operator=(const GUI_KeyHandler&) = delete;

    // Key operations answer true when they took the key. The flags are the high word of the key
    // message's lParam (0x2000: Alt was down).
    virtual bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    virtual bool OnSysKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    virtual bool OnChar(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags);
    virtual bool OnKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    virtual bool OnSysKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    virtual bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl);
    // Searches answer an EGUI_FindResult.
    virtual int32_t FindByNumber(const Cmn_String& inText, int32_t inMode);
    virtual int32_t FindByName(const Cmn_String& inText, int32_t inMode);
    virtual int32_t Find(const Cmn_String& inText, int32_t inMode);
    // Asked of the top handler before another handler takes the focus: true lets it leave.
    virtual bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus);
    virtual bool WantsKeyFocus();

    // The stack. A handler stands in it at most once.
    static void Remove(GUI_KeyHandler* inHandler);
    static GUI_KeyHandler* GetFocused();
    static void BringToTop(GUI_KeyHandler* inHandler);
    // The top is asked to give up the focus (and leaves when it agrees); the new handler is
    // pushed only when it wants the focus. Nothing happens when it already is the top.
    static void SetFocus(GUI_KeyHandler* inHandler);

    // Walks from the top down; the first handler that takes the message ends the walk.
    static bool DispatchKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    static bool DispatchKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    static bool DispatchChar(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags);
    static bool DispatchSysKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    static bool DispatchSysKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    static bool DispatchWheel(int32_t inScrollCode, bool inShift, bool inControl);
    // By number when the flag says the text is all digits, else by name; then the plain search.
    static int32_t DispatchFind(const Cmn_String& inText, bool inAllNumeric, int32_t inMode);
};
