// A clipboard that keeps what it was given, and can refuse either step; installed for its lifetime.
#pragma once

#include "Platform/Plt_Clipboard.h"

#include <string>
#include <vector>

class Kt_RecordingClipboard : public Plt_ClipboardBackend
{
public:
    Kt_RecordingClipboard() { mPrevious = Plt_SetClipboardBackend(this); }
    ~Kt_RecordingClipboard() override { Plt_SetClipboardBackend(mPrevious); }
    Kt_RecordingClipboard(const Kt_RecordingClipboard&) = delete;
    Kt_RecordingClipboard& operator=(const Kt_RecordingClipboard&) = delete;

    bool Open() override { return mOpens; }
    void Empty() override { mTexts.emplace_back(); }
    bool SetText(const std::string& inText) override
    {
        if (!mAccepts)
            return false;
        mTexts.back() = inText;
        return true;
    }
    bool GetText(std::string& outText) override
    {
        if (mTexts.empty())
            return false;
        outText = mTexts.back();
        return true;
    }

    bool mOpens = true;
    bool mAccepts = true;
    // One entry per emptying, holding the text set after it.
    std::vector<std::string> mTexts;

private:
    Plt_ClipboardBackend* mPrevious = nullptr;
};
