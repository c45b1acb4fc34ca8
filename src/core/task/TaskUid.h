#pragma once

#include <string>

// A fresh random UUID (version 4, lower-case hex with dashes): the stable identity of a task
// in calendars, which the task's ID (its place in the list) cannot be.
std::string NewTaskUid();
