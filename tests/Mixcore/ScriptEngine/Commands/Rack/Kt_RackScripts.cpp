/*
 * Plays the plug-in host of a real effect rack inside the test process and runs scripts against
 * it. Requests from the rack arrive in SendToPalisk; Handle logs them, applies them to a small
 * table of plug-in instances and queues the answers. Answer later hands the queue back to the
 * rack, and RunWithHost calls it between script turns, so an answer comes after the turn that
 * asked for it. SetUp has to link console, rack, observers and global pointers before the host
 * declares its types, and TearDown undoes those links before the objects go.
 */
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Shared/LS_FolderFinder.h"

#include <algorithm>
#include <iterator>

namespace KtSE
{
namespace
{
using PC = IPC_MessageClass_PluginControl;

// The script's observer is the last entry of the page specs: with three entries it would be number
// 2. SetUp creates the rack's observers from the same table, so the numbers agree.
constexpr int32_t cScriptObserver = static_cast<int32_t>(std::size(cDM_EffectPageSpecs)) - 1;

std::string Number(int64_t inValue)
{
    return std::to_string(inValue);
}
} // namespace

// A type's place in this list is its reference in the messages, which is what tells the two Halls
// apart. Size and Mode are the discrete controls, with 3 and 2000 steps, and Mix alone has a
// default other than 0, so a reset of it can be told from a change to 0.
std::vector<HostType> DefaultHostTypes()
{
    return {
        {"Hall", 2, 2, {{"Decay", false, 0, 0}, {"Size", true, 3, 0}, {"Mix", false, 0, 100}}},
        {"Delay", 1, 1, {{"Time", false, 0, 0}, {"Feedback", false, 0, 0}}},
        {"Summer", 2, 1, {{"Balance", false, 0, 0}, {"Mode", true, 2000, 0}}},
        {"Hall", 1, 1, {{"Decay", false, 0, 0}}},
    };
}

StandInHostRack::StandInHostRack(FX_Mgr& inManager, FX_IF_RackHardware& inHardware)
    : FX_Rack(inManager, inHardware)
{
    SetHostProgram("kt_no_such_host", "");
}

void StandInHostRack::Start(const std::vector<HostType>& inTypes)
{
    // Kept before anything is delivered, because Handle looks up names and controls here by type
    // reference.
    mTypes = inTypes;
    SetRackOn(true);
    KtFX::DeliverStatus(*this, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
    for (size_t i = 0; i < mTypes.size(); ++i)
    {
        const auto reference = static_cast<int32_t>(i);
        IPC_MessageClass_EffectType declaration =
            KtFX::Declaration(reference, mTypes[i].mName.c_str(), KtFX::TypeID(reference).mTypeID);
        declaration.mNumberInputs = mTypes[i].mInputs;
        declaration.mNumberOutputs = mTypes[i].mOutputs;
        KtFX::Deliver(*this, declaration);
        // One page of each observer's kind; the script's pages are the type's controls.
        auto counts = std::make_unique<PC>(PC::eSetTypeNumberPages, 0, reference, -1);
        // The message carries one page count for each observer, and mParameter says how many
        // follow. For the stereo Hall that is a 1 for each observer before the script's, then 3
        // for its controls.
        counts->mParameter = cScriptObserver + 1;
        for (int32_t observer = 0; observer < cScriptObserver; ++observer)
            counts->Put(uint32_t(1));
        counts->Put(static_cast<uint32_t>(mTypes[i].mControls.size()));
        KtFX::Deliver(*this, *counts);
    }
    KtFX::DeliverStatus(*this, IPC_MessageClass_HostStatus::eTypeListComplete);
    mLog.clear();
}

std::string StandInHostRack::SlotName(int32_t inSlot) const
{
    return "slot " + Number(inSlot);
}

// Stands where the pipe to the host would be. It reports success for every message, so the rack
// takes each one as sent, even while the host is set not to answer.
bool StandInHostRack::SendToPalisk(IPC_MessageBase& inMessage)
{
    // The tempo is logged in thousandths as a whole number, so 120.5 beats per minute reads "tempo
    // 120500".
    if (inMessage.GetClass() == eMessageClass_Tempo)
        Log("tempo " +
            Number(static_cast<int64_t>(
                static_cast<IPC_MessageClass_Tempo&>(inMessage).mBeatsPerMinute * 1000)));
    if (inMessage.GetClass() == eMessageClass_PluginControl)
        Handle(static_cast<const PC&>(inMessage));
    return true;
}

// Starts from a success answer that repeats the request's identity. Cases that break let it be
// queued at the end; cases that return queue their own answer or none. Logging and changes to the
// instances happen whatever mAnswering says, since that flag holds back delivery in Answer and
// nothing here.
void StandInHostRack::Handle(const PC& inRequest)
{
    const std::string slot = SlotName(inRequest.mPosition);
    auto answer = std::make_unique<PC>(inRequest.GetID(), inRequest.mPosition,
                                       inRequest.mTypeReference, inRequest.mInstanceID);
    answer->mParameter = inRequest.mParameter;
    answer->mRequestStatus = eIPC_PIControlStatus_Success;
    switch (inRequest.GetID())
    {
    case PC::eInstantiate:
    {
        // A reference outside the list is logged as "?" and still gets an instance, but one
        // without controls, so later control changes to it find nothing.
        const int32_t type = inRequest.mTypeReference;
        Log("instantiate " + slot + " " +
            (type >= 0 && type < int32_t(mTypes.size()) ? mTypes[size_t(type)].mName : "?"));
        Instance& instance = mInstances[mNextInstance];
        instance.mType = type;
        if (type >= 0 && type < int32_t(mTypes.size()))
            for (const HostControl& control : mTypes[size_t(type)].mControls)
                instance.mValues.push_back(control.mDefault);
        // IDs count up from 1 and are not reused after a delete, so a late request for a deleted
        // plug-in cannot reach a newer one.
        answer->mInstanceID = mNextInstance++;
        break;
    }
    case PC::eDelete:
        Log("delete " + slot);
        mInstances.erase(inRequest.mInstanceID);
        break;
    case PC::eSetBypass:
        Log("bypass " + slot + ((inRequest.mParameter & 1) != 0 ? " on" : " off"));
        break;
    case PC::eSettings:
    {
        // Settings bring two answers in a fixed order: first the chunk echoed back for the
        // instance, then a closing answer with -1 for type and instance, which replaces the one
        // prepared above.
        Log("settings " + slot + " " + Number(inRequest.GetChunkSize()) + " bytes");
        auto echo =
            std::make_unique<PC>(PC::eSettings, inRequest.mPosition, 0, inRequest.mInstanceID);
        echo->SetChunk(inRequest.GetChunk(), inRequest.GetChunkSize());
        Queue(std::move(echo));
        answer = std::make_unique<PC>(PC::eSettings, inRequest.mPosition, -1, -1);
        break;
    }
    case PC::eObserverRequest:
        // Requests from the other observers are answered but not logged, which keeps the log to
        // what scripts target.
        if (inRequest.mTypeReference == cScriptObserver)
            Log("observe " + slot + " control " + Number(inRequest.mParameter));
        AnswerObserverRequest(inRequest);
        return;
    case PC::eControlChange:
    {
        int32_t cookie = 0;
        uint32_t nth = 0;
        uint32_t value = 0;
        uint8_t absolute = 0;
        // The fields are read in the order they were packed, with the cookie moving along, so the
        // first has to be read although its value is not used.
        inRequest.Get(cookie, &nth);
        inRequest.Get(cookie, &value);
        inRequest.Get(cookie, &absolute);
        Log(std::string(absolute ? "set " : "offset ") + slot + " control " +
            Number(inRequest.mParameter) + (absolute ? " to " : " by ") +
            Number(static_cast<int32_t>(value)));
        auto found = mInstances.find(inRequest.mInstanceID);
        // Controls count from 1. A parameter of 0 becomes -1, which as a size_t is huge and fails
        // the range check below, so the request stays unanswered.
        const auto index = static_cast<size_t>(inRequest.mParameter - 1);
        if (found == mInstances.end() || index >= found->second.mValues.size())
            return;
        int32_t& held = found->second.mValues[index];
        // Added in 64 bits and then clamped, so an offset of 1 on 2147483647 leaves it there
        // instead of overflowing.
        const int64_t next = absolute ? int64_t(int32_t(value)) : held + int64_t(int32_t(value));
        held = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
        AnswerControlChange(inRequest, inRequest.mParameter);
        return;
    }
    case PC::eResetControl:
    {
        Log("reset " + slot + " control " + Number(inRequest.mParameter));
        auto found = mInstances.find(inRequest.mInstanceID);
        const auto index = static_cast<size_t>(inRequest.mParameter - 1);
        if (found == mInstances.end() || index >= found->second.mValues.size())
            return;
        // The default comes from the type, so Mix goes back to 100. The rack hears of it as an
        // ordinary control change.
        found->second.mValues[index] =
            mTypes[size_t(found->second.mType)].mControls[index].mDefault;
        AnswerControlChange(inRequest, inRequest.mParameter);
        return;
    }
    default:
        return;
    }
    Queue(std::move(answer));
}

// The page asked for is one control of the plug-in: its record, or none for page 0.
void StandInHostRack::AnswerObserverRequest(const PC& inRequest)
{
    auto reply = std::make_unique<PC>(PC::eObserverRequest, inRequest.mPosition,
                                      inRequest.mTypeReference, inRequest.mInstanceID);
    reply->mParameter = inRequest.mParameter;
    reply->mRequestStatus = eIPC_PIControlStatus_Success;
    const auto found = mInstances.find(inRequest.mInstanceID);
    const auto index = static_cast<size_t>(inRequest.mParameter - 1);
    // Any request that fails these tests, such as one from another observer or for a deleted
    // plug-in, still gets a success reply, but with no record in it.
    if (inRequest.mTypeReference == cScriptObserver && found != mInstances.end() &&
        index < found->second.mValues.size())
    {
        const HostControl& control = mTypes[size_t(found->second.mType)].mControls[index];
        const std::string text = Number(found->second.mValues[index]);
        // The record is read back by position, so the order and width of these fields have to stay
        // as they are.
        reply->Put(uint32_t(0));
        reply->Put(uint8_t(1));
        reply->PutString(control.mName.c_str(), 64);
        reply->Put(uint8_t(control.mDiscrete ? 1 : 0));
        reply->Put(static_cast<uint32_t>(control.mSteps));
        reply->Put(uint8_t(1));
        reply->Put(uint8_t(1));
        reply->Put(uint8_t(1));
        reply->Put(uint32_t(0));
        reply->Put(static_cast<uint32_t>(found->second.mValues[index]));
        reply->Put(uint32_t(0));
        reply->PutString(text.c_str(), 64);
        reply->PutString((control.mName + " " + text).c_str(), 64);
    }
    Queue(std::move(reply));
}

// The caller must have checked the instance and the control: the map lookup would otherwise add an
// empty instance and the index would run past its values.
void StandInHostRack::AnswerControlChange(const PC& inRequest, int32_t inControl)
{
    const int32_t value = mInstances[inRequest.mInstanceID].mValues[size_t(inControl - 1)];
    auto change = std::make_unique<PC>(PC::eControlChange, inRequest.mPosition,
                                       inRequest.mTypeReference, inRequest.mInstanceID);
    change->mParameter = inRequest.mParameter;
    change->mRequestStatus = eIPC_PIControlStatus_Success;
    change->Put(uint32_t(1));
    change->Put(static_cast<uint32_t>(value));
    change->Put(uint32_t(0));
    change->PutString(Number(value).c_str(), 64);
    // This longer text is what the exerciser traces, as in "Control 'Size': at -1."
    change->PutString(("at " + Number(value)).c_str(), 64);
    Queue(std::move(change));
}

bool StandInHostRack::Answer()
{
    if (!mAnswering || mAnswers.empty())
        return false;
    // An answer may bring requests of its own, answered on a later turn.
    std::deque<std::unique_ptr<PC>> answers;
    // The queue is emptied first because a delivery can lead back to Queue, and adding to a deque
    // while walking it would invalidate the iterators.
    answers.swap(mAnswers);
    for (const std::unique_ptr<PC>& answer : answers)
        KtFX::Deliver(*this, *answer);
    return true;
}

void RackScripts::SetUp()
{
    ConsoleScripts::SetUp();
    mRack = std::make_unique<StandInHostRack>(mManager, mHardware);
    mManager.SetRack(mRack.get());
    // The observers must exist before Start, which delivers a page count for each of them.
    mRack->CreateEffectPageObservers(cDM_EffectPageSpecs, std::size(cDM_EffectPageSpecs));
    mNotification = std::make_unique<DM_RackNotification>(mManager);
    mRack->SetNotification(mNotification.get());
    gFXMgr = &mManager;
    gFXRack = mRack.get();
    gSE_ScriptEngine.SetRackOperations(&mConsole->GetRackOperations());
    // The installation's effect presets folder, which the preset commands find but never make.
    Cmn_String presets;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(presets, eLS_Folder_EffectPresets, true));
    mRack->Start(DefaultHostTypes());
    // Declaring the types may make the rack send requests; they are answered and dropped from the
    // log here so that a test starts with a quiet host.
    mRack->Answer();
    mRack->mLog.clear();
}

void RackScripts::TearDown()
{
    gSE_ScriptEngine.SetRackOperations(nullptr);
    gFXRack = nullptr;
    gFXMgr = nullptr;
    // mNotification is declared after mRack and so is destroyed before it; without this the rack
    // would be left with a dangling pointer.
    mRack->SetNotification(nullptr);
    ConsoleScripts::TearDown();
}

std::string RackScripts::RunWithHost(const std::string& inScript)
{
    gSE_ScriptEngine.OpenTraceFile("Script.log", true);
    WriteScript("run.txt", inScript);
    EXPECT_TRUE(gSE_ScriptEngine.Load("run.txt")) << TraceText();
    gSE_ScriptEngine.Reset(false);
    gSE_ScriptEngine.SetState(eSE_State_Running);
    // Bounded by time, not turns: the commands that wait for the host time out on the clock.
    EXPECT_TRUE(RunTimed(mBetweenTurns, [this] { return mRack->Answer(); }))
        << "the script did not end";
    // What the last lines asked for is answered too, and what those answers bring.
    for (int turn = 0; turn < 100 && mRack->Answer(); ++turn)
    {
    }
    // A script that did not end is taken out of the running state, so that it does not carry on
    // into the next run.
    if (gSE_ScriptEngine.GetState() == eSE_State_Running)
        gSE_ScriptEngine.SetState(eSE_State_Loaded);
    return TraceText();
}

std::string RackScripts::TakeHostLog()
{
    std::string log;
    log.swap(mRack->mLog);
    return log;
}

void RackScripts::UseFortySlotRack()
{
    // The environment is changed in a copy and set back whole. The fake hardware has to be
    // switched as well, so that console and rack agree on the type.
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.SetMainRackType(eFOHRackType_TN48);
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    mHardware.mTN48 = true;
}
} // namespace KtSE
