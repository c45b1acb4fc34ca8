/*
 * Passes core's texts through Qt's installed translators; an untranslated one comes back
 * unchanged.
 */
#include "CoreTexts.h"

#include <QCoreApplication>

namespace CoreTexts {

std::string Translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace CoreTexts
