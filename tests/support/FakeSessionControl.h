/*
 * Turns power and log-off requests into lines of text in one list, in call order, without acting
 * on the session.
 */
#pragma once

#include "SessionControl.h"

#include <string>
#include <vector>

// Records each request as "<call> <force>", e.g. "Halt 1", and answers with `Accept`.
class FakeSessionControl : public SessionControl {
public:
    bool Accept = true;
    std::vector<std::string> Calls;

    bool PowerOff(bool force) override { return Record("PowerOff", force); }
    bool Reboot(bool force) override { return Record("Reboot", force); }
    bool Halt(bool force) override { return Record("Halt", force); }
    bool LogOff(bool force) override { return Record("LogOff", force); }

private:
    // A refused request is recorded too: with Accept false, Reboot(true) adds "Reboot 1" and
    // returns false.
    bool Record(const char* call, bool force) {
        Calls.push_back(std::string(call) + (force ? " 1" : " 0"));
        return Accept;
    }
};
