// The set-value behaviours of the solo system and of the bus pairs' link switches: a strip's solo
// request, the solo operation type, the side-chain listens and the expander/gate keys, each
// handing its work to the server console, which keeps the solo counts and the pairs' settings.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_StripType.h"

class DM_ServerConsole;

// Solo on or off for the strip and its linked partner; a solo without the add-to-current-solos
// byte cancels the other solos first while auto cancel is on. Solo in place refuses output solos.
// The request itself is not stored.
class DM_SetStripSoloRequestValueBehavior : public DM_SetValueBehavior<DM_SoloRequest>
{
public:
    DM_SetStripSoloRequestValueBehavior(DM_ServerConsole& inConsole, DM_StripType inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<DM_SoloRequest>*, const DM_SoloRequest* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
};

// A channel's compressor or gate side-chain listen: one listener at a time on the console, which
// then holds its key-listen solo.
class DM_SetSidechainListenValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetSidechainListenValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// PFL, AFL or solo in place (traced). Solo in place starts with every solo cancelled and shows its
// alert while it is the type.
class DM_SetSoloOperationTypeValueBehavior : public DM_SetValueBehavior<ESoloOperationType>
{
public:
    explicit DM_SetSoloOperationTypeValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<ESoloOperationType>* inProperty,
                           const ESoloOperationType* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A channel's expander/gate key source: the console counts the keys taken from inside a strip,
// and refuses one more than the mix engine can serve.
class DM_SetExpGateSidechainSignalValueBehavior : public DM_SetValueBehavior<DM_ExternalSource>
{
public:
    explicit DM_SetExpGateSidechainSignalValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<DM_ExternalSource>* inProperty,
                           const DM_ExternalSource* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Links or unlinks aux pair p (8-11 the variable groups' pairs) or matrix pair p, with a history
// comment; the console's operation stores the switch.
class DM_SetBusPairIsLinkedValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetBusPairIsLinkedValueBehavior(DM_ServerConsole& inConsole, int32_t inPairIndex,
                                       bool inAuxNotMatrix)
        : mConsole(inConsole), mPairIndex(inPairIndex), mAuxNotMatrix(inAuxNotMatrix)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mPairIndex;
    bool mAuxNotMatrix;
};

class DM_SetAuxBusPairIsLinkedValueBehavior : public DM_SetBusPairIsLinkedValueBehavior
{
public:
    DM_SetAuxBusPairIsLinkedValueBehavior(DM_ServerConsole& inConsole, int32_t inPairIndex)
        : DM_SetBusPairIsLinkedValueBehavior(inConsole, inPairIndex, true)
    {
    }
};

class DM_SetMatrixPairIsLinkedValueBehavior : public DM_SetBusPairIsLinkedValueBehavior
{
public:
    DM_SetMatrixPairIsLinkedValueBehavior(DM_ServerConsole& inConsole, int32_t inPairIndex)
        : DM_SetBusPairIsLinkedValueBehavior(inConsole, inPairIndex, false)
    {
    }
};

// Auxes or variable groups on the input rotaries: the console's spill kind, which exchanges the
// rows' modes with the kept ones.
class DM_SetCSShowVarGroupsOnInputRotaries : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetCSShowVarGroupsOnInputRotaries(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
