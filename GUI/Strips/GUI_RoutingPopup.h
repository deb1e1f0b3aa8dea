// The routing popups: fields that name where a signal comes from and choose it from a menu, for
// the strip pages. The matrix source popup chooses the bus that feeds one source of a matrix or
// personal mix; the external-source popups choose any input channel, FX return or physical input
// (a matrix's or personal mix's user source, a channel's side-chain key); the pick-off popups
// choose where in the source strip the signal is taken. Each popup reads its value from the
// console every time it draws or opens, marks the present choice in its menu (bit 0 of an item's
// marks) and greys what cannot be chosen (bit 1: hardware not present); the chosen item's number
// goes to the data model as a request, and the label follows when the data model reports the new
// value. Main thread only.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include <cstdint>

class DM_MatrixMasterStrip;
class DM_MicLineInputStrip;
class DM_SharedConsole;
class GUI_PopupMenu;

class GUI_RoutingPopup : public GUI_PopupMenuPane
{
public:
    // The marks of a menu item.
    static constexpr uint32_t cCurrent = 0x1;
    static constexpr uint32_t cUnavailable = 0x2;

    GUI_RoutingPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     Plt_Colour inTextColour, int32_t inCharHeight, const char* inFaceName,
                     int32_t inBitmapID = 0);

    virtual int32_t GetCurrentValue() = 0;
    virtual bool DetermineEnabled() = 0;
    virtual void UpdateLabel() = 0;
    virtual void Apply(int32_t inValue) = 0;
    // The menu of the choices now (the popup is enabled).
    virtual GUI_PopupMenu* BuildRoutingMenu() = 0;
    virtual DM_ExternalSource GetSource() { return {}; }

    int32_t GetChoice() override { return GetCurrentValue(); }
    bool IsEnabled() override { return DetermineEnabled(); }
    void UpdateText() override { UpdateLabel(); }
    // Applies the choice, after checking that the popup is enabled.
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    // An empty menu while disabled.
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
    // Every answer is applied, also one equal to the present value.
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;

protected:
    void SetLabel(const Cmn_String& inText, bool inUnavailable);
};

// Source d (0-11) of the output target, a matrix or personal mix: the mains, the groups and the
// auxes by the bus configuration's numbering, or a user source (28 to 35).
class GUI_MatrixSourcePopup : public GUI_RoutingPopup
{
public:
    static constexpr int32_t cNone = -1;
    static constexpr int32_t cFirstUserSource = 28;

    GUI_MatrixSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, Plt_Colour inTextColour, int32_t inCharHeight,
                          const char* inFaceName, int32_t inSource);

    int32_t GetCurrentValue() override;
    bool DetermineEnabled() override;
    void UpdateLabel() override;
    void Apply(int32_t inValue) override;
    GUI_PopupMenu* BuildRoutingMenu() override;

    // The label of a source value of a matrix (or personal mix) source; outUnavailable while it
    // names what the configuration lacks.
    static Cmn_String LabelOf(DM_SharedConsole& inConsole, bool inMatrix, int32_t inValue,
                              bool& outUnavailable);

private:
    int32_t mSource;
};

// Where the source strip's signal is taken; the members say which source that is and how a new
// one is requested.
class GUI_PickOffPopup : public GUI_RoutingPopup
{
public:
    using GUI_RoutingPopup::GUI_RoutingPopup;

    int32_t GetCurrentValue() override;
    void UpdateLabel() override;
    // inValue: the pick-off point + 1.
    void Apply(int32_t inValue) override;
    GUI_PopupMenu* BuildRoutingMenu() override;

protected:
    virtual void ApplySource(const DM_ExternalSource& inSource) = 0;
};

// A source among the input channels, the FX returns and the physical inputs; the members say
// which source that is, whether its first item reads "Self", and how a new one is requested.
class GUI_ExternalSourcePopup : public GUI_RoutingPopup
{
public:
    GUI_ExternalSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize, Plt_Colour inTextColour, int32_t inCharHeight,
                            const char* inFaceName, int32_t inBitmapID, bool inFirstIsSelf);

    int32_t GetCurrentValue() override { return static_cast<int32_t>(GetSource().GetRaw()); }
    void UpdateLabel() override;
    void Apply(int32_t inValue) override;
    GUI_PopupMenu* BuildRoutingMenu() override;

    // Set by the owner: a side chain that needs Config mode to be added or removed.
    bool mNeedsConfigMode = false;

protected:
    virtual void ApplySource(const DM_ExternalSource& inSource) = 0;
    const char* FirstItemText() const { return mFirstIsSelf ? "Self" : "None"; }

private:
    bool mFirstIsSelf;
};

// The user source of the output target, a matrix or personal mix; a change is mirrored on the
// same-numbered strip of the other kind while any strip of that kind asks for it.
class GUI_UserSourcePopup : public GUI_ExternalSourcePopup
{
public:
    GUI_UserSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);

    bool DetermineEnabled() override;
    DM_ExternalSource GetSource() override;

protected:
    void ApplySource(const DM_ExternalSource& inSource) override;
};

class GUI_UserSourcePickOffPopup : public GUI_PickOffPopup
{
public:
    GUI_UserSourcePickOffPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize);

    bool DetermineEnabled() override;
    DM_ExternalSource GetSource() override;

protected:
    void ApplySource(const DM_ExternalSource& inSource) override;
};

// A side chain's source: in strip mode the key of the input target channel's expander/gate, in
// plug-in mode the side chain of the plug-in in the selected rack slot (while its type has one).
class GUI_SideChainSourcePopup : public GUI_ExternalSourcePopup
{
public:
    GUI_SideChainSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, bool inPlugInMode = false);

    bool DetermineEnabled() override;
    DM_ExternalSource GetSource() override;

protected:
    void ApplySource(const DM_ExternalSource& inSource) override;

private:
    bool mPlugInMode;
};

class GUI_SideChainPickOffPopup : public GUI_PickOffPopup
{
public:
    GUI_SideChainPickOffPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize, bool inPlugInMode = false);

    bool DetermineEnabled() override;
    DM_ExternalSource GetSource() override;

protected:
    void ApplySource(const DM_ExternalSource& inSource) override;

private:
    bool mPlugInMode;
};

// The user source of a matrix (or personal mix) and the request that sets it, mirrored as above.
DM_MatrixMasterStrip* GUI_UserSourceStrip(DM_SharedConsole& inConsole, bool inMatrix,
                                          int32_t inIndex);
void GUI_RequestUserSource(DM_SharedConsole& inConsole, bool inMatrix, int32_t inIndex,
                           const DM_ExternalSource& inSource);
// A channel's side-chain key source, refused (with the footer's reason) when it would tap one
// source inside a strip too many.
void GUI_RequestSideChainSource(DM_SharedConsole& inConsole, DM_MicLineInputStrip& inChannel,
                                const DM_ExternalSource& inSource);
// The selected rack slot (1-100) when its plug-in's type has a side chain; 0 otherwise.
int32_t GUI_SideChainRackSlot(DM_SharedConsole& inConsole);
// The selected rack slot's side-chain source; a side chain comes or goes only in Config mode, and
// one comes on the console only while a TDM slot is free (each refusal says why in the footer).
void GUI_RequestPlugInSideChain(DM_SharedConsole& inConsole, const DM_ExternalSource& inSource);
