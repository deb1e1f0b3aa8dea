/*
 * Connects an alert with its console property in both directions. Values and texts arrive at the
 * behaviour in the property's chain, which forwards them to the alert, while button presses leave
 * through SendResponse as requests. Alert and behaviour hold pointers to each other, and each
 * destructor clears the other's pointer, so they may be destroyed in either order.
 */
#include "GUI/Client/GUI_DMAlert.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstdlib>

namespace
{
constexpr int32_t cLeftResponse = 5;
constexpr int32_t cRightResponse = 6;
constexpr int32_t cFarLeftResponse = 7;
// Reported for each kind of refused message: empty, unknown letter or type out of range.
constexpr const char* cBadCommand = "type >= eAlertType_First && type <= eAlertType_Last";
} // namespace

GUI_DMAlert::GUI_DMAlert(DM_Property<EAlertControl>& inProperty, int32_t inType,
                         const Cmn_String& inTitle, const Cmn_String& inText,
                         const Cmn_String& inLeft, const Cmn_String& inRight)
    : GUI_Alert(inType, inTitle, inText, inLeft, inRight), mProperty(inProperty),
      mBehavior(new GUI_DMAlertBehavior(this))
{
    SetResponses(cLeftResponse, cRightResponse, cFarLeftResponse);
    mProperty.AddValueChangedBehavior(mBehavior, true);
}

GUI_DMAlert::~GUI_DMAlert()
{
    if (mBehavior != nullptr)
        mBehavior->mAlert = nullptr;
}

// Returns false when there is no writer, otherwise the result of the request. The code travels as
// its raw four bytes.
bool GUI_DMAlert::SendResponse(int32_t inCode) const
{
    if (DM_PropertyBase::GetRequestWriter() == nullptr)
        return false;
    return mProperty.RequestRawValue(&inCode, sizeof inCode);
}

void GUI_DMAlert::OnText(const Cmn_String& inText)
{
    if (inText.IsEmpty())
    {
        Cmn_Assert::FailedVerify(cBadCommand, "GUI_Alert", __LINE__);
        return;
    }
    Cmn_String argument = inText;
    // "Disk full\nT" splits into the command T and, once the newline is stripped, the title "Disk
    // full".
    const char command = argument.PopLast();
    while (!argument.IsEmpty() && argument.Last() == '\n')
        argument.PopLast();
    switch (command)
    {
    case 'T':
        SetTitle(argument);
        break;
    case 'X':
        SetText(argument);
        break;
    case 'L':
        SetLeftButton(argument);
        break;
    case 'R':
        SetRightButton(argument);
        break;
    case 'F':
        SetFarLeftButton(argument);
        break;
    case 'Y':
    {
        const long type = std::atol(argument.c_str());
        // Checked while still a long, so that narrowing cannot turn an out-of-range number into a
        // valid type.
        if (type >= cTypeFirst && type <= cTypeLast)
            SetType(static_cast<int32_t>(type));
        else
            Cmn_Assert::FailedVerify(cBadCommand, "GUI_Alert", __LINE__);
        break;
    }
    case 'A':
        OnUpdateCommand();
        break;
    case 'M':
        OnMessageCommand(argument);
        break;
    default:
        Cmn_Assert::FailedVerify(cBadCommand, "GUI_Alert", __LINE__);
        break;
    }
}

GUI_DMAlertBehavior::~GUI_DMAlertBehavior()
{
    if (mAlert != nullptr)
        mAlert->mBehavior = nullptr;
}

void GUI_DMAlertBehavior::OnValueChanged(DM_Property<EAlertControl>*, const EAlertControl* inValue)
{
    // A notification without a value leaves the alert as it is.
    if (mAlert != nullptr && inValue != nullptr)
        mAlert->Respond(*inValue);
}

void GUI_DMAlertBehavior::OnText(const Cmn_String& inText)
{
    if (mAlert != nullptr)
        mAlert->OnText(inText);
}
