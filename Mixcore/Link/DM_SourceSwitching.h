// The sources of matrix sends and of personal-monitor (ZK) mixes. A source word must never change
// in the DSP while its send is open, or the send clicks: each send's changer closes the send,
// waits, writes the new word, waits again and reopens it, through the deferred task list. While
// the console is still being linked to the engine a change goes straight in. Every change also
// marks the delay compensation for its next run.
#pragma once

#include "LSCmn/Cmn_DelayedAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <array>
#include <cstdint>
#include <memory>

struct DM_MatrixSend;
class DM_ZKMasterStrip;

// The on bit and source word of one send: written through the switch, 40 ms settling after each.
class DM_SourceOnOffChanger final : public Cmn_SuspendableSwitch
{
public:
    // The switch starts in inInitialState; the source word is written at once and the source's
    // behaviour appended.
    DM_SourceOnOffChanger(DM_Property<int32_t>& inSourceIndex, uint32_t inOnBitAddress,
                          uint32_t inSourceWordAddress, bool inInitialState);

    // The owner's requests: each runs the switch.
    void SetRequested(bool inOn);
    void RequestUpdate();

    // On the source index (appended by the constructor, not primed): an update is requested.
    class SourceIndexChange final : public DM_ValueChangedBehavior<int32_t>
    {
    public:
        explicit SourceIndexChange(DM_SourceOnOffChanger& inChanger) : mChanger(inChanger) {}
        void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

    private:
        DM_SourceOnOffChanger& mChanger;
    };

protected:
    uint32_t Switch(bool inOn) override;
    uint32_t ChangeWhileOff() override;
    int32_t ChangeCondition() override;

private:
    const DM_Property<int32_t>& mSourceIndex;
    uint32_t mOnBitAddress;
    uint32_t mSourceWordAddress;
};

// One matrix send: its on switch and source index drive its changer.
class DM_MatrixSourceOnOffChanger
{
public:
    // Writes the send's on bit and source word as they are online; the behaviours are not primed.
    DM_MatrixSourceOnOffChanger(DM_MatrixSend& inSend, uint32_t inOnBitAddress,
                                uint32_t inSourceWordAddress);

    class OnOffChange final : public DM_ValueChangedBehavior<bool>
    {
    public:
        explicit OnOffChange(DM_SourceOnOffChanger& inChanger) : mChanger(inChanger) {}
        void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

    private:
        DM_SourceOnOffChanger& mChanger;
    };
    const DM_SourceOnOffChanger& GetChanger() const { return mChanger; }

private:
    DM_SourceOnOffChanger mChanger;
};

// The twelve sources of a personal-monitor mix, with its solo rule: a soloed source is always
// heard, and while any source is soloed the others are silent.
class DM_ZKStrip_OnOffSourceHandler
{
public:
    static constexpr int32_t kNumSources = 12;

    // inAddress: the mix's block; source i's on bit at + 48 + 96 i, its word at + 72 + 96 i.
    DM_ZKStrip_OnOffSourceHandler(DM_ZKMasterStrip& inStrip, uint32_t inAddress);

    // Source i's effective state to its changer.
    void UpdateSource(int32_t inSource);
    void UpdateAllSources();

    class OnOffChange final : public DM_ValueChangedBehavior<bool>
    {
    public:
        OnOffChange(DM_ZKStrip_OnOffSourceHandler& inHandler, int32_t inSource)
            : mHandler(inHandler), mSource(inSource)
        {
        }
        void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

    private:
        DM_ZKStrip_OnOffSourceHandler& mHandler;
        int32_t mSource;
    };
    class SoloChange final : public DM_ValueChangedBehavior<bool>
    {
    public:
        explicit SoloChange(DM_ZKStrip_OnOffSourceHandler& inHandler) : mHandler(inHandler) {}
        void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

    private:
        DM_ZKStrip_OnOffSourceHandler& mHandler;
    };

    const DM_SourceOnOffChanger& GetChanger(int32_t inSource) const { return *mChangers[inSource]; }

private:
    DM_ZKMasterStrip& mStrip;
    std::array<std::unique_ptr<DM_SourceOnOffChanger>, kNumSources> mChangers;
};

// The gain of a matrix send whose source is half of a linked pair: the send's level with the pan
// law's factor for its side added while the pair is linked, the send's level alone otherwise.
// It follows the level, the pan and the link switch (their values, not their online values).
class ME_MatrixLinkingSourceGainHandler
{
public:
    // Appends its notifiers to the three value chains and writes the gain once.
    ME_MatrixLinkingSourceGainHandler(uint32_t inAddress, DM_Property<int32_t>& inGain,
                                      DM_Property<int32_t>& inPan, DM_Property<bool>& inLinked,
                                      bool inFirstSide);

    // Computes the gain and writes it as a 24-bit field.
    void Update();
    // The gain in tenths of a dB for these values; the DSP's minus infinity at -144.0 dB or less.
    static int32_t Gain(int32_t inGain, int32_t inPan, bool inLinked, bool inFirstSide);

private:
    void OnLevel(const int32_t&) { Update(); }
    void OnLink(const bool&) { Update(); }

    uint32_t mAddress;
    const DM_Property<int32_t>& mGain;
    const DM_Property<int32_t>& mPan;
    const DM_Property<bool>& mLinked;
    bool mFirstSide;
};
