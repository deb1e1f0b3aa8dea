/*
 * Turns cursor IDs into records that hold the window system's cursor, and shows them. Get keeps
 * one handle per ID; Set and Push both go through Show, which sets the system cursor and turns the
 * one it replaced back into a handle. Push stores that handle for Pop, so pushes and pops have to
 * be paired, the last push undone first.
 */
#include "GUI/Toolkit/Page/GUI_Cursor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <map>
#include <memory>
#include <vector>

struct GUI_CursorRecord
{
    int32_t mID;
    EPlt_Cursor mCursor;
};

namespace
{
// The system cursor of each ID.
constexpr EPlt_Cursor cSystemCursors[] = {ePlt_Cursor_Arrow, ePlt_Cursor_Wait,
                                          ePlt_Cursor_AppStarting, ePlt_Cursor_Hand};
// Has to equal the length of cSystemCursors, since Get uses it as the bound before LoadCursor
// indexes the array.
constexpr int32_t cNumberCursors = 4;

// By ID; an unknown ID holds the arrow's record. Never emptied.
std::map<int32_t, GUI_CursorHandle> sCursors;
// The records are allocated one by one, so handles already given out stay valid when the vector
// grows.
std::vector<std::unique_ptr<GUI_CursorRecord>> sCursorRecords;
// The cursors shown before each push; an entry may be null.
std::vector<GUI_CursorHandle> sPastCursors;

GUI_CursorHandle LoadCursor(int32_t inID)
{
    sCursorRecords.push_back(
        std::make_unique<GUI_CursorRecord>(GUI_CursorRecord{inID, cSystemCursors[inID]}));
    return sCursorRecords.back().get();
}
} // namespace

GUI_CursorHandle GUI_Cursor::Get(int32_t inID)
{
    const auto found = sCursors.find(inID);
    if (found != sCursors.end())
        return found->second;
    GUI_CursorHandle cursor = nullptr;
    if (inID >= 0 && inID < cNumberCursors)
        cursor = LoadCursor(inID);
    else
    {
        Cmn_Trace("Cursor %d unknown: using Arrow instead...\n", inID);
        // The recursion is one level deep, as the arrow's ID 0 is in range. An unknown ID such as
        // 7 then shares the arrow's record, and GetID answers 0 for it.
        cursor = Get(eGUI_Cursor_Arrow);
    }
    sCursors[inID] = cursor;
    return cursor;
}

GUI_CursorHandle GUI_Cursor::Show(GUI_CursorHandle inCursor)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr)
        return nullptr;
    // The replaced cursor's number is looked up as an ID, so the platform's numbering has to agree
    // with EGUI_Cursor; a number outside 0 to 3 comes back as the arrow.
    return Get(system->SetCursor(inCursor->mCursor));
}

GUI_CursorHandle GUI_Cursor::Set(int32_t inID)
{
    GUI_CursorHandle cursor = Get(inID);
    if (!Cmn_VERIFY(cursor != 0))
        return nullptr;
    return Show(cursor);
}

void GUI_Cursor::Push(int32_t inID)
{
    GUI_CursorHandle cursor = Get(inID);
    // A cursor that cannot be shown still takes its place, so that the matching pop stays paired.
    GUI_CursorHandle previous = Cmn_VERIFY(cursor != 0) ? Show(cursor) : nullptr;
    sPastCursors.push_back(previous);
}

void GUI_Cursor::Pop()
{
    if (!Cmn_VERIFY(sPastCursors.size() > 0))
        return;
    GUI_CursorHandle previous = sPastCursors.back();
    sPastCursors.pop_back();
    // A null entry comes from a push that had no earlier cursor to keep; the screen is then left
    // as it is.
    if (previous != nullptr)
        Show(previous);
}

GUI_CursorHandle GUI_Cursor::GetShown()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system != nullptr ? Get(system->Display().GetCursor()) : nullptr;
}

int32_t GUI_Cursor::GetID(GUI_CursorHandle inCursor)
{
    return inCursor != nullptr ? inCursor->mID : -1;
}

size_t GUI_Cursor::GetStackDepth()
{
    return sPastCursors.size();
}
