// The picture of one rack slot's plug-in: its thumbnail (written by the plug-in host into the icon
// folder), dimmed and marked while the plug-in is not running, with its name and channel format
// over it in config mode or under the pointer. Its help text tells the plug-in's state in words;
// its right-click menu shows the processing delay, copies and pastes the plug-in's settings and
// has the host draw the thumbnail anew. Thumbnails are kept per plug-in type for every pane; a
// file that cannot be read is deleted and the default picture shown. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>

class GUI_Bitmap;
class GUI_PopupMenu;

class GUI_EffectIconPane : public GUI_Pane
{
public:
    static constexpr Plt_Size cSize{130, 82};
    static constexpr int32_t cDefaultImage = 483;
    static constexpr int32_t cInactiveMark = -812;
    static constexpr int32_t cOneLineBand = -894;
    static constexpr int32_t cTwoLineBand = -1022;
    static constexpr const char* cRecreateThumbnail = "Recreate Thumbnail";
    static constexpr const char* cRebuildThumbnailMessage = "PH Rebuild Plug-In Thumbnail";

    GUI_EffectIconPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);

    // 0 (none) to 100; another number is reported and ignored.
    void SetRackSlot(int32_t inRackSlot);
    int32_t GetRackSlot() const { return mRackSlot; }

    // The image of the slot's plug-in type, or null for an empty slot: the thumbnail file
    // (preferred over a cached default picture with inPreferFile), or with inForce the file deleted
    // and the default picture.
    GUI_Bitmap* GetImage(bool inPreferFile, bool inForce);
    // The state last drawn (-1: no image).
    int32_t GetShownState() const { return mShownState; }
    // The words of a slot state, given the rack's state.
    static Cmn_String StateText(int32_t inState, int32_t inRackState);
    // The thumbnail file of a plug-in type in the icon folder: the console's plug-in icon folder,
    // looked up once (a missing one is reported and the name stands alone), or the folder given.
    static Cmn_String ThumbnailPath(const FX_EffectTypeID& inType);
    // The thumbnails are looked for in inFolder (ending in "/") from now on.
    static void UseIconFolder(const Cmn_String& inFolder);
    // The format words: "(mono)", "(stereo)" or "(i in, o out)".
    static Cmn_String FormatText(int32_t inInputs, int32_t inOutputs);
    // The name to draw over the icon in the context's font: the whole label when "name format"
    // fits inWidth (one line), else the name alone cut one character at a time, to no fewer than
    // 5, until it fits (two lines, the format on the second); outTwoLines tells which.
    static Cmn_String FitName(const Plt_DC& inDC, const Cmn_String& inName,
                              const Cmn_String& inFormat, int32_t inWidth, bool& outTwoLines);
    // The right-click menu of the slot as the console holds it now (no items for an empty slot).
    GUI_PopupMenu* BuildSettingsMenu();
    // The thumbnails of every pane are read again from their files.
    static void ForgetThumbnails();

    void OnDraw() override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

private:
    void SetHovered(bool inHovered);
    void DrawLabel(Plt_DC* inDC, const Plt_Rect& inFrame);

    int32_t mRackSlot = 0;
    int32_t mShownState = -1;
    bool mHovered = false;
};
