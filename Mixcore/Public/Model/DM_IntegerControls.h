// Controls that hold a plain number: choices, indexes, counts and times. They step by one and,
// apart from the delay, map linearly onto the external integer. What each index means belongs to
// the owner of the control.
#pragma once

#include "Mixcore/Public/Model/DM_Control.h"

class DM_IntegerControl : public DM_Control
{
public:
    using DM_Control::DM_Control;
    int32_t GetStepSize(bool inFine) const override { return 1; }
    Cmn_String GetValueText(int32_t inValue) const override;
};

#define DM_INTEGER_CONTROL(inName)                                                                 \
    class inName : public DM_IntegerControl                                                        \
    {                                                                                              \
    public:                                                                                        \
        inName();                                                                                  \
    };
DM_INTEGER_CONTROL(DM_PlugInRackPos)
DM_INTEGER_CONTROL(DM_MuteGroupIndexToAssignTo)
DM_INTEGER_CONTROL(DM_MeterDecayTimeControl)
DM_INTEGER_CONTROL(DM_DirectOutPickOffPoint)
DM_INTEGER_CONTROL(DM_AuxBusPrePickOffPoint)
DM_INTEGER_CONTROL(DM_CSACSDynamicsAccess)
DM_INTEGER_CONTROL(DM_CSScribbleViewingAngle)
DM_INTEGER_CONTROL(DM_GUIActivePage)
DM_INTEGER_CONTROL(DM_Matrix1To8Sources)
DM_INTEGER_CONTROL(DM_TBOscSectionView)
DM_INTEGER_CONTROL(DM_FaderBankIndex)
DM_INTEGER_CONTROL(DM_FXReturnsInBank)
DM_INTEGER_CONTROL(DM_CSMasterStripTopMode)
DM_INTEGER_CONTROL(DM_CSMasterStripBottomMode)
DM_INTEGER_CONTROL(DM_CSInputStripBottomRotaryMode)
DM_INTEGER_CONTROL(DM_CSInputStripTopRotaryMode)
DM_INTEGER_CONTROL(DM_CSMasterMeterMode)
DM_INTEGER_CONTROL(DM_CS31BandEQBankUnderControl)
DM_INTEGER_CONTROL(DM_MatrixSendSourceControl)
DM_INTEGER_CONTROL(DM_TestSignalTypeControl)
DM_INTEGER_CONTROL(DM_MTCMode)
DM_INTEGER_CONTROL(DM_CompLimKneeWidthControl)
DM_INTEGER_CONTROL(DM_HWInsertPositionControl)
DM_INTEGER_CONTROL(DM_DelayCompensationMode)
DM_INTEGER_CONTROL(DM_DelayDisplayUnit)
#undef DM_INTEGER_CONTROL

// "6 dB"
class DM_ClipMarginControl : public DM_IntegerControl
{
public:
    DM_ClipMarginControl();
    Cmn_String GetValueText(int32_t inValue) const override;
};

// "2 sec"
class DM_MeterHoldTimeOutControl : public DM_IntegerControl
{
public:
    DM_MeterHoldTimeOutControl();
    Cmn_String GetValueText(int32_t inValue) const override;
};

// Channels 0-15 shown as 1-16.
class DM_MIDIChannelNumber : public DM_IntegerControl
{
public:
    DM_MIDIChannelNumber();
    Cmn_String GetValueText(int32_t inValue) const override;
};

class DM_MTCFrameRate : public DM_IntegerControl
{
public:
    DM_MTCFrameRate();
    Cmn_String GetValueText(int32_t inValue) const override;
};

// Delay in samples at 48 kHz. The owner sets the maximum; the first 10 ms take the bottom 2/7 of
// the travel unless the owner clears the two-segment flag.
class DM_DelayControl : public DM_IntegerControl
{
public:
    DM_DelayControl();
    Cmn_String GetValueText(int32_t inValue) const override;
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;

    void SetMaximum(int32_t inMaximum) { SetLimits(0, inMaximum, 0); }
    void SetTwoSegment(bool inTwoSegment) { mTwoSegment = inTwoSegment ? 1 : 0; }

    // Conversions between samples and tenths of the display unit (0 ms, 1 feet, 2 metres, 3 or any
    // other samples).
    static int32_t SamplesToDisplayTenths(int32_t inSamples, int32_t inUnit);
    static int32_t DisplayTenthsToSamples(int32_t inTenths, int32_t inUnit);
    static Cmn_String DelayText(int32_t inSamples, int32_t inUnit);
    // The console's current display unit.
    static int32_t GetDisplayUnit();

private:
    uint8_t mTwoSegment = 1;
};

// A time in tenths of a millisecond: "12.5 ms", or "1.25 s" from 100 ms.
Cmn_String DM_TenthsOfAMillisecondText(int32_t inTenths);
