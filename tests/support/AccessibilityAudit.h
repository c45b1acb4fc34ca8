#pragma once

#include <QAccessible>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a screen reader hears of a window: the accessibility tree as assistive technology reads
// it, in-process. A control the user can tab to must say what it is, and two controls of one
// window must not sound the same.
namespace AccessibilityAudit {

// The name a screen reader speaks for the control. Qt on Unix gives a combo box's current text
// as its name (its accessible name is not used) and names it through the label relation only:
// a label whose buddy it is, or the title of the group box it sits in. A screen reader speaks
// that label, so that is the combo box's name here.
inline QString SpokenName(QAccessibleInterface* accessible) {
    if (!accessible)
        return QString();
#ifdef Q_OS_UNIX
    if (accessible->role() == QAccessible::ComboBox) {
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
#endif
    return accessible->text(QAccessible::Name);
}

inline QString NameOf(QWidget* control) {
    return SpokenName(QAccessible::queryAccessibleInterface(control));
}

inline QString Describe(QAccessibleInterface* accessible) {
    const QObject* object = accessible->object();
    const QString name = object ? object->objectName() : QString();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             name.isEmpty() ? QStringLiteral("<no object name>") : name)
        .arg(int(accessible->role()), 0, 16);
}

namespace Detail {
inline void Collect(QAccessibleInterface* accessible, QList<QAccessibleInterface*>& controls) {
    if (!accessible || accessible->state().invisible)
        return;
    // Only widgets are controls; the items inside a list or a combo box are named by the
    // model and are not something the user tabs to. Nor is a widget that hands its focus to
    // another (the edit part of an editable combo box hands it to the box, which speaks for it).
    const auto* widget = qobject_cast<const QWidget*>(accessible->object());
    if (accessible->state().focusable && widget && !widget->focusProxy())
        controls.append(accessible);
    for (int i = 0; i < accessible->childCount(); ++i)
        Collect(accessible->child(i), controls);
}
} // namespace Detail

// Every visible control of the window that can take the keyboard focus.
inline QList<QAccessibleInterface*> FocusableControls(QWidget* window) {
    QList<QAccessibleInterface*> controls;
    Detail::Collect(QAccessible::queryAccessibleInterface(window), controls);
    return controls;
}

// The faults a screen-reader user would meet in the window: a focusable control without a name,
// and names that two focusable controls share. Empty when there is none.
inline QStringList Faults(QWidget* window) {
    QStringList faults;
    QMap<QString, QStringList> byName;
    for (QAccessibleInterface* control : FocusableControls(window)) {
        const QString name = SpokenName(control).trimmed();
        if (name.isEmpty())
            faults << QStringLiteral("no name: %1").arg(Describe(control));
        else
            byName[name] << Describe(control);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            faults << QStringLiteral("\"%1\" names %2").arg(it.key(), it.value().join(", "));
    return faults;
}

} // namespace AccessibilityAudit
