// The parts of a bank of the strips overview: the bank itself (which reorders input strips by a
// drag, or paints snapshot scope over the columns a drag crosses), the frame of a group of eight,
// the background of one place (a blank place shows a plain fill and offers its fader's menu), the
// bracket under a linked pair and the Flex Channel marker. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <vector>

class DM_Strip;
class GUI_Fader;
class GUI_StripColumnBase;
class GUI_StripMeter;

class GUI_StripsBankPane : public GUI_Pane
{
public:
    // inSlotBase: the layout place of the bank's first column (0 or 48); -1 for the output bank,
    // which does not reorder.
    GUI_StripsBankPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inSlotBase);

    // A null column or meter is reported and not added.
    void AddStripColumn(GUI_StripColumnBase* inChannelStrip);
    void AddMeter(GUI_StripMeter* inMeter);
    const std::vector<GUI_StripColumnBase*>& GetColumns() const { return mColumns; }
    const std::vector<GUI_StripMeter*>& GetMeters() const { return mMeters; }
    int32_t GetSlotBase() const { return mSlotBase; }

    bool HasSelectedStrip() const;
    bool HasScopedStrip() const;
    // True for a bank without strips.
    bool AllInScope() const;
    // Includes (inOn) or excludes the bank's strips in the current snapshot's scope, in runs of
    // consecutive strips.
    void ScopeBank(bool inOn) const;

    // The drop place of a point (window coordinates): the count of columns before the first
    // visible blank or channel column that holds the point or lies right of it; -1 past the last.
    int32_t DropPositionAt(Plt_Point inWindowPoint) const;
    bool IsDragging() const { return mDragging; }
    int32_t GetDropPosition() const { return mDropPosition; }

    void OnDraw() override;
    bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;

protected:
    // The last visible blank or channel column; -1 for none.
    int32_t LastReorderableColumn() const;

    std::vector<GUI_StripColumnBase*> mColumns;
    std::vector<GUI_StripMeter*> mMeters;
    bool mDragging = false;
    int32_t mDropPosition = -1;
    int32_t mSlotBase;
};

// The bank of snapshot scope editing: a drag paints the first press's scope over the columns it
// sweeps, each column at most once.
class GUI_StripsScopeBankPane : public GUI_StripsBankPane
{
public:
    using GUI_StripsBankPane::GUI_StripsBankPane;

    bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;

private:
    // Paints the band of pane x from inLeft to inRight.
    void PaintBand(int32_t inLeft, int32_t inRight);

    Plt_Point mSweptMinimum{};
    Plt_Point mSweptMaximum{};
    Plt_Point mPressPoint{};
    // The columns this drag has changed (or passed): each changes at most once, even before the
    // data model reports its earlier change.
    std::vector<GUI_StripColumnBase*> mPainted;
};

// The frame of a group of up to eight columns; leaving it clears the hovered strip.
class GUI_StripGroupPane : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnMouseLeave() override;
};

// Behind a column: nothing over a strip; a plain fill at a blank place, whose right press opens
// the menu of the place's fader.
class GUI_StripSlotPane : public GUI_Pane
{
public:
    static constexpr Plt_Colour cBlankColour = Plt_RGB(120, 130, 150);

    GUI_StripSlotPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      DM_Strip* inStrip, int32_t inSlot);

    void SetStrip(DM_Strip* inStrip, int32_t inSlot);
    void SetFader(GUI_Fader* inFader) { mFader = inFader; }
    DM_Strip* GetStrip() const { return mStrip; }

    void OnDraw() override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

private:
    DM_Strip* mStrip;
    int32_t mSlot;
    GUI_Fader* mFader = nullptr;
};

// The bracket under the two columns of a linked pair, drawn while the pair's link is on.
class GUI_StripLinkPane : public GUI_Pane
{
public:
    GUI_StripLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      DM_Property<bool>* inLink);
    void OnDraw() override;

private:
    DM_Property<bool>* mLink;
};

// Above a column: marks the strip latched to the Flex Channel, where the hardware has one.
class GUI_FlexChannelMarker : public GUI_ImagePane
{
public:
    static constexpr int32_t cImage = -1134;

    GUI_FlexChannelMarker(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          DM_StripType inStrip);
    void SetStrip(DM_StripType inStrip) { mStrip = inStrip; }
    bool IsLit() const;
    void OnDraw() override;

private:
    DM_StripType mStrip;
};
