/*
 * Turns the notices of filing objects into text lines that a test can look up. AdoptObject puts an
 * observer on each object it is handed, and each notice adds "name:Notice" to one log shared by
 * the whole process. Tests clear that log between steps, change something, let ServeUntil run the
 * event manager, and then ask Logged for a line.
 */
#include "tests/Filing/Kt_FilingObserver.h"

#include <algorithm>
#include <chrono>

std::vector<std::string>& Kt::FilingLog()
{
    static std::vector<std::string> sLog;
    return sLog;
}

Kt::FilingObserver::FilingObserver(FL_Object* inObject) : mObject(inObject)
{
    mObject->SetObjectObserver(this);
}

Kt::FilingObserver::~FilingObserver()
{
    // Logs before detaching, since the line needs the object's name and the object must therefore
    // still be alive.
    Log("Deleted");
    mObject->SetObjectObserver(nullptr);
}

void Kt::FilingObserver::SelectionChanged(bool inSelected)
{
    Log(inSelected ? "Selected" : "Deselected");
}

void Kt::FilingObserver::Renamed(const char* inNewName)
{
    Log(std::string("Renamed ") + inNewName);
}

void Kt::FilingObserver::Changed()
{
    Log("Changed");
}

void Kt::FilingObserver::Removed()
{
    Log("Removed");
}

void Kt::FilingObserver::LiveUpdateLost()
{
    Log("LiveUpdateLost");
}

void Kt::FilingObserver::Log(const std::string& inNotice)
{
    FilingLog().push_back(std::string(mObject->GetName().c_str()) + ":" + inNotice);
}

void Kt::AdoptObject(FL_Object* inObject, uintptr_t /*inData*/)
{
    new FilingObserver(inObject);
}

bool Kt::Logged(const std::string& inLine)
{
    const std::vector<std::string>& log = FilingLog();
    return std::find(log.begin(), log.end(), inLine) != log.end();
}

bool Kt::ServeUntil(IF_EventManager& inManager, const std::function<bool()>& inCondition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested first, so one that already holds serves no event.
    while (!inCondition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        inManager.ProcessOneEvent(100);
    }
    return true;
}
