#include "UserLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "mindlark.language")

bool Load(QCoreApplication& app, const QLocale& locale, const QString& name,
          const QString& folder) {
    auto* translator = new QTranslator(&app);
    // Tries the locale's languages in the user's order: mindlark_pl_PL, then mindlark_pl.
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace

bool UserLanguage::Install(QCoreApplication& app, const QLocale& locale) {
    // The English source texts are the program's own; nothing to load for them.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    const bool own = Load(app, locale, QStringLiteral("mindlark"), QStringLiteral(":/i18n"));
    // Qt's own texts (the buttons of message boxes, the file dialog) come with Qt's
    // translations package, where the system has it.
    if (!Load(app, locale, QStringLiteral("qtbase"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qCInfo(lcLanguage) << "no Qt translation for" << locale.name();
    if (!own)
        qCInfo(lcLanguage) << "no Mindlark translation for" << locale.name();
    return own;
}
