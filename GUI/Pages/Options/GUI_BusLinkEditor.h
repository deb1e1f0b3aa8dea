// The editors that link neighbouring buses into stereo pairs: the aux (and, in 24 bus mode,
// variable-group) pairs and the matrix pairs. The user ticks the pairs to link in a copy of the
// links; Apply looks at what the change would clear (plug-in routing on either bus, or the graphic
// EQs of buses being linked), asks for confirmation when something would go, and then sends the
// recall-safe settings (the second bus taking the first's) and the new links.
#pragma once

#include "GUI/Pages/Options/GUI_PropertyValues.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DM_SharedConsole;
class GUI_ButtonAction;
class GUI_TwoStateActionButton;

// What a pair's link change would clear.
struct GUI_BusLinkEffects
{
    bool mPlugInRouting = false;
    bool mGEQs = false;
};

// The question before a link change that clears settings; OK commits the pending pairs.
class GUI_BusLinkConfirmation : public GUI_Alert
{
public:
    explicit GUI_BusLinkConfirmation(bool inAux);

    // A count outside the kind's pairs is reported and leaves nothing pending.
    void SetPending(int32_t inNumberPairs, const uint8_t* inFlags);
    void ClearPending() { mNumberPairs = 0; }
    int32_t GetNumberPending() const { return mNumberPairs; }
    // The second bus of every pair being linked takes the first's recall-safe settings; both
    // recall-safe values are sent, then each pair's link.
    void Commit();
    // The title and text for what would be cleared, in the console's bus mode.
    void Describe(const GUI_BusLinkEffects& inEffects, bool in24BusMode);

    void OnLeftButton() override;
    void OnRightButton() override;

private:
    bool mAux;
    int32_t mNumberPairs = 0;
    std::array<uint8_t, cMaxNumberAuxSendBusPairs> mPending{};
};

class GUI_BusLinkEditor : public GUI_EditorPane
{
public:
    static constexpr int32_t cAuxDiagramBitmap = -791;
    static constexpr int32_t cMatrixDiagramBitmap = -1147;
    static constexpr int32_t cLinkBoxBitmap = -925;
    static constexpr int32_t cCancelBitmap = -785;
    static constexpr int32_t cApplyBitmap = -784;

    // inNumberPairs: the aux pairs of the bus mode (B / 2), or the matrix pairs. Created hidden.
    GUI_BusLinkEditor(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      bool inAux, int32_t inNumberPairs, bool in24BusMode);
    ~GUI_BusLinkEditor() override;

    // The console's link of pair inPair of either kind.
    static DM_Property<bool>& Link(DM_SharedConsole& inConsole, bool inAux, int32_t inPair);
    // The two buses of a pair; false (reported) when they cannot be formed.
    static bool PairStrips(bool inAux, int32_t inPair, DM_StripType& outFirst,
                           DM_StripType& outSecond);
    // What changing pair inPair's link to inLinked would clear.
    static GUI_BusLinkEffects EffectsOf(DM_SharedConsole& inConsole, bool inAux, int32_t inPair,
                                        bool inLinked);

    // Closes a question still open, copies the console's links and shows the editor.
    void OpenEditor() override;
    // Any edited link differs from the console's.
    bool HasChanges() override;
    // Commits at once when nothing would be cleared, else asks first; then hides the editor.
    void ApplyChanges() override;
    void CloseEditor() override;

    bool GetEdited(int32_t inPair) const { return mEdited[inPair] != 0; }
    void SetEdited(int32_t inPair, bool inLinked) { mEdited[inPair] = inLinked ? 1 : 0; }
    int32_t GetNumberPairs() const { return mNumberPairs; }
    GUI_BusLinkConfirmation* GetConfirmation() const { return mConfirmation.Get(); }
    GUI_TwoStateActionButton* GetApplyButton() const { return mApplyButton; }

private:
    class EditedLink;

    bool mAux;
    int32_t mNumberPairs;
    bool m24BusMode;
    std::array<uint8_t, cMaxNumberAuxSendBusPairs> mEdited{};
    std::vector<std::unique_ptr<EditedLink>> mLinks;
    // Made on first use; the program's end takes it with the other alerts.
    GUI_KeptAlert<GUI_BusLinkConfirmation> mConfirmation;
    GUI_TwoStateActionButton* mApplyButton = nullptr;
};
