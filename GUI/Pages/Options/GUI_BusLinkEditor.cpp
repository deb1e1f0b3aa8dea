/*
 * Edits the links of neighbouring buses on a private copy and sends them to the console only when
 * applied. Opening fills mEdited from the console, the checkboxes write to it through EditedLink,
 * and applying compares it with the live links pair by pair. The flags then go to the
 * confirmation, which keeps its own copy in mPending so that later ticks cannot alter a waiting
 * change. Commit, run directly or from the alert's right button, is the one place here that
 * requests new console values.
 */
#include "GUI/Pages/Options/GUI_BusLinkEditor.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

namespace
{
constexpr int32_t cLinkBoxSpacing = 60;

// Bounds both the editor's pair count and the pending count. mEdited and mPending are sized by the
// aux maximum, so the matrix maximum must not exceed it.
int32_t MaxPairs(bool inAux)
{
    return inAux ? cMaxNumberAuxSendBusPairs : cMaxNumberMatrixOutputStripPairs;
}

// A non-zero rack position in one software insert slot is enough. A bus without an audio strip
// counts as using none.
bool UsesAnInsert(DM_SharedConsole& inConsole, DM_StripType inBus)
{
    auto* strip = dynamic_cast<DM_AudioStrip*>(inConsole.GetStrip(inBus));
    if (strip == nullptr)
        return false;
    for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
        if (strip->GetSWInsertRackPos(slot) != 0)
            return true;
    return false;
}

// Finds routing the bus's own insert slots do not show: a rack whose effect patch takes either bus
// as its input.
bool FeedsARack(DM_SharedConsole& inConsole, DM_StripType inFirst, DM_StripType inSecond)
{
    for (const DM_RackSlot& slot : inConsole.mRackSlots)
    {
        const DM_StripType input = slot.mEffectPatch.GetValue().GetInputStripType();
        if (input == inFirst || input == inSecond)
            return true;
    }
    return false;
}

class LinkEditorAction : public GUI_ButtonAction
{
public:
    LinkEditorAction(GUI_BusLinkEditor& inEditor, bool inApply) : mEditor(inEditor), mApply(inApply)
    {
    }
    // Cancel stays enabled, while Apply is enabled only as long as the copy differs from the
    // console.
    bool IsDisabled() override { return mApply && !mEditor.HasChanges(); }
    void OnRelease() override
    {
        if (mApply)
            mEditor.ApplyChanges();
        else
            mEditor.CloseEditor();
    }

private:
    GUI_BusLinkEditor& mEditor;
    bool mApply;
};
} // namespace

// One pair's box in the editor: it shows and changes the edited link only.
class GUI_BusLinkEditor::EditedLink : public GUI_CheckboxControlInterface
{
public:
    EditedLink(GUI_BusLinkEditor& inEditor, int32_t inPair) : mEditor(inEditor), mPair(inPair)
    {
        mRedrawAfterSet = 1;
    }
    bool GetValue() override { return mEditor.GetEdited(mPair); }
    void SetValue(bool inValue) override
    {
        mEditor.SetEdited(mPair, inValue);
        // Whether Apply is enabled depends on the edited links, so each tick must repaint it. The
        // pointer is null until the constructor has made the button, which happens after the
        // boxes.
        if (GUI_Pane* apply = mEditor.GetApplyButton())
            apply->Invalidate(true, true);
    }

private:
    GUI_BusLinkEditor& mEditor;
    int32_t mPair;
};

GUI_BusLinkConfirmation::GUI_BusLinkConfirmation(bool inAux)
    : GUI_Alert(2, "", "", "Cancel", "OK"), mAux(inAux)
{
}

void GUI_BusLinkConfirmation::SetPending(int32_t inNumberPairs, const uint8_t* inFlags)
{
    // Cleared before the check, so a rejected count cannot leave an earlier change waiting to be
    // committed.
    mNumberPairs = 0;
    if (!(inNumberPairs >= 0 && inNumberPairs <= MaxPairs(mAux)))
    {
        Cmn_Assert::FailedVerify(
            mAux ? "inNumberPairs >= 0 && inNumberPairs <= cMaxNumberAuxSendBusPairs"
                 : "inNumberPairs >= 0 && inNumberPairs <= cMaxNumberMatrixOutputStripPairs",
            __FILE__, __LINE__);
        return;
    }
    // Entries past the new count may still hold old flags, which is why the loops in Commit stop
    // at mNumberPairs.
    std::copy(inFlags, inFlags + inNumberPairs, mPending.begin());
    mNumberPairs = inNumberPairs;
}

void GUI_BusLinkConfirmation::Describe(const GUI_BusLinkEffects& inEffects, bool in24BusMode)
{
    // With neither flag set this would name the GEQs, so call it only when at least one is set.
    const char* what = inEffects.mPlugInRouting && inEffects.mGEQs
                           ? "some plug-in routing and some GEQs."
                       : inEffects.mPlugInRouting ? "some plug-in routing."
                                                  : "some GEQs.";
    Cmn_String text;
    if (!mAux)
        text = "Changing the Matrix link state will clear ";
    else if (in24BusMode)
        text = "Changing the Aux or Variable Group link state will clear ";
    else
        text = "Changing the Aux link state will clear ";
    text += what;
    SetText(text);
    if (inEffects.mPlugInRouting && !inEffects.mGEQs)
        SetTitle("Confirm Plug-In Routing Change");
    else
        SetTitle(mAux ? "Confirm Aux Linking Change" : "Confirm Matrix Linking Change");
}

void GUI_BusLinkConfirmation::Commit()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr)
    {
        // A local copy of the first value is edited and then sent to both, so the second ends up
        // with the first's settings for all strips, not just the linked ones.
        DM_SnapshotRecallSafe safe = console->mRecallSafe[0].GetValue();
        for (int32_t pair = 0; pair < mNumberPairs; ++pair)
        {
            DM_StripType first;
            DM_StripType second;
            // Pairs being unlinked keep their settings. Every ticked pair is copied, even one that
            // was linked before: a tick on pair 2 gives bus 5 the settings of bus 4, counted from
            // zero.
            if (mPending[pair] != 0 && GUI_BusLinkEditor::PairStrips(mAux, pair, first, second))
                safe.CopyStrip(safe, first, second);
        }
        console->mRecallSafe[0].RequestValue(safe);
        console->mRecallSafe[1].RequestValue(safe);
        for (int32_t pair = 0; pair < mNumberPairs; ++pair)
            GUI_BusLinkEditor::Link(*console, mAux, pair).RequestValue(mPending[pair] != 0);
    }
    // Also reached without a console, in which case the pending change is dropped. ApplyChanges
    // may call Commit on an alert it never opened, so Close has to cope with that.
    mNumberPairs = 0;
    Close();
}

void GUI_BusLinkConfirmation::OnLeftButton()
{
    mNumberPairs = 0;
    Close();
}

void GUI_BusLinkConfirmation::OnRightButton()
{
    Commit();
}

// The pair count is clamped to the kind's maximum, which keeps every loop over mNumberPairs inside
// mEdited.
GUI_BusLinkEditor::GUI_BusLinkEditor(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, bool inAux, int32_t inNumberPairs,
                                     bool in24BusMode)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize), mAux(inAux),
      mNumberPairs(std::clamp(inNumberPairs, 0, MaxPairs(inAux))), m24BusMode(in24BusMode)
{
    const int32_t w = inSize.cx;
    const int32_t h = inSize.cy;
    new GUI_ImagePane(inOwner, this, {0, 0}, {w, h},
                      inAux ? cAuxDiagramBitmap : cMatrixDiagramBitmap, true);
    // The boxes stand over the pairs of the Auxiliaries (Matrixes) section's link row.
    const Plt_Point first = inAux ? Plt_Point{175, 19} : Plt_Point{126, 19};
    for (int32_t pair = 0; pair < mNumberPairs; ++pair)
    {
        // The button gets a plain pointer, so mLinks must keep the object alive as long as the box
        // uses it. Growing the vector moves the unique_ptrs but not the objects they own.
        mLinks.push_back(std::make_unique<EditedLink>(*this, pair));
        // Pair 2 of the auxes stands at x = 175 + 60 * 2 = 295, and pair 2 of the matrixes at 126
        // + 120 = 246.
        new GUI_CheckboxButton(inOwner, this, {first.x + cLinkBoxSpacing * pair, first.y}, {21, 21},
                               mLinks.back().get(), nullptr, cLinkBoxBitmap);
    }
    new GUI_TwoStateActionButton(inOwner, this, {8, 15}, cCancelBitmap,
                                 new LinkEditorAction(*this, false));
    mApplyButton = new GUI_TwoStateActionButton(inOwner, this, {w - 88, 15}, cApplyBitmap,
                                                new LinkEditorAction(*this, true));
    SetVisible(false, false);
}

// Defined here because destroying mLinks needs the complete EditedLink, which the header only
// declares.
GUI_BusLinkEditor::~GUI_BusLinkEditor() = default;

// Returns the console's own property, so callers both read the live link and request a new one
// through it. The index is not checked here: callers keep it below their pair count.
DM_Property<bool>& GUI_BusLinkEditor::Link(DM_SharedConsole& inConsole, bool inAux, int32_t inPair)
{
    return inAux ? inConsole.mAuxBusPairLinks[0][inPair] : DM_MatrixPairLinked(inConsole, inPair);
}

bool GUI_BusLinkEditor::PairStrips(bool inAux, int32_t inPair, DM_StripType& outFirst,
                                   DM_StripType& outSecond)
{
    // Buses count from zero, so pair 3 is buses 6 and 7.
    const int32_t first = 2 * inPair;
    if (!inAux)
    {
        outFirst = DM_StripType(eStripType_Output_Matrix, first);
        outSecond = DM_StripType(eStripType_Output_Matrix, first + 1);
        return true;
    }
    // The second bus is not tried when the first fails, so the out values are usable only after a
    // true result.
    if (outFirst.SetToAuxOrVarGroup(first) && outSecond.SetToAuxOrVarGroup(first + 1))
        return true;
    return Cmn_Assert::FailedVerify("oddStripType.SetToAuxOrVarGroup(oddBusIndex) && "
                                    "evenStripType.SetToAuxOrVarGroup(evenBusIndex)",
                                    __FILE__, __LINE__);
}

GUI_BusLinkEffects GUI_BusLinkEditor::EffectsOf(DM_SharedConsole& inConsole, bool inAux,
                                                int32_t inPair, bool inLinked)
{
    GUI_BusLinkEffects effects;
    DM_StripType first;
    DM_StripType second;
    if (!PairStrips(inAux, inPair, first, second))
        return effects;
    // Routing counts for linking and unlinking alike, and either bus is enough.
    effects.mPlugInRouting = UsesAnInsert(inConsole, first) || UsesAnInsert(inConsole, second) ||
                             FeedsARack(inConsole, first, second);
    auto* left = dynamic_cast<DM_AudioMasterStrip*>(inConsole.GetStrip(first));
    auto* right = dynamic_cast<DM_AudioMasterStrip*>(inConsole.GetStrip(second));
    // Testing inLinked first means the GEQs are not even asked about when a pair is being
    // unlinked.
    effects.mGEQs = inLinked && left != nullptr && right != nullptr &&
                    inConsole.PairStripGEQs(*left, *right, true);
    return effects;
}

void GUI_BusLinkEditor::OpenEditor()
{
    if (GUI_BusLinkConfirmation* confirmation = mConfirmation.Get())
    {
        // The pending pairs go before the alert closes, so a question left from an earlier Apply
        // can no longer commit anything.
        confirmation->ClearPending();
        confirmation->Close();
    }
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        for (int32_t pair = 0; pair < mNumberPairs; ++pair)
            SetEdited(pair, Link(*console, mAux, pair).GetValue());
    BringToFront();
    SetVisible(true, true);
}

// Compares with the live links, so a link changed elsewhere while the editor is open also counts
// as a difference. Without a console there is nothing to apply.
bool GUI_BusLinkEditor::HasChanges()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return false;
    for (int32_t pair = 0; pair < mNumberPairs; ++pair)
        if (GetEdited(pair) != Link(*console, mAux, pair).GetValue())
            return true;
    return false;
}

void GUI_BusLinkEditor::ApplyChanges()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    GUI_BusLinkEffects effects;
    for (int32_t pair = 0; pair < mNumberPairs; ++pair)
    {
        // Only changed pairs add to the effects. If pair 0 would lose routing and pair 3 its GEQs,
        // both flags are set and one question covers them.
        if (GetEdited(pair) == Link(*console, mAux, pair).GetValue())
            continue;
        const GUI_BusLinkEffects pairEffects = EffectsOf(*console, mAux, pair, GetEdited(pair));
        effects.mPlugInRouting |= pairEffects.mPlugInRouting;
        effects.mGEQs |= pairEffects.mGEQs;
    }
    if (mConfirmation.Get() == nullptr)
        mConfirmation.Reset(new GUI_BusLinkConfirmation(mAux));
    GUI_BusLinkConfirmation* confirmation = mConfirmation.Get();
    // Hands over the flags of all pairs, changed or not. This must come before Commit or Open,
    // because Commit works only from the pending copy.
    confirmation->SetPending(mNumberPairs, mEdited.data());
    if (!effects.mPlugInRouting && !effects.mGEQs)
        confirmation->Commit();
    else
    {
        confirmation->Describe(effects, m24BusMode);
        confirmation->Open();
    }
    CloseEditor();
}

// The edited copy is left as it is; the next OpenEditor overwrites it from the console, which is
// how cancelled ticks are discarded.
void GUI_BusLinkEditor::CloseEditor()
{
    SetVisible(false, true);
}
