/*
 * Passes the text as UTF-8 to ReadMomentText, which decides what is valid.
 */
#include "NowArgument.h"

#include "task/NewTask.h"

std::optional<TDateTime> ParseNowArgument(const QString& text) {
    return ReadMomentText(text.toStdString());
}
