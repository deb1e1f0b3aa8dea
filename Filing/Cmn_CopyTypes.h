// The copy handler's interface: its results, failure codes, progress reports and the one handler
// of the program.
#pragma once

#include "Platform/Plt_Wait.h"

#include <cstdint>

enum ECopyType : int32_t
{
    eCopyType_MergeCopy = 0,
    eCopyType_ExactCopy = 1,
    eCopyType_Sync = 2,
};

enum ECopyPhase : int32_t
{
    eCopyPhase_idle = 0,
    eCopyPhase_multicopyPrepare = 1,
    eCopyPhase_Working = 2,
    eCopyPhase_AsyncIOPending = 3,
};

// The result of every operation and the kind of every report.
enum ECopyProgress : int32_t
{
    eCopyProgress_Message = 0,
    eCopyProgress_InProgress = 1,
    eCopyProgress_Complete = 2,
    eCopyProgress_Failure = 3,
};

enum ECopyFailure : int32_t
{
    eCopyFailure_General = -1,
    eCopyFailure_DiskFull = 1,
    eCopyFailure_DiskGone = 2,
    eCopyFailure_ReadOnly = 3,
};

// Report kind (ECopyProgress), a text valid during the call only, and a value.
using CopyProgressCallback = void (*)(int32_t inKind, const char* inText, int32_t inValue);

// Paths are absolute; a result of eCopyProgress_Failure has been reported already.
class IF_CopyHandler
{
public:
    virtual ~IF_CopyHandler() = default;
    virtual ECopyProgress MergeCopy(const char* inSource, const char* inDestination,
                                    CopyProgressCallback inCallback) = 0;
    virtual ECopyProgress ExactCopy(const char* inSource, const char* inDestination,
                                    CopyProgressCallback inCallback) = 0;
    virtual ECopyProgress BeginMultiMergeCopy(const char* inSourceRoot,
                                              const char* inDestinationRoot,
                                              CopyProgressCallback inCallback) = 0;
    virtual ECopyProgress BeginMultiExactCopy(const char* inSourceRoot,
                                              const char* inDestinationRoot,
                                              CopyProgressCallback inCallback) = 0;
    virtual ECopyProgress AddToMultiCopy(const char* inPath, bool inDuplicate) = 0;
    virtual ECopyProgress ExecuteMultiCopy() = 0;
    virtual ECopyProgress Sync(const char* inFirst, const char* inSecond,
                               CopyProgressCallback inCallback) = 0;
    virtual bool IsBusy() const = 0;
    virtual bool Cancel() = 0;
    virtual ECopyProgress WaitAndContinue() = 0;
    virtual ECopyProgress RunToCompletion() = 0;
    // The event of the outstanding transfer; no descriptor when none is outstanding.
    virtual Plt_Waitable GetAsyncIOHandle() const = 0;
    // A free name for a copy beside an existing file or folder, in a buffer of cMaxPath + 1.
    virtual bool MakeCopyName(const char* inPath, char* outBuffer) const = 0;

    static constexpr int32_t cMaxPath = 259;
};

// The program's one copy handler; null while none exists.
extern IF_CopyHandler* gIF_CopyHandler;
