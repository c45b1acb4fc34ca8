#pragma once

#include <string>

// The program's version text: the application title after its first blank, or the whole
// title when it has none.
std::string VersionText();
