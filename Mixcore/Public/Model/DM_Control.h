// A control: a ranged 32-bit console setting that a user turns, steps or cross-fades. Besides its
// value it maps to and from the external integer, a signed 32-bit position over the whole 32-bit
// range from the bottom of its travel to the top, so that encoders, rotary panes, relative changes
// across strips and cross-fades treat every control alike whatever its unit.
//
// Controls live in the shared console block; the GUI reads their values, limits and ring modes in
// place and calls their mapping and text operations, while every change happens in the data model
// on its event-manager thread.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstddef>
#include <cstdint>

// One running cross-fade of one control. Running fades are saved raw, so the layout is fixed.
struct DM_XFadeInfo
{
    double mStartExtInt = 0;
    double mEndExtInt = 0;
    uint64_t mStartTime = 0; // milliseconds of the monotonic clock
    uint64_t mEndTime = 0;
    DM_StripType mStrip;
    uint16_t mPadding = 0;
    int32_t mControlNumber = 0; // within its strip; 0 is the fader
};
static_assert(sizeof(DM_XFadeInfo) == 40);
static_assert(offsetof(DM_XFadeInfo, mStartExtInt) == 0);
static_assert(offsetof(DM_XFadeInfo, mEndExtInt) == 8);
static_assert(offsetof(DM_XFadeInfo, mStartTime) == 16);
static_assert(offsetof(DM_XFadeInfo, mEndTime) == 24);
static_assert(offsetof(DM_XFadeInfo, mStrip) == 32);
static_assert(offsetof(DM_XFadeInfo, mControlNumber) == 36);

class DM_Control;

// What controls ask of the console object. The server console keeps the cross-fade tables and the
// strip-modifier pass; a client console has neither. Without a console object, nothing fades and
// the settings read as their defaults.
class DM_IF_ControlConsole
{
public:
    // The control's record in the table of the current preview mode, created (zero, strip None)
    // when absent; null where there are no tables.
    virtual DM_XFadeInfo* GetXFadeInfo(DM_Control* inControl) = 0;
    virtual void CancelXFade(DM_Control* inControl) = 0;
    // True while a strip-modifier pass runs.
    virtual bool IsInStripModifierPass() const = 0;
    // True when the property was already stamped in the current pass; else stamps it.
    virtual bool StampPropertyOnce(uint32_t inPropertyID) = 0;

    // Console settings that control texts and cross-fades depend on.
    virtual int32_t GetDelayDisplayUnit() const = 0; // 0 ms, 1 feet, 2 metres, 3 samples
    virtual int32_t GetTapTempoFormat() const = 0;   // 0 beats per minute, 1 milliseconds
    virtual bool IsPanFollowOn() const = 0;          // pans cross-fade with snapshots

    static DM_IF_ControlConsole* sConsole;

protected:
    ~DM_IF_ControlConsole() = default;
};

// LED-ring modes: how clients draw the ring of lights round a control's encoder.
enum ELEDRingMode : int32_t
{
    eLEDRingMode_Centred = 0,
    eLEDRingMode_CentredGain = 16,
    eLEDRingMode_FromBottom = 32,
    eLEDRingMode_FromTop = 48,
    eLEDRingMode_Narrow = 64,
    eLEDRingMode_Width = 80,
};

class DM_Control : public DM_RangeValue<int32_t>
{
public:
    DM_Control(int32_t inMinimum, int32_t inMaximum, int32_t inDefault, int32_t inLEDRingMode);

    // Clamps and stores, then stops any fade of this control: a direct change wins over a fade.
    bool SetValue(const int32_t& inValue) override;

    virtual int32_t GetStepSize(bool inFine) const { return 0; }
    // A twentieth (a hundredth when fine) of the external span.
    virtual int32_t GetExtIntStepSize(bool inFine) const;
    virtual bool IsInverted() const { return false; }
    virtual Cmn_String GetValueText(int32_t inValue) const = 0;
    virtual int32_t ValueToExtInt(int32_t inValue) const;
    virtual int32_t ExtIntToValue(int32_t inExtInt) const;
    // The store of SetValue without stopping fades; takes one change per strip-modifier pass.
    virtual bool SetClampedValue(int32_t inValue);
    virtual bool IsCrossFadeable() const { return false; }
    virtual void StartXFade(DM_StripType inStrip, int32_t inControlNumber, int32_t inTarget,
                            uint64_t inStartTime, uint64_t inEndTime);
    // Advances one fade to inNow; false once it has ended.
    virtual bool StepXFade(uint64_t inNow, DM_XFadeInfo& inXFadeInfo);
    // Recreates a fade saved at inAtTime so that it resumes at inNewStartTime.
    virtual void RetimeXFade(const DM_XFadeInfo& inXFadeInfo, uint64_t inAtTime,
                             uint64_t inNewStartTime);
    // True: a change spread over strips moves them by the same share of travel; false: by the same
    // number of units.
    virtual bool IsRelativeInExtInt() const { return true; }

    int32_t GetNormalizedValue() const { return ValueToExtInt(GetValue()); }
    int32_t GetOnlineNormalizedValue() const { return ValueToExtInt(GetOnlineValue()); }
    // Requests the value at an external integer.
    bool SetNormalizedValue(int32_t inExtInt) { return RequestSetValue(ExtIntToValue(inExtInt)); }
    // An encoder step of inDelta external integers. With inOnline the step edits the live value
    // during a preview.
    void ApplyExtIntDelta(int32_t inDelta, bool inOnline);

    int32_t GetLEDRingMode() const { return mLEDRingMode; }

    // The tap tempo is kept in thousandths.
    float GetThousandthsAsFloat() const { return GetValue() / 1000.0f; }
    bool RequestFloatAsThousandths(float inValue)
    {
        return RequestSetValue(static_cast<int32_t>(inValue * 1000.0f));
    }

    // Linear rescale between the limits and the whole external range.
    static int32_t LinearValueToExtInt(int32_t inMinimum, int32_t inMaximum, int32_t inValue);
    static int32_t LinearExtIntToValue(int32_t inMinimum, int32_t inMaximum, int32_t inExtInt);

protected:
    // Owners with variable limits: new limits and default, value raw-assigned to the default.
    void SetLimits(int32_t inMinimum, int32_t inMaximum, int32_t inDefault);

    int32_t mLEDRingMode;

private:
    // The value at an external integer given as a double (truncated).
    int32_t ValueAt(double inExtInt) const;
};
