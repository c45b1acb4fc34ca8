#pragma once

#include "SettingsStore.h"
#include "TSettings.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

// What the five groups of the settings dialog share: the group's TSettings, the load and
// save operations, and the "tag" of each control, which numbers its line in the group's
// description list.
class TSettingsFrame : public QFrame {
public:
    TSettingsFrame(SettingsStore& store, const QString& group, QWidget* parent)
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

    bool Put(const QString& name, int value) {
        return FSettings.WriteInteger(name, value) || Failed(name);
    }
    bool Put(const QString& name, const QString& value) {
        return FSettings.WriteString(name, value) || Failed(name);
    }
    bool Failed(const QString& name) {
        FSaveError = QStringLiteral("Cannot write the setting \"%1\\%2\" to \"%3\".")
                         .arg(FSettings.KeyPath(), name, FStore.Location());
        return false;
    }

    SettingsStore& FStore;
    TSettings FSettings;
    QString FSaveError;
};
