// The column of one strip in the strips overview: a look drawn over the strip's fader, meters and
// buttons that shows whether the strip is selected (or, editing snapshot scope, in scope) and
// hovered. A press selects the strip (or toggles its scope); a drag from it reorders strips or
// paints scope, carried out by the bank (GUI_StripsPane.h). The column keeps no console value: it
// reads selection and scope when it draws. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>

class DM_SharedConsole;
class DM_Strip;
class GUI_MultiStatePane;

class GUI_StripColumnBase : public GUI_Pane
{
public:
    static constexpr int32_t cWidth = 15;
    static constexpr int32_t cHeight = 200;
    static constexpr int32_t cNormalImage = -457;
    static constexpr int32_t cHoveredImage = -458;

    GUI_StripColumnBase(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, DM_Strip* inStrip);

    void SetStrip(DM_Strip* inStrip) { mStrip = inStrip; }
    DM_Strip* GetStrip() const { return mStrip; }
    DM_StripType GetStripType() const;
    // inFirst: the left meter, else the right one.
    void SetMeter(bool inFirst, GUI_Pane* inMeter) { mMeters[inFirst ? 0 : 1] = inMeter; }
    GUI_Pane* GetMeter(bool inFirst) const { return mMeters[inFirst ? 0 : 1]; }
    void SetButtons(GUI_MultiStatePane* inMute, GUI_MultiStatePane* inSolo,
                    GUI_MultiStatePane* inSafe);
    GUI_MultiStatePane* GetButton(int32_t inIndex) const { return mButtons[inIndex]; }
    // When the column's own look did not change, its buttons update instead.
    virtual void RefreshColumn();

    virtual bool IsSelected() = 0;
    virtual void OnPress(uint32_t inFlags) = 0;
    virtual uint8_t GetAlpha() = 0;
    virtual int32_t GetImage();
    // Invalidates the column when its image changed since it was drawn; whether it did.
    bool RefreshImage();
    virtual int32_t GetSelectedImage() = 0;
    virtual int32_t GetSelectedHoverImage() = 0;
    virtual bool IsHoverEnabled() { return true; }

    void OnDraw() override;
    void OnMouseEnter() override;

protected:
    // The pointer is over this column's strip (the GUI's hovered-strip setting names it).
    bool IsHovered() const;
    // Sets the GUI's hovered-strip setting.
    static void SetHoveredStrip(DM_StripType inStrip);

    DM_Strip* mStrip;
    std::array<GUI_Pane*, 2> mMeters{};
    // Mute, solo and safe.
    std::array<GUI_MultiStatePane*, 3> mButtons{};
    int32_t mLastImage = 0;
};

// The column of the Inputs and Outputs pages: a press selects the strip; a drag reorders.
class GUI_StripColumn : public GUI_StripColumnBase
{
public:
    using GUI_StripColumnBase::GUI_StripColumnBase;

    bool IsSelected() override;
    void OnPress(uint32_t inFlags) override;
    uint8_t GetAlpha() override { return mStrip != nullptr ? 255 : 0; }
    int32_t GetSelectedImage() override;
    int32_t GetSelectedHoverImage() override;

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
};

// The column of snapshot scope editing: shows and toggles the strip's scope; a drag paints the
// scope that the first press set over the columns it crosses.
class GUI_StripScopeColumn : public GUI_StripColumnBase
{
public:
    using GUI_StripColumnBase::GUI_StripColumnBase;

    bool IsSelected() override;
    void OnPress(uint32_t inFlags) override;
    uint8_t GetAlpha() override;
    int32_t GetImage() override;
    int32_t GetSelectedImage() override { return -459; }
    int32_t GetSelectedHoverImage() override { return -460; }
    bool IsHoverEnabled() override;
    void RefreshColumn() override;

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    // Toggles the strip's scope when it differs from the scope that the drag paints.
    void PaintScope();

private:
    // The scope the drag paints: the opposite of the first pressed strip's.
    static inline bool sPaintedScope = false;
};

// Includes the strip in the current snapshot's scope or excludes it (while the select buttons
// edit scope, through the strip's selection request).
void GUI_ToggleStripScope(DM_Strip& inStrip);
// The strip lies in the scope being edited.
bool GUI_IsStripInScope(const DM_SharedConsole& inConsole, DM_StripType inStrip);
