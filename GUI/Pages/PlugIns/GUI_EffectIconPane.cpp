/*
 * Draws the plug-in of one rack slot and answers the pointer and the right-click menu over it. A
 * slot number leads to a copy of the plug-in type's record, the type's ID leads to an image in a
 * map shared by all panes, and the slot's active state decides how that image is drawn. Drawing
 * also records the state it showed, which the help text reads later. Menu choices come back as
 * short texts and turn into store commands to the console or into a forced renewal of the
 * thumbnail.
 */
#include "GUI/Pages/PlugIns/GUI_EffectIconPane.h"

#include "GUI/Pages/Filing/GUI_FileDeletion.h"
#include "GUI/Pages/Filing/GUI_PlugInTypeChooser.h"
#include "GUI/Strips/GUI_RackSlots.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <filesystem>
#include <map>
#include <memory>

namespace
{
constexpr Plt_Colour cDimGround = 0x424242;
constexpr uint8_t cDimOpacity = 100;
constexpr Plt_Colour cIconLabelColour = 0xEEEEEE;
constexpr int32_t cMinimumNameLength = 5;
constexpr uint32_t cUnknownDelay = 0x80000000u;
constexpr int32_t cStoreCopy = 5;
constexpr int32_t cStorePaste = 6;
constexpr int32_t cPlugInScope = 1;

// What a slot's plug-in is, read under the effect-types lock.
struct SlotType
{
    bool present = false;
    FX_EffectTypeID id;
    Cmn_String name;
    int32_t inputs = 0;
    int32_t outputs = 0;
    uint32_t delay = 0;
};

// Returns copies of the fields, so callers never hold a pointer into the type table once the lock
// is gone. A missing console, a slot outside the rack or an empty slot gives a result with present
// false.
SlotType ReadSlotType(int32_t inRackSlot)
{
    SlotType type;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRackSlot < 1 || inRackSlot > cMaxNumberRackEffects)
        return type;
    // Taken before the type number is read and held until the return, so that the number, the
    // count and the record are read together.
    DM_EffectTypesLock lock;
    const int32_t number = console->GetImageValue(console->mRackSlots[inRackSlot - 1].mEffectType);
    // Type numbers count from 1 and records from 0: number 3 reads record 2. Number 0 or one
    // beyond the count means there is no plug-in to show.
    const DM_SharedEffectType* record = number >= 1 && number <= console->GetNumberEffectTypes()
                                            ? console->GetNthEffectTypeRecord(number - 1)
                                            : nullptr;
    if (record == nullptr)
        return type;
    type.present = true;
    type.id = record->mTypeID;
    type.name = GUI_PlugInTypeName(*record);
    type.inputs = record->mNumberInputs;
    type.outputs = record->mNumberOutputs;
    type.delay = record->mDelay;
    return type;
}

// The slot's active state as a plain number, or -1 when it cannot be read. StateText has no words
// for -1, so no help is shown then.
int32_t SlotState(int32_t inRackSlot)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRackSlot < 1 || inRackSlot > cMaxNumberRackEffects)
        return -1;
    return static_cast<int32_t>(
        console->GetImageValue(console->mRackSlots[inRackSlot - 1].mActiveState));
}

int32_t RackState()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? static_cast<int32_t>(console->GetImageValue(console->mRackState))
                              : -1;
}

// One image per plug-in type for all panes: a loaded thumbnail (owned) or the default picture.
struct Thumbnail
{
    // Null until the type is first asked for. It points either at the image in owned or at the
    // default picture, which is not owned here, so it must never be deleted through this pointer.
    GUI_Bitmap* image = nullptr;
    std::unique_ptr<GUI_Bitmap> owned;
};

std::map<FX_EffectTypeID, Thumbnail>& Thumbnails()
{
    // References to map entries stay valid while other types are added, which GetImage relies on.
    // Clearing the map ends them.
    static std::map<FX_EffectTypeID, Thumbnail> sThumbnails;
    return sThumbnails;
}

GUI_Bitmap* DefaultImage()
{
    return gBitmapMap.GetBitmap(GUI_EffectIconPane::cDefaultImage);
}

const GUI_Font& LabelFont()
{
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-11, "Arial", false, 700);
    return sFont;
}

// The label's help text follows the state last drawn.
class IconHelpText : public GUI_HelpText
{
public:
    explicit IconHelpText(const GUI_EffectIconPane& inPane) : mPane(inPane) {}
    Cmn_String GetText() const override
    {
        // The slot state is the one last drawn, while the rack state is read at the moment of
        // asking.
        return GUI_EffectIconPane::StateText(mPane.GetShownState(), RackState());
    }
    bool HasText() const override { return !GetText().IsEmpty(); }

private:
    // Held by reference, so the help text must not be used after its pane is gone.
    const GUI_EffectIconPane& mPane;
};

void SendStoreCommand(int32_t inKind, int32_t inRackSlot)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The first argument is the scope and the second the slot, counted from 1. The console is
    // asked to carry the command out; nothing is changed here.
    DM_StoreCommand command;
    command.mCommand = inKind;
    command.mArguments[0] = cPlugInScope;
    command.mArguments[1] = inRackSlot;
    console->mStoreCommand.RequestValue(command);
}
} // namespace

GUI_EffectIconPane::GUI_EffectIconPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition)
    : GUI_Pane(inOwner, inParent, inPosition, cSize)
{
    SetHelpTextObject(new IconHelpText(*this));
}

void GUI_EffectIconPane::SetRackSlot(int32_t inRackSlot)
{
    // Slot 0 is accepted and makes the pane draw nothing. A rejected number leaves the earlier
    // slot in place. The pane is not redrawn here, so that is left to the caller.
    if (inRackSlot < 0 || inRackSlot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify(
            "inRackSlot >= cUnassignedRackSlot && inRackSlot <= cMaxNumberRackEffects", __FILE__,
            __LINE__);
        return;
    }
    mRackSlot = inRackSlot;
}

namespace
{
// The folder the thumbnails are looked for in, once found (or given).
Cmn_String& IconFolder()
{
    static Cmn_String sFolder;
    return sFolder;
}
} // namespace

void GUI_EffectIconPane::UseIconFolder(const Cmn_String& inFolder)
{
    // A folder given before the first path is built makes the lookup unnecessary. Thumbnails
    // already loaded stay in use until ForgetThumbnails is called.
    IconFolder() = inFolder;
}

Cmn_String GUI_EffectIconPane::ThumbnailPath(const FX_EffectTypeID& inType)
{
    static bool sLookedUp = false;
    if (IconFolder().IsEmpty() && !sLookedUp)
    {
        // Set before the search, so a folder that cannot be found is searched for and reported
        // once, not at each draw.
        sLookedUp = true;
        Cmn_String folder;
        if (gLSFolderFinder.FindFolder(folder, eLS_Folder_PI_Icons, false))
            IconFolder() = folder;
        else
            Cmn_Assert::FailedVerify(
                "gLSFolderFinder.FindFolder(sPluginIconFolder, eLS_Folder_PI_Icons)", __FILE__,
                __LINE__);
    }
    Cmn_String path;
    // Each ID takes eight hex digits: 1, 2 and 0x1A give "00000001000000020000001A.bmp". Nothing
    // is put between folder and name, so the folder must end in its own separator.
    path.Printf("%s%08X%08X%08X.bmp", IconFolder().c_str(), inType.mManufacturerID,
                inType.mProductID, inType.mTypeID);
    return path;
}

// Looks in the shared cache first, then on disk, and leaves its answer in the cache for the other
// panes. The pointer returned stays owned by the cache or the bitmap map. A forced call or
// ForgetThumbnails can free it, so use it at once and don't keep it.
GUI_Bitmap* GUI_EffectIconPane::GetImage(bool inPreferFile, bool inForce)
{
    const SlotType type = ReadSlotType(mRackSlot);
    if (!type.present)
        return nullptr;
    GUI_Bitmap* fallback = DefaultImage();
    Thumbnail& cached = Thumbnails()[type.id];
    // A loaded thumbnail satisfies every unforced call. A cached default picture does not satisfy
    // inPreferFile, so a running plug-in's pane looks for the file at each draw until one turns
    // up.
    if (cached.image != nullptr && !inForce && (!inPreferFile || cached.image != fallback))
        return cached.image;
    const Cmn_String path = ThumbnailPath(type.id);
    std::error_code error;
    // The error argument keeps a file system failure from throwing; it counts as no file. An entry
    // that already has an image keeps it, and a new one gets the default picture.
    if (!std::filesystem::exists(path.c_str(), error))
    {
        if (cached.image == nullptr)
            cached.image = fallback;
        return cached.image;
    }
    if (inForce)
    {
        DeleteFileWithTrace(path);
        // The image pointer must be changed together with the release, or it would point at a
        // freed bitmap.
        cached.owned.reset();
        cached.image = fallback;
        return cached.image;
    }
    std::unique_ptr<GUI_Bitmap> loaded(GUI_Bitmap::LoadFromFile(path));
    if (loaded == nullptr)
    {
        Cmn_Trace("Failed to load: %s\n", path.c_str());
        // Left on disk, the unreadable file would be tried and fail again at each draw of an
        // active slot.
        DeleteFileWithTrace(path);
        cached.owned.reset();
        cached.image = fallback;
        return cached.image;
    }
    // The pointer is taken from owned after the move, because loaded is null by then.
    cached.owned = std::move(loaded);
    cached.image = cached.owned.get();
    return cached.image;
}

void GUI_EffectIconPane::ForgetThumbnails()
{
    // Frees the loaded bitmaps of all types, so images handed out earlier become invalid. Panes
    // are not redrawn here.
    Thumbnails().clear();
}

Cmn_String GUI_EffectIconPane::StateText(int32_t inState, int32_t inRackState)
{
    switch (inState)
    {
    // The rack's state changes the words for state 0 alone; every other state reads the same
    // whatever the rack does.
    case 0:
        return inRackState == 0 ? "Double-click to view this plug-in." : "This plug-in is active.";
    case 1:
    case 2:
        return "This plug-in is turned off.";
    case 3:
        return "This plug-in is inactive because the plug-in is either not installed or not "
               "enabled.";
    case 4:
        return "This plug-in is inactive because there wasn't enough DSP available.";
    case 5:
        return "This plug-in is inactive because there weren't enough TDM slots available.";
    case 6:
        return "This plug-in is inactive because an unexpected error occurred during "
               "instantiation.";
    case 7:
        return "This plug-in is inactive, because the rack is not active.";
    case 8:
        return "This plug-in is being constructed.";
    case 9:
        return "This plug-in is being destructed.";
    case 10:
    case 11:
        return "This plug-in will be instantiated as soon as possible.";
    default:
        return Cmn_String();
    }
}

Cmn_String GUI_EffectIconPane::FormatText(int32_t inInputs, int32_t inOutputs)
{
    return GUI_EffectLayoutText(inInputs, inOutputs);
}

// The context must already have the label font selected, since all widths are measured with it. A
// name of five characters or fewer is never cut and may still be too wide; DrawLabel's ellipsis
// format deals with that.
Cmn_String GUI_EffectIconPane::FitName(const Plt_DC& inDC, const Cmn_String& inName,
                                       const Cmn_String& inFormat, int32_t inWidth,
                                       bool& outTwoLines)
{
    const Cmn_String whole = inName + " " + inFormat;
    outTwoLines = inDC.GetTextExtent(whole.c_str()).cx > inWidth;
    if (!outTwoLines)
        return whole;
    Cmn_String name = inName;
    while (name.GetLength() > cMinimumNameLength && inDC.GetTextExtent(name.c_str()).cx > inWidth)
        name = name.SubString(0, name.GetLength() - 1);
    return name;
}

void GUI_EffectIconPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mRackSlot < 1 || mRackSlot > cMaxNumberRackEffects)
        return;
    const int32_t state = SlotState(mRackSlot);
    // The file is preferred over a cached default picture only in state 0, so the other states
    // don't search the disk again once an image is cached.
    GUI_Bitmap* image = GetImage(state == 0, false);
    const int32_t shown = image != nullptr ? state : -1;
    if (shown != mShownState)
    {
        // Stored before the refresh, because the help text is built from this member.
        mShownState = shown;
        RefreshHelpDisplay();
    }
    if (image == nullptr)
        return;
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    // Centres the image in the pane: one of 100 by 60 in the 130 by 82 pane spans 15 to 115 across
    // and 11 to 71 down.
    const Plt_Rect frame{(GetWidth() - width) / 2, (GetHeight() - height) / 2,
                         (GetWidth() - width) / 2 + width, (GetHeight() - height) / 2 + height};
    if (state == 0)
        image->Draw(dc, frame.left, frame.top, width, height, 0, 0);
    else
    {
        // The dark ground has to be filled first, since the image is blended over it. States 2 to
        // 6 also get the mark; state 1 and those from 7 up are just dimmed.
        dc->FillSolidRect(frame, cDimGround);
        image->DrawBlended(dc, frame.left, frame.top, width, height, 0, 0, cDimOpacity);
        if (state >= 2 && state <= 6)
            if (GUI_Bitmap* mark = gBitmapMap.GetBitmap(cInactiveMark))
                mark->Draw(dc, (GetWidth() - mark->GetWidth()) / 2,
                           (GetHeight() - mark->GetHeight()) / 2, -1, -1, 0, 0);
    }
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool configMode =
        console != nullptr && console->GetImageValue(DM_ConfigModeSwitch(*console));
    // Drawn last so that the label lies over the image and the mark.
    if (configMode || mHovered)
        DrawLabel(dc, frame);
}

void GUI_EffectIconPane::DrawLabel(Plt_DC* inDC, const Plt_Rect&)
{
    const SlotType type = ReadSlotType(mRackSlot);
    GUI_Bitmap* oneLine = gBitmapMap.GetBitmap(cOneLineBand);
    GUI_Bitmap* twoLines = gBitmapMap.GetBitmap(cTwoLineBand);
    if (!type.present || oneLine == nullptr || twoLines == nullptr)
        return;
    // The font must be selected before FitName measures the text.
    inDC->SelectFont(LabelFont().Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cIconLabelColour);
    const Cmn_String format = FormatText(type.inputs, type.outputs);
    const int32_t bandWidth = oneLine->GetWidth();
    const int32_t lineHeight = oneLine->GetHeight();
    bool two = false;
    // The 12 pixels are the margins of the text box below, 2 on the left and 10 on the right. A
    // band 120 wide leaves 108 for text, from left + 2 to left + 110.
    const Cmn_String text = FitName(*inDC, type.name, format, bandWidth - 12, two);
    GUI_Bitmap* band = two ? twoLines : oneLine;
    const int32_t left = (GetWidth() - band->GetWidth()) / 2;
    const int32_t top = (GetHeight() - band->GetHeight()) / 2;
    band->Draw(inDC, left, top, -1, -1, 0, 0);
    constexpr uint32_t cFormat =
        cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_EndEllipsis;
    Plt_Rect first{left + 2, top, left + bandWidth - 10, top + lineHeight};
    inDC->DrawText(text.c_str(), first, cFormat);
    if (!two)
        return;
    // The second line uses the same box, one single-line band height lower, and holds the format
    // that did not fit beside the name.
    Plt_Rect second = first.Offset(0, lineHeight);
    inDC->DrawText(format.c_str(), second, cFormat);
}

// Returns a new menu in every case, without items when there is no console or plug-in. The third
// argument of each item is the text OnPopupText compares, so the two must be kept in step.
GUI_PopupMenu* GUI_EffectIconPane::BuildSettingsMenu()
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const SlotType type = ReadSlotType(mRackSlot);
    if (console == nullptr || !type.present)
        return menu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    Cmn_String delay = "Process Delay: ";
    // A delay of 1 reads "1 Sample" and one of 64 "64 Samples". The line is for information and is
    // disabled.
    if (type.delay == cUnknownDelay)
        delay += " Unknown";
    else
        delay.AppendPrintf("%u Sample%s", type.delay, type.delay == 1 ? "" : "s");
    menu->InsertItem(root, delay, "0", false, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, "Copy Plug-In Settings", "1", true, 0);
    const FX_EffectTypeID clipboard = console->GetImageValue(DM_PlugInClipboardContent(*console));
    // Paste is offered when manufacturer and product agree. The third ID is not compared, so
    // settings can be pasted between different types of one product.
    menu->InsertItem(root, "Paste Plug-In Settings", "2",
                     clipboard.mManufacturerID == type.id.mManufacturerID &&
                         clipboard.mProductID == type.id.mProductID,
                     0);
    // Offered only for the active plug-in of the target slot, with the rack in state 0 and the
    // plug-in window showing.
    const bool recreate = SlotState(mRackSlot) == 0 &&
                          console->GetImageValue(console->mSelectedRackSlot) == mRackSlot &&
                          RackState() == 0 &&
                          console->GetImageValue(DM_RackPlugInWindowIsShowing(*console));
    if (recreate)
    {
        menu->InsertSeparator(root);
        menu->InsertItem(root, cRecreateThumbnail, cRecreateThumbnail, true, 0);
    }
    return menu;
}

bool GUI_EffectIconPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mRackSlot < 1 || mRackSlot > cMaxNumberRackEffects)
        return false;
    GUI_PopupMenu* menu = BuildSettingsMenu();
    return ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_EffectIconPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    // The slot is read again, because it may have been emptied while the menu was open.
    if (!ReadSlotType(mRackSlot).present)
        return;
    if (inText == "1" || inText == "2")
    {
        SendStoreCommand(inText == "1" ? cStoreCopy : cStorePaste, mRackSlot);
        return;
    }
    if (inText != cRecreateThumbnail)
        return;
    // The old file is deleted before the message goes out. In the opposite order, a thumbnail
    // written in answer could be the one deleted.
    GetImage(false, true);
    Invalidate(false, true);
    static const uint32_t sRebuildMessage = Plt_RegisterWindowMessage(cRebuildThumbnailMessage);
    LS_Startel::SendPHMessage(sRebuildMessage, 0, 0);
}

void GUI_EffectIconPane::SetHovered(bool inHovered)
{
    // Without this check, repeated enter or leave events would each cause a redraw.
    if (mHovered == inHovered)
        return;
    mHovered = inHovered;
    Invalidate(false, true);
}

void GUI_EffectIconPane::OnMouseEnter()
{
    SetHovered(true);
}

void GUI_EffectIconPane::OnMouseLeave()
{
    SetHovered(false);
}
