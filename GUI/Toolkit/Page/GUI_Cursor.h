// The GUI's mouse cursors by number, and a stack for showing a busy cursor around long work: push
// a cursor, do the work, pop to get the one before back. The cursors are the window system's own
// (the system cursors of the display; a headless display records which one shows). All of it is
// static and used on the main thread only.
#pragma once

#include <cstdint>

enum EGUI_Cursor : int32_t
{
    eGUI_Cursor_Arrow = 0,
    eGUI_Cursor_Wait = 1,        // hourglass
    eGUI_Cursor_AppStarting = 2, // arrow with hourglass
    eGUI_Cursor_Hand = 3,
};

struct GUI_CursorRecord;
// A loaded cursor; null stands for none.
using GUI_CursorHandle = const GUI_CursorRecord*;

class GUI_Cursor
{
public:
    // The cursor of the ID, loaded on first request and kept for the run; an unknown ID is traced
    // (once: the arrow is then kept under it) and gives the arrow.
    static GUI_CursorHandle Get(int32_t inID);
    // Shows the cursor without touching the stack; answers the cursor shown before (null without
    // a window system).
    static GUI_CursorHandle Set(int32_t inID);
    // Shows the cursor and keeps the one shown before on the stack.
    static void Push(int32_t inID);
    // Shows the cursor from the top of the stack again and removes it; an empty stack is reported.
    static void Pop();
    // The cursor on screen; null without a window system.
    static GUI_CursorHandle GetShown();
    // The ID a handle stands for (-1 for null).
    static int32_t GetID(GUI_CursorHandle inCursor);
    static size_t GetStackDepth();

private:
    // Shows a loaded cursor; answers the one shown before.
    static GUI_CursorHandle Show(GUI_CursorHandle inCursor);
};

// Shows a busy cursor for its life.
class GUI_BusyCursor
{
public:
    explicit GUI_BusyCursor(int32_t inID = eGUI_Cursor_Wait) { GUI_Cursor::Push(inID); }
    ~GUI_BusyCursor() { GUI_Cursor::Pop(); }
    GUI_BusyCursor(const GUI_BusyCursor&) = delete;
    GUI_BusyCursor& operator=(const GUI_BusyCursor&) = delete;
};
