#include "Platform/Plt_SystemActions.h"

#include <cerrno>

Plt_SystemActions::~Plt_SystemActions() = default;

Plt_RecordingSystemActions::Plt_RecordingSystemActions()
{
    mPrevious = Plt_SetSystemActions(this);
}

Plt_RecordingSystemActions::~Plt_RecordingSystemActions()
{
    Plt_SetSystemActions(mPrevious);
}

bool Plt_RecordingSystemActions::Open(const std::string& inVerb, const std::string& inFile,
                                      const std::vector<std::string>& inParameters,
                                      const std::string& inFolder, Plt_Process& outProcess)
{
    std::vector<std::string> standIn;
    bool result;
    {
        std::lock_guard<std::mutex> lock(mLock);
        Request request;
        request.mAction = "open";
        request.mVerb = inVerb;
        request.mFile = inFile;
        request.mParameters = inParameters;
        request.mFolder = inFolder;
        mRequests.push_back(std::move(request));
        standIn = mStandIn;
        result = mResult;
    }
    if (!result)
    {
        errno = ENOENT;
        return false;
    }
    if (standIn.empty())
        return true;
    standIn.push_back(inFile);
    return outProcess.Spawn(standIn, inFolder);
}

bool Plt_RecordingSystemActions::Power(EPlt_PowerAction inAction, bool inForce)
{
    std::lock_guard<std::mutex> lock(mLock);
    Request request;
    request.mAction = "power";
    request.mPower = inAction;
    request.mForce = inForce;
    mRequests.push_back(std::move(request));
    if (!mResult)
        errno = EPERM;
    return mResult;
}

bool Plt_RecordingSystemActions::RunTool(const std::vector<std::string>& inArguments,
                                         uint32_t /*inBoundMs*/, bool /*inEndWhenLate*/)
{
    std::lock_guard<std::mutex> lock(mLock);
    Request request;
    request.mAction = "tool";
    if (!inArguments.empty())
    {
        request.mFile = inArguments.front();
        request.mParameters.assign(inArguments.begin() + 1, inArguments.end());
    }
    mRequests.push_back(std::move(request));
    if (!mResult)
        errno = ENOENT;
    return mResult;
}

void Plt_RecordingSystemActions::SetStandIn(std::vector<std::string> inArguments)
{
    std::lock_guard<std::mutex> lock(mLock);
    mStandIn = std::move(inArguments);
}

void Plt_RecordingSystemActions::SetResult(bool inResult)
{
    std::lock_guard<std::mutex> lock(mLock);
    mResult = inResult;
}

std::vector<Plt_RecordingSystemActions::Request> Plt_RecordingSystemActions::Requests()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRequests;
}
