// Ask: a question to the user in a box on a thread of its own, so that the engine is not blocked;
// the line runs again each slice until the box is answered or its time is up.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdint>
#include <memory>

namespace
{
// Message-box styles and button results of the system's boxes.
constexpr uint32_t cAskStyleOK = 0;
constexpr uint32_t cAskStyleAbortRetryIgnore = 2;
constexpr uint32_t cAskStyleYesNo = 4;
constexpr uint32_t cAskTopMost = 0x40000;
// The values run from 1 to 7 without a gap, which the range check in Execute relies on.
enum EAskResult : int
{
    eAskResult_OK = 1,
    eAskResult_Cancel = 2,
    eAskResult_Abort = 3,
    eAskResult_Retry = 4,
    eAskResult_Ignore = 5,
    eAskResult_Yes = 6,
    eAskResult_No = 7,
};

class SE_CommandAsk : public SE_Command
{
public:
    explicit SE_CommandAsk(const SE_Parameters& inWords) : mWords(inWords) {}
    ~SE_CommandAsk() override { CloseDialog(); }
    // The first call shows the box and returns false; later calls poll it. True comes back once
    // the box is answered, has timed out or could not be shown.
    bool Execute() override
    {
        if (!mDialog)
            return ShowDialog();
        // The box's thread ends after its result is set; the box itself goes before that.
        if (mDialog->IsRunning())
        {
            // A deadline of 0 means no timeout, so the box is then polled until its thread ends.
            if (mDeadline == 0 || Cmn_Time::GetInMilliseconds() < mDeadline)
                return false;
            Answer().SetText("");
            CloseDialog();
            return true;
        }
        // Read before CloseDialog, which destroys the dialog. A result outside 1 to 7 leaves the
        // script's variable as it was.
        const int result = mDialog->GetResult();
        if (Cmn_VERIFY(result >= eAskResult_OK && result <= eAskResult_No))
            Answer().SetText(LabelOf(result));
        CloseDialog();
        return true;
    }
    // A stopped or restarted script leaves no old box behind.
    void Reset() override { CloseDialog(); }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        constexpr ESE_WordType s = eSE_WordType_String;
        return SE_CheckArguments(inWords, 4, 7, eSE_WordType_Variable, s, s, eSE_WordType_Number, s,
                                 s, s)
                   ? new SE_CommandAsk(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Ask V S1 S2 F [S3 [S4 [S5]]]",
                    "Ask the user with a message box:", gSE_HelpLinked);
        SE_HelpLine("", "V is the result: the label of the button pressed,", gSE_HelpLinked);
        SE_HelpLine("", "S1 is the title,", gSE_HelpLinked);
        SE_HelpLine("", "S2 is the question,", gSE_HelpLinked);
        SE_HelpLine("", "F is a timeout, 0 if you don't want any,", gSE_HelpLinked);
        SE_HelpLine("", "S3 is the potential first button,", gSE_HelpLinked);
        SE_HelpLine("", "S4 is the potential second button,", gSE_HelpLinked);
        SE_HelpLine("", "S5 is the potential third button.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    // Evaluates the words, opens the box and sets the deadline. The return value is the one
    // Execute hands on: false while the question is open, true when showing it failed and the
    // script goes on with an empty answer.
    bool ShowDialog()
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        Cmn_String caption;
        Cmn_String question;
        engine.EvalString(mWords[2], caption);
        engine.EvalString(mWords[3], question);
        for (uint32_t i = 0; i < 3; ++i)
        {
            // Labels start at word 5. "Ask answer T Q 10 Yes No" has 7 words: 7 > 5 and 7 > 6 give
            // the first two labels, 7 > 7 fails for the third.
            mHasLabel[i] = mWords.Size() > 5 + i;
            mLabels[i] = "";
            if (mHasLabel[i])
                engine.EvalString(mWords[5 + i], mLabels[i]);
        }
        // The number of labels picks the buttons: three give Abort/Retry/Ignore, two give Yes/No,
        // one or none gives OK. The style also decides which result codes LabelOf has to map back.
        const uint32_t style = mHasLabel[1] && mHasLabel[2] ? cAskStyleAbortRetryIgnore
                               : mHasLabel[1]               ? cAskStyleYesNo
                                                            : cAskStyleOK;
        mDialog = std::make_unique<Cmn_WaitDialog>(question, caption, style | cAskTopMost,
                                                   LabelOrNone(0), LabelOrNone(1), LabelOrNone(2));
        if (!mDialog->Show())
        {
            engine.ScriptWarning("The question '%s' could not be shown.\n", question.c_str());
            Answer().SetText("");
            CloseDialog();
            return true;
        }
        // Evaluated after the box is up, so the time counts from there. 2.5 gives a deadline 2500
        // ms from now; zero or a negative number gives none.
        const double seconds = engine.EvalDouble(mWords[4]);
        mDeadline =
            seconds > 0 ? Cmn_Time::GetInMilliseconds() + static_cast<uint64_t>(seconds * 1000) : 0;
        return false;
    }
    // Null marks a label the script did not give, as distinct from one that evaluates to empty
    // text. The pointer leads into mLabels and holds until that label changes.
    const char* LabelOrNone(uint32_t inIndex) const
    {
        return mHasLabel[inIndex] ? mLabels[inIndex].c_str() : nullptr;
    }
    // Maps a result to the label by button position: OK, Abort and Yes are each the first button
    // of their style. With Yes/No, a result of 7 gives the second label. Cancel has no label and
    // gives empty text, as does OK when the script named no button.
    const Cmn_String& LabelOf(int inResult) const
    {
        static const Cmn_String sNone;
        switch (inResult)
        {
        case eAskResult_OK:
        case eAskResult_Abort:
        case eAskResult_Yes:
            return mLabels[0];
        case eAskResult_Retry:
        case eAskResult_No:
            return mLabels[1];
        case eAskResult_Ignore:
            return mLabels[2];
        default:
            return sNone;
        }
    }
    // The name is lower-cased before the lookup, so Answer and answer reach the same variable.
    SE_Value& Answer() const { return gSE_ScriptEngine.GetVariable(SE_LowerCased(mWords[1])); }
    // Does nothing harmful without a box, so each way out can call it. It also clears the
    // deadline, so that the next run of the line starts again with ShowDialog.
    void CloseDialog()
    {
        if (mDialog)
            mDialog->Close();
        mDialog.reset();
        mDeadline = 0;
    }

    // Word 0 is the command, 1 the variable, 2 the title, 3 the question, 4 the timeout and 5 to 7
    // the labels.
    const SE_Parameters mWords;
    // Set while a question is open; this is how Execute tells a first call from a poll.
    std::unique_ptr<Cmn_WaitDialog> mDialog;
    // Milliseconds of the common clock; 0 for none.
    uint64_t mDeadline = 0;
    Cmn_String mLabels[3];
    bool mHasLabel[3] = {};
};
SE_CommandRegistration SE_CommandAsk::sRegistration(
    "Ask", "Flow Control", &SE_CommandAsk::Create, &SE_CommandAsk::Help,
    "Ask answer \"Recall\" \"Recall the next snapshot?\" 10 \"Yes\" \"No\" // answer is \"Yes\", "
    "\"No\", or empty when nobody answered within 10 s.");
} // namespace
