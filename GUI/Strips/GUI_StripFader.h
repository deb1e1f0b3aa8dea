// The faders bound to a channel strip's fader control. The level is the control's value through
// the console's fader taper; a drag sends relative strip-control requests (the other selected
// strips follow by the same difference), a reset an absolute one with the control's default, and
// the strip's fader-held flag is the touch that the data model and the other clients see. Touching
// a fader also selects its strip when the console's "Change Target By:" option of its side says
// so.
//
// GUI_StripFader shows one fixed strip (the small faders of the strips overview), or nothing at a
// blank place of the input strip layout; GUI_StripSnapshotFader also shows the level stored in the
// current snapshot; GUI_TargetStripFader follows the input, output or current target. While the
// console's "GUI Show VCA Contribution" option is on, a ghost cap shows where the strip's VCAs
// take its level. The right-click menu holds the strip's commands: reset, copy and paste, stereo
// pairing, moving strips, blank places of the layout and latching to the Flex Channel.
#pragma once

#include "GUI/Strips/GUI_Fader.h"

#include <cstdint>

class DM_SharedConsole;
class DM_Strip;

class GUI_StripFaderBase : public GUI_Fader
{
public:
    static constexpr int32_t cMinAlpha = 80;

    using GUI_Fader::GUI_Fader;

    bool IsTouched() override;
    int32_t GetFaderPosition() override;
    void BeginTouch(uint32_t inFlags) override;
    void EndTouch() override;
    void SetFaderPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    Cmn_String GetResetText() override;
    void OnDraw() override;

    // The ghost of the VCA contribution: false when none is drawn; else the level it stands at
    // (tenths of a dB) and its constant alpha.
    bool GetVCAGhost(int32_t& outLevel, uint8_t& outAlpha);
    virtual int32_t GetGhostCapBitmap() = 0;
    // The console's option, read where it is drawn.
    static bool IsVCAContributionShown();
    // The strip the fader shows now; null for none.
    virtual DM_Strip* GetStrip() = 0;

protected:
    virtual bool ShowsVCAContribution() const { return false; }
    // Draws an image at the cap top of a level, blended with a constant alpha.
    void DrawAtLevel(int32_t inImage, int32_t inLevel, uint8_t inAlpha);

    // The VCA membership when the ghost was last drawn.
    uint8_t mDrawnVCAMembership = 0;
};

class GUI_StripFader : public GUI_StripFaderBase
{
public:
    static constexpr int32_t cCapWidth = 15;
    static constexpr int32_t cCapHeight = 29;

    GUI_StripFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   DM_Strip* inStrip);

    // Binds another strip (or none) at another place of the input strip layout.
    void SetStrip(DM_Strip* inStrip, int32_t inLayoutPosition);
    int32_t GetLayoutPosition() const { return mLayoutPosition; }
    DM_Strip* GetStrip() override { return mStrip; }

    int32_t GetGhostCapBitmap() override { return -1089; }
    bool NeedsOverlayRedraw() override;
    GUI_PopupMenu* BuildPopupMenu(uint32_t inFlags) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

protected:
    bool ShowsVCAContribution() const override { return true; }

private:
    void AddStripItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole, DM_Strip& inStrip);
    void AddChannelItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole, DM_Strip& inStrip);
    void AddBlankItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole);
    // Selected channels among those configured, stereo and mono apart.
    void CountSelectedChannels(DM_SharedConsole& inConsole, int32_t& outStereo,
                               int32_t& outMono) const;
    void RequestStereo(DM_SharedConsole& inConsole, bool inStereo);

    DM_Strip* mStrip;
    int32_t mLayoutPosition = 0;
};

// Also shows the level that the current snapshot stores for the strip, faint while the snapshot
// system is disabled.
class GUI_StripSnapshotFader : public GUI_StripFader
{
public:
    using GUI_StripFader::GUI_StripFader;

    int32_t GetGhostCapBitmap() override { return -464; }
    bool NeedsOverlayRedraw() override { return false; }
    void OnDraw() override;
    // The stored level, when the current snapshot scopes the strip's fader.
    bool GetSnapshotLevel(int32_t& outLevel);

protected:
    bool ShowsVCAContribution() const override { return false; }
};

// The large fader of the assignable channel strip: the strip of a target selector (0 input, 1
// output, 2 current target).
class GUI_TargetStripFader : public GUI_StripFaderBase
{
public:
    static constexpr int32_t cCapWidth = 29;
    static constexpr int32_t cCapHeight = 42;

    GUI_TargetStripFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inTargetSelector);

    DM_Strip* GetStrip() override;
    int32_t GetGhostCapBitmap() override { return -1105; }
    GUI_PopupMenu* BuildPopupMenu(uint32_t inFlags) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

protected:
    bool ShowsVCAContribution() const override { return true; }

private:
    int32_t mTargetSelector;
};
