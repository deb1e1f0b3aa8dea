// An observer for the filing tests that writes every notice into a log, and a new-object
// callback that adopts every object with one.
#pragma once

#include "Filing/FL_Object.h"
#include "LSCmn/Cmn_EventManager.h"

#include <functional>

#include <string>
#include <vector>

namespace Kt
{
// "name:Notice" lines in the order they came; the tests clear it between steps.
std::vector<std::string>& FilingLog();

class FilingObserver : public FL_ObjectObserver
{
public:
    explicit FilingObserver(FL_Object* inObject);
    ~FilingObserver() override;
    void SelectionChanged(bool inSelected) override;
    void Renamed(const char* inNewName) override;
    void Changed() override;
    void Removed() override;
    void LiveUpdateLost() override;

private:
    void Log(const std::string& inNotice);
    FL_Object* mObject;
};

// A NewObjectCallback: adopts the object.
void AdoptObject(FL_Object* inObject, uintptr_t inData);
// Whether the log holds the line.
bool Logged(const std::string& inLine);
// Serves the event manager until the condition holds; false when it did not come in 20 s.
bool ServeUntil(IF_EventManager& inManager, const std::function<bool()>& inCondition);
} // namespace Kt
