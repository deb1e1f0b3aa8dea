// The online forms of the strip-control operations run in preview mode 1 while a preview is on.
#include "Mixcore/ServerConsole/DM_StripControlOnline.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

namespace
{
// Records the operation and the preview mode it ran in; may change the mode itself.
class Kt_ModeRecordingControls : public DM_IF_StripControls
{
public:
    // Like the two overrides below, drops the flags, the strip and the control, so the test sees
    // only which operation ran, with which type and value, and in which mode.
    bool StepStripControl(bool, bool, DM_StripType, DM_PropertyBase*, int32_t inType,
                          int32_t inValue) override
    {
        return Record("step", inType, inValue);
    }
    bool SetStripControlRelative(bool, bool, DM_StripType, DM_PropertyBase*, int32_t inType,
                                 int32_t inValue) override
    {
        return Record("relative", inType, inValue);
    }
    bool SetStripControlAbsolute(bool, bool, DM_StripType, DM_PropertyBase*, int32_t inType,
                                 int32_t inValue) override
    {
        return Record("absolute", inType, inValue);
    }
    bool SetStripBoolControl(bool, bool, DM_StripType, DM_PropertyBase*, int32_t, bool) override
    {
        // Leaves no event, unlike the three operations above, since the test makes no on/off call.
        return false;
    }

    bool mChangeModeToOff = false;

private:
    bool Record(const char* inName, int32_t inType, int32_t inValue)
    {
        // The event is built before the mode can change below, so it holds the mode the operation
        // ran in, such as "step 0 -2 mode 1".
        Kt::gEvents.push_back(std::string(inName) + " " + std::to_string(inType) + " " +
                              std::to_string(inValue) + " mode " +
                              std::to_string(DM_PropertyBase::GetPreviewMode()));
        if (mChangeModeToOff)
            DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        return true;
    }
};

TEST(DM_StripControlOnlineTest, TheOnlineFlagReachesTheLiveValuesOnlyDuringAPreview)
{
    struct Case
    {
        EPreviewMode mMode;
        bool mOnline;
        bool mCallTurnsPreviewOff;
        // The mode as the number written into the event: 0 for off, 1 for online, 2 for preview.
        // Only a preview with the online flag set is shifted, from 2 to 1.
        int mModeDuringCall;
        EPreviewMode mModeAfter;
    } cases[] = {
        {ePreviewMode_Preview, true, false, 1, ePreviewMode_Preview},
        {ePreviewMode_Preview, false, false, 2, ePreviewMode_Preview},
        {ePreviewMode_Off, true, false, 0, ePreviewMode_Off},
        {ePreviewMode_Online, true, false, 1, ePreviewMode_Online},
        // A call that ends the preview itself keeps its mode.
        {ePreviewMode_Preview, true, true, 1, ePreviewMode_Off},
    };
    Kt::Kt_PropertyWorld world;
    // Only its address is handed through; the recording console never reads or changes it.
    DM_Property<int32_t> control;
    const DM_StripType strip(eStripType_Input_MicLine, 3);
    for (const Case& c : cases)
    {
        Kt_ModeRecordingControls console;
        console.mChangeModeToOff = c.mCallTurnsPreviewOff;
        Kt::gEvents.clear();
        DM_PropertyBase::SetPreviewMode(c.mMode, true);
        EXPECT_TRUE(
            DM_StepStripControlOnline(console, true, false, strip, &control, 0, -2, c.mOnline));
        EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), c.mModeAfter);
        // Set again before each further call, because in the last row the call before it left the
        // mode off and the next would then record mode 0 instead of 1.
        DM_PropertyBase::SetPreviewMode(c.mMode, true);
        EXPECT_TRUE(DM_SetStripControlRelativeOnline(console, true, false, strip, &control, 28, 5,
                                                     c.mOnline));
        DM_PropertyBase::SetPreviewMode(c.mMode, true);
        EXPECT_TRUE(DM_SetStripControlAbsoluteOnline(console, true, false, strip, &control, 119,
                                                     -60, c.mOnline));
        const std::string mode = " mode " + std::to_string(c.mModeDuringCall);
        // The whole list is compared, so each form must call its own operation exactly once, in
        // this order, with type and value unchanged. The second row, for example, expects "step 0
        // -2 mode 2" first.
        EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"step 0 -2" + mode, "relative 28 5" + mode,
                                                         "absolute 119 -60" + mode}));
    }
}
} // namespace
