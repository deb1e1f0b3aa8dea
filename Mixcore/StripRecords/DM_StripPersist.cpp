// Each strip kind's record of its own class, which handles the records of its whole class chain,
// base first: a channel writes "Strip", "AudioStrip", "InputStrip", "MicLineInputStrip". The strip
// type names the class: the console builds each array of strips from one class.
#include "Mixcore/StripRecords/DM_StripPersist.h"

#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

// Null until a console installs itself, so code that uses it has to test it first and have an
// answer ready for the case without one.
DM_IF_StripPersistConsole* DM_IF_StripPersistConsole::sConsole = nullptr;

void DM_StripPersist::Write(const DM_Strip& inStrip, St_Storage& outStorage)
{
    // The casts below are unchecked: they rely on the strip type matching the class the strip was
    // built from. A strip with the wrong type would be read as a class it is not.
    switch (inStrip.mStripType.GetType())
    {
    case eStripType_Input_MicLine:
        DM_MicLineStripRecord::Write(static_cast<const DM_MicLineInputStrip&>(inStrip), outStorage);
        break;
    // An FX return ends its chain at "InputStrip" and gets no "MicLineInputStrip" record.
    case eStripType_Input_FXReturn:
        DM_InputStripRecord::Write(static_cast<const DM_InputStrip&>(inStrip), outStorage);
        break;
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
        DM_AudioMasterStripRecord::Write(static_cast<const DM_AudioMasterStrip&>(inStrip),
                                         outStorage);
        break;
    case eStripType_Output_Matrix:
        DM_MatrixStripRecord::Write(static_cast<const DM_MatrixMasterStrip&>(inStrip), outStorage);
        break;
    // A ZK mix needs its own case although it also holds a matrix record: the matrix case would
    // leave out its limiter and lockouts.
    case eStripType_Output_ZK:
        DM_ZKStripRecord::Write(static_cast<const DM_ZKMasterStrip&>(inStrip), outStorage);
        break;
    case eStripType_Output_LCR:
        DM_LCRStripRecord::Write(static_cast<const DM_LCRMasterStrip&>(inStrip), outStorage);
        break;
    // Other types store the "Strip" record alone. A new strip type with more settings needs a case
    // here and in Read, or those settings are left out without any error.
    default:
        DM_StripRecord::Write(inStrip, outStorage);
        break;
    }
}

void DM_StripPersist::Read(DM_Strip& inOutStrip, St_Storage& inStorage, int32_t inMode,
                           DM_StripLoadContext& inOutContext)
{
    // The target strip's type picks the reader, not the storage. A channel's storage read into an
    // FX return therefore applies "Strip", "AudioStrip" and "InputStrip", and its
    // "MicLineInputStrip" is not looked at.
    switch (inOutStrip.mStripType.GetType())
    {
    case eStripType_Input_MicLine:
        DM_MicLineStripRecord::Read(static_cast<DM_MicLineInputStrip&>(inOutStrip), inStorage,
                                    inMode, inOutContext);
        break;
    case eStripType_Input_FXReturn:
        DM_InputStripRecord::Read(static_cast<DM_InputStrip&>(inOutStrip), inStorage, inMode,
                                  inOutContext);
        break;
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
        DM_AudioMasterStripRecord::Read(static_cast<DM_AudioMasterStrip&>(inOutStrip), inStorage,
                                        inMode, inOutContext);
        break;
    case eStripType_Output_Matrix:
        DM_MatrixStripRecord::Read(static_cast<DM_MatrixMasterStrip&>(inOutStrip), inStorage,
                                   inMode, inOutContext);
        break;
    case eStripType_Output_ZK:
        DM_ZKStripRecord::Read(static_cast<DM_ZKMasterStrip&>(inOutStrip), inStorage, inMode,
                               inOutContext);
        break;
    case eStripType_Output_LCR:
        DM_LCRStripRecord::Read(static_cast<DM_LCRMasterStrip&>(inOutStrip), inStorage, inMode,
                                inOutContext);
        break;
    // Matches the default of Write, so a strip saved with the "Strip" record alone is also read
    // from it alone.
    default:
        DM_StripRecord::Read(inOutStrip, inStorage, inMode, inOutContext);
        break;
    }
}

void DM_StripPersist::CopyMatrixSend(const DM_MatrixSend& inSource, DM_MatrixSend& outTarget)
{
    outTarget.mIsOn.RequestSetValue(inSource.mIsOn.GetValue());
    outTarget.mLevel.RequestSetValue(inSource.mLevel.GetValue());
    outTarget.mPan.RequestSetValue(inSource.mPan.GetValue());
    // The index is passed on as it stands, without the acceptance check that a stored index goes
    // through on loading.
    outTarget.mSource.RequestSetValue(inSource.mSource.GetValue());
    // The matrix record holds no solo state for its sends, so this copy carries a setting that
    // writing and reading the strip would not.
    outTarget.mIsSoloed.RequestSetValue(inSource.mIsSoloed.GetValue());
}
