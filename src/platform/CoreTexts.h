#pragma once

#include <string>

// Core's English texts in the user's language, for the windows: the translation that core's
// TextTranslation parameters take (a text marked MINDLARK_TEXT by its context).
namespace CoreTexts {

std::string Translated(const char* context, const char* text);

} // namespace CoreTexts
