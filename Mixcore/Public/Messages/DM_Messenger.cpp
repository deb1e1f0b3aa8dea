/*
 * Builds the texts that a messenger carries and hands each to SendTextMessage with the mask of its
 * one destination.
 */
#include "Mixcore/Public/Messages/DM_Messenger.h"

#include "Mixcore/Public/Messages/DM_CommandMessage.h"

bool DM_Messenger::SendLinkSnapshotRecalled(const Cmn_String& inName, uint64_t inSnapshotUID,
                                            uint32_t inSnapshotID)
{
    if (GetPreviewMode() == ePreviewMode_Preview)
        return false;
    // The order of the pushes is the message's format: the receiver pops in reverse, kind first.
    Cmn_String message;
    message.Push(inName);
    message.Push(inSnapshotUID);
    message.Push(inSnapshotID);
    message.Push("TolvaLinkSnapshotRecalled");
    return SendTextMessage(message, kClientMask_Link);
}

bool DM_Messenger::SendCommandMessageLocally(int32_t inDomain, int32_t inCommand,
                                             int32_t inArgument1, int32_t inArgument2,
                                             int32_t inArgument3)
{
    const DM_Command command{inDomain, inCommand, {inArgument1, inArgument2, inArgument3}};
    SendTextMessage(DM_Commander::ConvertToString(command, Cmn_String()), kClientMask_DataModel);
    // The result of the send is dropped, so true does not tell whether a receiver took the
    // command.
    return true;
}
