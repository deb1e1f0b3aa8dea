// What the start-up and the tick ask of the mix-engine link, which turns property changes into
// values of the DSP parameter images. It is built later; until then the stand-alone
// implementation has no engine to inform.
#pragma once

class DM_IF_MixEngineLink
{
public:
    virtual ~DM_IF_MixEngineLink() = default;

    // Attaches the link's inform behaviours to every property, after the data model's own.
    virtual void LinkAllProperties() = 0;
    // Works out and applies the matrix and ZK delay compensation.
    virtual void ApplyMatrixZKDelayCompensation() = 0;
    // Lays the channels out again on the DSP inputs their stereo switches call for.
    virtual void ApplyMonoStereoLayout() = 0;
    // Runs the control-surface targets' behaviours again after new meters came in.
    virtual void RefreshTargetMeters() = 0;
    // The rack's periodic engine step (only while a mix-engine manager exists).
    virtual void RackEngineStep() = 0;
    // The FX sends and every rack slot routed again (after the route-around moved the plug-in
    // returns).
    virtual void RerouteAllRackEffects() = 0;
};

DM_IF_MixEngineLink& DM_GetStandAloneMixEngineLink();
