#pragma once

#include <QLocale>

class QCoreApplication;

// Puts the program's windows, and Qt's own standard dialogs, into the language of the locale.
// A language without a translation (English among them) keeps the English texts.
namespace UserLanguage {

// Installs the translators on the application, which owns them. Returns whether the program's
// own translation for the locale was found.
bool Install(QCoreApplication& app, const QLocale& locale);

} // namespace UserLanguage
