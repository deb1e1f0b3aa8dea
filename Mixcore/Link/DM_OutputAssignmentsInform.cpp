/*
 * Turns an output assignment set into engine routing. The users go to the port maps first; then
 * each output's tap code is stored by its destination index and its field set locally, and one
 * block write after the loop sends all the fields together.
 */
#include "Mixcore/Link/DM_OutputAssignmentsInform.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"

#include <array>

void OutputAssignmentsInformMixEngine::OnValueChanged(DM_Property<DM_OutputAssignments>*,
                                                      const DM_OutputAssignments* inValue)
{
    std::array<DM_OutputUser, cMaxNumberOutputs> users;
    for (int32_t n = 1; n <= cMaxNumberOutputs; ++n)
        users[size_t(n - 1)] = inValue->GetNthAssignment(n);
    GetOutputPortMaps().UpdateOutputPorts(users.data());
    for (int32_t n = 1; n <= cMaxNumberOutputs; ++n)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(n);
        DM_OutputUser user;
        // The user is read only when GetAssignment found one; -1 stands for an output with no
        // user.
        const int32_t code = inValue->GetAssignment(output, user) ? GetOutputTapCode(user) : -1;
        const int32_t index = GetPatchBayDestinationCode(output, false);
        // Tested ahead of the range check so that such outputs are passed over without an
        // assertion.
        if (index >= eMI_NumTDMDestinations)
            continue; // not an output of the engine
        if (index >= cMaxNumberOutputs)
        {
            Cmn_Assert::FailedVerify("meOutputIndex < cMaxNumberOutputs", __FILE__, __LINE__);
            continue;
        }
        // WriteOutputDestination gets only the index, so the code has to be in the table before
        // the call.
        GetOutputAssignedSource(index) = code;
        WriteOutputDestination(index, true);
    }
    if (!gResyncWithMixEngine)
        CME_ImageTypes::WriteImageBlock(CME_TDMDestinationAddress(0),
                                        cTDMDestinationBits * cMaxNumberOutputs);
}
