#include "Platform/Plt_MessageBox.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
class Plt_HeadlessMessageBox : public Plt_MessageBoxBackend
{
public:
    int Show(const Plt_MessageBoxRequest& inRequest) override
    {
        const char* answer =
            inRequest.mButtonCount > 0 ? inRequest.mLabels[inRequest.mDefaultButton] : "none";
        Cmn_Trace("MessageBox without display: TITLE=%s\n MSG=%s\n answered %s\n",
                  inRequest.mCaption, inRequest.mText, answer);
        return inRequest.mButtonCount > 0 ? inRequest.mDefaultButton : -1;
    }
};

Plt_HeadlessMessageBox sHeadless;
Plt_MessageBoxBackend* sBackend = nullptr;
} // namespace

Plt_MessageBoxBackend::~Plt_MessageBoxBackend() = default;

int Plt_ShowMessageBox(const Plt_MessageBoxRequest& inRequest)
{
    return (sBackend ? sBackend : &sHeadless)->Show(inRequest);
}

Plt_MessageBoxBackend* Plt_SetMessageBoxBackend(Plt_MessageBoxBackend* inBackend)
{
    Plt_MessageBoxBackend* previous = sBackend;
    sBackend = inBackend;
    return previous;
}

int Plt_ScriptedMessageBox::Show(const Plt_MessageBoxRequest& inRequest)
{
    Shown shown{inRequest.mText, inRequest.mCaption, {}, inRequest.mDefaultButton};
    for (int i = 0; i < inRequest.mButtonCount; ++i)
        shown.mLabels.emplace_back(inRequest.mLabels[i]);
    mShown.push_back(std::move(shown));
    if (mAnswers.empty())
        return inRequest.mButtonCount > 0 ? inRequest.mDefaultButton : -1;
    int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}
