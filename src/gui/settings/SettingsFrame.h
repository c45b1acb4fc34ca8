#pragma once

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TSettings.h"

#include <QCoreApplication>
#include <QFrame>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <string_view>

// What the groups of the settings dialog share: the group's TSettings, the load and
// save operations, and the "tag" of each control, which numbers its line in the group's
// description list. The values are the key table's keys of the group.
class TSettingsFrame : public QFrame {
public:
    // `group` is the group's subkey in the key table, e.g. Keys::TrayGroup.
    TSettingsFrame(SettingsStore& store, std::string_view group, QWidget* parent)
        : QFrame(parent), FStore(store), FSettings(store, group) {
        setMouseTracking(true);
    }

    // Fills the controls from the store.
    virtual void LoadSettings() = 0;
    // Writes the controls to the store, stopping at the first value that cannot be
    // written; false then, with SaveError() telling why.
    virtual bool SaveSettings() = 0;

    const QString& SaveError() const { return FSaveError; }

    // The controls that carry a description line.
    QList<QWidget*> DescribedControls() const {
        QList<QWidget*> controls;
        const QList<QWidget*> all = findChildren<QWidget*>();
        for (QWidget* widget : all)
            if (widget->property("tag").isValid())
                controls.append(widget);
        return controls;
    }

protected:
    template <typename W> W* Tagged(W* control, int tag) {
        control->setProperty("tag", tag);
        control->setMouseTracking(true);
        return control;
    }

    // Writes one value of the group; false, with SaveError() set, when it cannot.
    bool Put(const SettingKey& key, int value) {
        return FSettings.WriteInteger(key, value) || Failed(key);
    }
    bool Put(const SettingKey& key, const QString& value) {
        return FSettings.WriteString(key, value) || Failed(key);
    }
    bool Failed(const SettingKey& key) {
        FSaveError =
            QCoreApplication::translate("TSettingsFrame",
                                        "Cannot write the setting \"%1\\%2\" to \"%3\".")
                .arg(FSettings.KeyPath(),
                     QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size())),
                     FStore.Location());
        return false;
    }

    SettingsStore& FStore;
    TSettings FSettings;
    QString FSaveError;
};
