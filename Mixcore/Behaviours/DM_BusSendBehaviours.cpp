/*
 * Stores a requested bus or send setting and carries its consequences to the settings that depend
 * on it, within the same request. As a rule the value goes into the property first, and then the
 * partner, the group or the surface is brought into line; the matrix send level moves its partner
 * first, because it needs the old value. Partners are written with SetValue, which does not come
 * back through a set-value behaviour, so two linked settings cannot keep answering each other.
 * Links are read at each request, so linking a pair copies nothing by itself.
 */
#include "Mixcore/Behaviours/DM_BusSendBehaviours.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <type_traits>

namespace
{
// The length comes from the array's declaration, so the loop over the rotary rows follows a change
// of it; both rotary mode arrays need at least as many entries.
constexpr int32_t kSurfaceUnits = std::extent_v<decltype(DM_SharedConsole::mFaderBankIndexes)>;

// The other bus (or send) of a pair: odd with even.
int32_t PartnerOf(int32_t inIndex)
{
    // Pairs begin at an even index: 6 gives 7, and 7 gives 6.
    return inIndex % 2 == 0 ? inIndex + 1 : inIndex - 1;
}
} // namespace

bool DM_SetAuxBusPairPanFollowsMainPanValueBehavior::SetRequestedValue(
    DM_Property<bool>* inProperty, const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    for (int32_t unit = 0; unit < kSurfaceUnits; ++unit)
    {
        // Each row is given the mode it already has, which sends it through the console's setter
        // again. This has to come after the store above, so that the setter meets the new pan
        // setting.
        mConsole.SetCSRotaryAuxMode(mConsole.mInputStripTopRotaryModes[unit].GetValue(), unit);
        mConsole.SetCSBottomRotaryMode(mConsole.mInputStripBottomRotaryModes[unit].GetValue(),
                                       unit);
    }
    return result;
}

template <class T>
bool DM_SetLinkedAuxBusValueBehavior<T>::SetRequestedValue(DM_Property<T>* inProperty,
                                                           const T* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    // Both buses of a pair read one link flag: aux 6 and aux 7 both give index 3. The partner's
    // own result is dropped, so the caller learns about the requested bus alone.
    if (mConsole.mAuxBusPairLinks[0][mAux / 2].GetValue())
        SettingOf(PartnerOf(mAux)).SetValue(*inValue);
    return result;
}
// The template's body is in this source file, so a further value type needs its own line here to
// link.
template class DM_SetLinkedAuxBusValueBehavior<int32_t>;
template class DM_SetLinkedAuxBusValueBehavior<bool>;

DM_Property<int32_t>& DM_SetAuxBusPrePickOffPointValueBehavior::SettingOf(int32_t inAux)
{
    return mConsole.mAuxBusPrePickOffPoints[inAux];
}

DM_Property<bool>& DM_SetAuxBusIsMonitorNotFXValueBehavior::SettingOf(int32_t inAux)
{
    return DM_AuxIsMonitorNotFX(mConsole, inAux);
}

bool DM_SetAuxIsOnValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                   const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    if (result && *inValue)
        mLevel.NotifyClients();
    return result;
}

bool DM_SetGroupBusIsAssignedValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                              const bool* inValue)
{
    // A store that returns false leaves the member list and the delay compensation untouched, so
    // the list changes together with the flag.
    if (!inProperty->SetValue(*inValue))
        return false;
    // The group verifies the strip ("inInputStrip").
    mGroup.SetGroupMember(*inValue, mInputStrip);
    gDelayCompDirty = true;
    return true;
}

DM_MatrixSend* DM_MatrixSendPartner::Following() const
{
    const int32_t pair = mSend / 2;
    // The range test stands before the read of the pair's flag, so a send past the last one never
    // indexes the flags. Send 7 reads flag 3 and yields send 6.
    if (mConsole.IsSendMirroringSuspended() || mSend > cNumberMatrixSends - 1 ||
        !mStrip.mSourceFlags[pair].GetValue())
        return nullptr;
    return &mStrip.mSends[PartnerOf(mSend)];
}

bool DM_SetMatrixMasterSendLevelValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                                 const int32_t* inValue)
{
    // The difference must be taken before the store below, which overwrites the old level. A move
    // from -100 to -50 takes a partner at -300 to -250. The subtraction is done in 64 bits, so two
    // distant levels cannot overflow it.
    if (DM_MatrixSend* partner = mPartner.Following())
        partner->mLevel.SetValue(DM_SaturatingAdd(partner->mLevel.GetValue(),
                                                  int64_t(*inValue) - inProperty->GetValue()));
    return inProperty->SetValue(*inValue);
}

bool DM_SetMatrixMasterSendSwitchValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                  const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    if (DM_MatrixSend* partner = mPartner.Following())
        (mSolo ? partner->mIsSoloed : partner->mIsOn).SetValue(*inValue);
    return result;
}

bool DM_SetIsSimpleGroupPanningModeValueBehavior::SetRequestedValue(DM_Property<bool>*,
                                                                    const bool* inValue)
{
    mConsole.SetIsSimpleGroupPanningMode(*inValue);
    return true;
}

bool DM_SetComplexGroupPanningBusLinkModeOnValueBehavior::SetRequestedValue(
    DM_Property<bool>* inProperty, const bool* inValue)
{
    // A request for on during simple panning is not refused: it is stored as off, and the result
    // is that of this store.
    return inProperty->SetValue(*inValue && !DM_SimpleGroupPanningMode(mConsole).GetValue());
}
