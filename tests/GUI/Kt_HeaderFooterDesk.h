// The header and the footer on the headless display, over console properties of their own (no
// console object): the test sets their values directly and reads the requests the GUI sends from
// a recording writer.
#pragma once

#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUIHeader.h"
#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <cstring>
#include <memory>
#include <vector>

namespace KtGUI
{
using Bytes = std::vector<uint8_t>;

// The console values, numbered from 1 in this order.
struct FrameProperties
{
    FrameProperties()
    {
        bindings.mActivePage = &activePage;
        bindings.mConfigMode = &configMode;
        bindings.mCurrentSnapshot = &currentSnapshot;
        bindings.mLastRecalledSnapshot = &lastRecalled;
        bindings.mRecalledSnapshotFlag = &recalledFlag;
        bindings.mTimeCodeSource = &timeCodeSource;
        bindings.mFrameRate = &frameRate;
        bindings.mGeneratorState = &generatorState;
        bindings.mTimeCodeDetected = &timeCodeDetected;
        bindings.mCurrentTimeCode = &currentTimeCode;
        bindings.mScriptState = &scriptState;
        bindings.mRackState = &rackState;
    }

    Kt::Kt_PropertyWorld world;      // before the properties: it resets the numbering
    DM_Property<int32_t> activePage; // 1
    DM_Property<bool> configMode;    // 2
    DM_Property<DM_SnapshotTarget> currentSnapshot; // 3
    DM_Property<int32_t> lastRecalled;              // 4
    DM_Property<bool> recalledFlag;                 // 5
    DM_Property<int32_t> timeCodeSource;            // 6
    DM_Property<int32_t> frameRate;                 // 7
    DM_Property<EMTCGenerateState> generatorState;  // 8
    DM_Property<bool> timeCodeDetected;             // 9
    DM_Property<DM_TimeCode> currentTimeCode;       // 10
    DM_Property<ESE_State> scriptState;             // 11
    DM_Property<EFX_RackState> rackState;           // 12
    DM_Commander commander;                         // 13: the shell's
    GUI_HeaderFooterProperties bindings;
};

// A kind-1 request: the 4-byte header (ID, kind 1 in the top byte) and the value's bytes.
template <class T> Bytes Request(uint32_t inID, const T& inValue)
{
    Bytes bytes{static_cast<uint8_t>(inID), static_cast<uint8_t>(inID >> 8),
                static_cast<uint8_t>(inID >> 16), 0x01};
    const auto* value = reinterpret_cast<const uint8_t*>(&inValue);
    bytes.insert(bytes.end(), value, value + sizeof(T));
    return bytes;
}

class HeaderFooterDesk : public KtLog::ReportTest<>
{
protected:
    HeaderFooterDesk()
        : mDesk(mDisplay, [this](const Kt::Raw& inInput) { mDisplay.Inject(inInput); })
    {
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mShell.commander = &mProperties.commander;
    }
    ~HeaderFooterDesk() override { DM_PropertyBase::SetRequestWriter(nullptr); }

    // Both windows, as the program makes them (without their background window).
    void Create()
    {
        mHeader = std::make_unique<GUIHeader>(mProperties.bindings);
        ASSERT_TRUE(mHeader->CreateHeader(nullptr));
        mFooter = std::make_unique<GUIFooter>(mProperties.bindings, &mMessages);
        ASSERT_TRUE(mFooter->CreateFooter(nullptr));
        mMessages.SetDisplay(mFooter.get());
        mDesk.Pump();
    }
    // Screen coordinates of a point of the footer.
    static Plt_Point InFooter(int32_t inX, int32_t inY)
    {
        return {inX + GUIFooter::cFrame.left, inY + GUIFooter::cFrame.top};
    }

    FakeShell mShell;
    FrameProperties mProperties;
    Kt::Kt_RecordingWriter mWriter;
    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk;
    GUI_FooterMessages mMessages;
    std::unique_ptr<GUIHeader> mHeader;
    std::unique_ptr<GUIFooter> mFooter;
};
} // namespace KtGUI
