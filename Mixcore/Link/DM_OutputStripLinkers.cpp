/*
 * Ties the properties of the master strips to their fields in the master image. Each public
 * function handles one kind of strip: it gets the strip's base address, calls the shared helpers
 * for the parts the kinds have in common and attaches the rest itself. The addresses are worked
 * out once, at link time, and the behaviours then act on them when a property changes. The kinds
 * place their later words differently, so the helpers for direct outs, memberships and alignments
 * take an address from the caller, while the others rely on fixed offsets from the base.
 */
#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/Link/DM_SectionInforms.h"
#include "Mixcore/Link/DM_SidechainInforms.h"
#include "Mixcore/Link/DM_SourceSwitching.h"
#include "Mixcore/Link/DM_StripLinkers.h"
#include "Mixcore/Link/DM_StripMuteInforms.h"
#include "Mixcore/Link/DM_TalkbackOscInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <memory>

namespace
{
// The phase bit lies in the strip's first 24-bit word, and the fader starts the second.
void LinkFaderAndPhase(DM_AudioMasterStrip& ioStrip, uint32_t inBase)
{
    AttachInformBehavior(ioStrip.mFader,
                         new SInt32InformOutputDSPResyncLowLatency(MasterAddress(inBase + 24)));
    AttachInformBehavior(ioStrip.mPhaseIsInverted,
                         new BoolInformMixEngine(MasterAddress(inBase + 1)));
}

// Fits only strips that have the delay time at inBase + 48. Group and ZK strips have their main
// pan there, so they must not call this.
void LinkDelay(DM_AudioMasterStrip& ioStrip, uint32_t inBase)
{
    AttachInformBehavior(ioStrip.mDelay.mTime,
                         new SInt32InformMixEngine(MasterAddress(inBase + 48)));
    AttachInformBehavior(ioStrip.mDelay.mIsIn, new BoolInformMixEngine(MasterAddress(inBase + 5)));
}

// The bit at inBase + 3 is also the mute bit that the strip functions below hand to LinkSolo, so
// the two offsets have to change together.
void LinkMute(DM_AudioMasterStrip& ioStrip, uint32_t inBase)
{
    AttachInformBehavior(ioStrip.mIsMuted,
                         new MuteBoolInformMixEngine(&ioStrip, MasterAddress(inBase + 3)));
    AttachInformBehavior(ioStrip.mExplicitMute,
                         new ExplicitMuteBoolInformMixEngine(&ioStrip, MasterAddress(inBase + 4)));
}

// Rows 11 to 14: the talkback and oscillator bits with their table entries, the direct out's gain
// word at inDirectOut, then its pick-off at inDirectOut + 24.
void LinkInjectAndDirectOut(DM_AudioMasterStrip& ioStrip, uint32_t inBase, uint32_t inDirectOut)
{
    const int32_t linear = ioStrip.GetStripType().GetLinearIndex();
    // The table entry and the behaviour on the next line must hold the same address, or a lookup
    // by linear index would reach another bit than the property does.
    GetTalkbackAssignment(linear) = MasterAddress(inBase + 13);
    AttachInformBehavior(ioStrip.mInjectTalkback, new TalkbackToAMasterInformMixEngine(
                                                      &ioStrip, MasterAddress(inBase + 13)));
    GetOscillatorAssignment(linear) = MasterAddress(inBase + 12);
    // Both inject switches share the one bit at inBase + 12, so each behaviour gets the strip as
    // well and not just the address.
    for (DM_Property<bool>* inject : {&ioStrip.mInject2Track, &ioStrip.mInjectOscillator})
        AttachInformBehavior(
            *inject, new Osc2TrackToAMasterInformMixEngine(&ioStrip, MasterAddress(inBase + 12)));
    // The switch and the level have no fields of their own: both behaviours get the same gain
    // word, along with the strip.
    AttachInformBehavior(ioStrip.mDirectOutIsOn,
                         new DirectOutIsOnInformMixEngine(&ioStrip, MasterAddress(inDirectOut)));
    AttachInformBehavior(ioStrip.mDirectOutLevel,
                         new DirectOutLevelInformMixEngine(&ioStrip, MasterAddress(inDirectOut)));
    AttachInformBehavior(ioStrip.mDirectOutPickOffPoint, new MasterDirectOutPickOffInformMixEngine(
                                                             MasterAddress(inDirectOut + 24)));
}

// Row 17: the membership masks at inAt and inAt + 24.
void LinkMemberships(DM_AudioMasterStrip& ioStrip, uint32_t inAt)
{
    AttachInformBehavior(ioStrip.mVCAMembership,
                         new VCAGroupMembershipInformMixEngine(&ioStrip, MasterAddress(inAt)));
    AttachInformBehavior(ioStrip.mMuteGroups,
                         new MuteGroupMembershipInformMixEngine(MasterAddress(inAt + 24)));
}

} // namespace

// The strip's own solo and its solo by VCA work on the same pair of bits. The mains strip has no
// call to this.
void LinkSolo(DM_AudioStrip& ioStrip, uint32_t inMuteBit, uint32_t inSoloBit)
{
    // A braced list in a range-for needs elements of one type, which the casts provide.
    for (DM_Property<bool>* solo : {static_cast<DM_Property<bool>*>(&ioStrip.mIsSoloed),
                                    static_cast<DM_Property<bool>*>(&ioStrip.mIsSoloedByVCA)})
        AttachInformBehavior(*solo, new SoloBoolInformMixEngine(&ioStrip, MasterAddress(inMuteBit),
                                                                MasterAddress(inSoloBit)));
}

void LinkAlignment(DM_Property<int32_t>& ioAlignment, uint32_t inFlag, uint32_t inBit)
{
    // The behaviour's constructor takes the address first and the flag second, the reverse of this
    // function. Both are uint32_t, so swapped arguments would still compile.
    AttachInformBehavior(ioAlignment,
                         new MtxZKAlignmentInformMixEngine(MasterAddress(inBit), inFlag));
}

// From inBase the words are the switch bits, fader at 24, delay at 48, direct-out gain at 72,
// pick-off at 96, the two memberships at 120 and 144, and the alignments at 168 and 192.
void LinkMainsStrip(DM_LCRMasterStrip& ioStrip, uint32_t inBase)
{
    AttachInformBehavior(ioStrip.mFader,
                         new SInt32InformOutputDSPResyncLowLatency(MasterAddress(inBase + 24)));
    LinkDelay(ioStrip, inBase);
    AttachInformBehavior(ioStrip.mPhaseIsInverted,
                         new BoolInformMixEngine(MasterAddress(inBase + 1)));
    LinkMute(ioStrip, inBase);
    LinkInjectAndDirectOut(ioStrip, inBase, inBase + 72);
    LinkStripInserts(ioStrip);
    LinkMemberships(ioStrip, inBase + 120);
    LinkAlignment(ioStrip.mBusDelays[0], 1, inBase + 168);
    LinkAlignment(ioStrip.mBusDelays[1], 0, inBase + 192);
}

// The pan and its width take the words at 48 and 72, so the direct out starts at 96 and the
// memberships at 144, one word later than on the other masters. Without inWithWidth the word at 72
// is left unlinked, but the later offsets stay where they are.
void LinkGroupStrip(DM_GroupMasterStrip& ioStrip, uint32_t inBase, bool inWithWidth)
{
    LinkFaderAndPhase(ioStrip, inBase);
    LinkMute(ioStrip, inBase);
    LinkSolo(ioStrip, inBase + 3, inBase + 2);
    AttachInformBehavior(ioStrip.mMainPan, new SInt32InformMixEngine(MasterAddress(inBase + 48)));
    if (inWithWidth)
        AttachInformBehavior(ioStrip.mMainPanWidth,
                             new SInt32InformMixEngine(MasterAddress(inBase + 72)));
    // This assignment and the next one also raise gDelayCompDirty through their behaviours, which
    // a plain BoolInformMixEngine would not do.
    AttachInformBehavior(ioStrip.mLRBusIsAssigned,
                         new MainLRBusIsAssignedInformMixEngine(MasterAddress(inBase + 9)));
    AttachInformBehavior(ioStrip.mCMonoBusIsAssigned,
                         new MainCMBusIsAssignedInformMixEngine(MasterAddress(inBase + 10)));
    LinkInjectAndDirectOut(ioStrip, inBase, inBase + 96);
    LinkStripInserts(ioStrip);
    // Only the first of the three bus delays is linked without a flag; the other two carry 1 and
    // 0, as the mains strip's pair does.
    AttachInformBehavior(ioStrip.mBusDelays[0],
                         new SInt32InformMixEngine(MasterAddress(inBase + 192)));
    LinkAlignment(ioStrip.mBusDelays[1], 1, inBase + 216);
    LinkAlignment(ioStrip.mBusDelays[2], 0, inBase + 240);
    LinkMemberships(ioStrip, inBase + 144);
}

// With the delay at 48 and no pan, this has the mains strip's offsets up to the memberships, and
// no alignment words follow them.
void LinkAuxStrip(DM_AuxMasterStrip& ioStrip, uint32_t inBase)
{
    LinkFaderAndPhase(ioStrip, inBase);
    LinkMute(ioStrip, inBase);
    LinkSolo(ioStrip, inBase + 3, inBase + 2);
    LinkDelay(ioStrip, inBase);
    LinkInjectAndDirectOut(ioStrip, inBase, inBase + 72);
    LinkStripInserts(ioStrip);
    LinkMemberships(ioStrip, inBase + 120);
}

void LinkMatrixStrip(DM_MatrixMasterStrip& ioStrip, uint32_t inBase, int32_t inIndex,
                     DM_Property<bool>& inPairLinked)
{
    LinkFaderAndPhase(ioStrip, inBase);
    LinkMute(ioStrip, inBase);
    LinkSolo(ioStrip, inBase + 3, inBase + 2);
    LinkDelay(ioStrip, inBase);
    AttachInformBehavior(ioStrip.mUserSource,
                         new MatrixZKSourceInformMixEngine(ioStrip.mUserSource, ioStrip));
    for (uint32_t k = 0; k < uint32_t(cNumberMatrixSends); ++k)
    {
        DM_MatrixSend& send = ioStrip.mSends[k];
        // The sends lie outside the strip's own block, 72 bits apart, with the gain word 24 bits
        // before the switch address. Strip 1, send 2 gives 119856 + 864 + 144 = 120864, so its
        // gain is at 120840 and its second switch address is 120888. The 864 bits per strip have
        // room for 12 sends; more would run into the next strip's.
        const uint32_t switchBlock = 119856 + 864 * uint32_t(inIndex) + 72 * k;
        // The handler is kept with the level, though it is also given the pan and the pair's link
        // switch. Its last argument is true for even indices, so strips 0 and 1 get opposite
        // values.
        KeepWithProperty(send.mLevel, std::make_unique<ME_MatrixLinkingSourceGainHandler>(
                                          MasterAddress(switchBlock - 24), send.mLevel, send.mPan,
                                          inPairLinked, inIndex % 2 == 0));
        KeepWithProperty(send.mIsOn,
                         std::make_unique<DM_MatrixSourceOnOffChanger>(
                             send, MasterAddress(switchBlock), MasterAddress(switchBlock + 24)));
    }
    LinkInjectAndDirectOut(ioStrip, inBase, inBase + 72);
    LinkStripInserts(ioStrip);
    LinkMemberships(ioStrip, inBase + 120);
    AttachInformBehavior(ioStrip.mAlignment,
                         new SInt32InformMixEngine(MasterAddress(inBase + 168)));
}

void LinkZKStrip(DM_ZKMasterStrip& ioStrip, uint32_t inBase, int32_t inIndex)
{
    LinkFaderAndPhase(ioStrip, inBase);
    AttachInformBehavior(ioStrip.mMainPan, new SInt32InformMixEngine(MasterAddress(inBase + 48)));
    LinkMute(ioStrip, inBase);
    LinkSolo(ioStrip, inBase + 3, inBase + 2);
    AttachInformBehavior(ioStrip.mUserSource,
                         new MatrixZKSourceInformMixEngine(ioStrip.mUserSource, ioStrip));
    // Each strip has 1152 bits of sends, 96 for each, which is room for 12. Strip 1, send 2 has
    // its level at 126744 + 1152 + 192 = 128088 and its pan at 128112; this loop links nothing in
    // the send's other 48 bits.
    const uint32_t levels = 126744 + 1152 * uint32_t(inIndex);
    for (uint32_t k = 0; k < uint32_t(cNumberMatrixSends); ++k)
    {
        AttachInformBehavior(ioStrip.mSends[k].mLevel,
                             new SInt32InformMixEngine(MasterAddress(levels + 96 * k)));
        AttachInformBehavior(ioStrip.mSends[k].mPan,
                             new SInt32InformMixEngine(MasterAddress(levels + 96 * k + 24)));
    }
    // One handler serves the whole strip, so it gets the address of the first send's level and is
    // kept with the fader, not with a send.
    KeepWithProperty(ioStrip.mFader, std::make_unique<DM_ZKStrip_OnOffSourceHandler>(
                                         ioStrip, MasterAddress(levels)));
    LinkInjectAndDirectOut(ioStrip, inBase, inBase + 72);
    LinkStripInserts(ioStrip);
    LinkMemberships(ioStrip, inBase + 120);
    AttachInformBehavior(ioStrip.mAlignment,
                         new SInt32InformMixEngine(MasterAddress(inBase + 168)));
}
