/*
 * Sets the properties' bookkeeping flags at construction: all are taken out of the count of
 * unsaved changes, and those of the entries are marked changed as well.
 */
#include "Mixcore/Public/Messages/DM_LinkProgramSettings.h"

DM_LinkProgramEntry::DM_LinkProgramEntry()
{
    for (DM_PropertyBase* property :
         {static_cast<DM_PropertyBase*>(&mName), static_cast<DM_PropertyBase*>(&mValues[0]),
          static_cast<DM_PropertyBase*>(&mValues[1])})
    {
        property->SetNotCounted();
        property->MarkChanged();
    }
}

DM_LinkProgramSettings::DM_LinkProgramSettings()
{
    mMessenger.SetNotCounted();
    mIsEnabled.SetNotCounted();
    mSystemName.SetNotCounted();
    mTCPPort.SetNotCounted();
}
