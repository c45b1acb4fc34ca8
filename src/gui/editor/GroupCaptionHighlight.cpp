/*
 * Shows the group in use by switching bold on and off in group box fonts. Two inputs lead to
 * Enter: the application's focus change, which first clears the group just left, and an event
 * filter on widgets registered with EnterOn.
 */
#include "GroupCaptionHighlight.h"

#include <QApplication>
#include <QGroupBox>

GroupCaptionHighlight::GroupCaptionHighlight(QWidget* dialog, const QList<QGroupBox*>& groups,
                                             QList<QGroupBox*> passive)
    : FDialog(dialog), FPassive(std::move(passive)) {
    // A group's font passes down to its controls unless they have one of their own.
    for (QGroupBox* group : groups)
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            SetBold(child, false);
    connect(qApp, &QApplication::focusChanged, this, &GroupCaptionHighlight::FocusChanged);
}

void GroupCaptionHighlight::SetBold(QWidget* widget, bool on) {
    QFont font = widget->font();
    font.setBold(on);
    widget->setFont(font);
}

void GroupCaptionHighlight::Enter(QGroupBox* group) {
    SetBold(group, true);
    for (QGroupBox* passive : FPassive)
        if (passive != group)
            SetBold(passive, false);
}

void GroupCaptionHighlight::EnterOn(QWidget* widget, QEvent::Type type, QGroupBox* group) {
    FTriggers.insert(widget, {type, group});
    widget->installEventFilter(this);
}

bool GroupCaptionHighlight::eventFilter(QObject* watched, QEvent* event) {
    const auto trigger = FTriggers.constFind(watched);
    if (trigger != FTriggers.constEnd() && event->type() == trigger->first)
        Enter(trigger->second);
    return QObject::eventFilter(watched, event);
}

QGroupBox* GroupCaptionHighlight::GroupOf(const QWidget* widget) const {
    // Climbs from the widget to a group box whose parent is the dialog itself, so a control in a
    // nested box still counts for the outer group. Null, or a widget outside the groups, gives
    // nullptr, which FocusChanged takes as no group.
    for (; widget != nullptr && widget != FDialog; widget = widget->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(const_cast<QWidget*>(widget)))
            if (box->parentWidget() == FDialog)
                return box;
    return nullptr;
}

void GroupCaptionHighlight::FocusChanged(QWidget* old, QWidget* now) {
    QGroupBox* left = GroupOf(old);
    QGroupBox* entered = GroupOf(now);
    // Moving between two controls of one group, or between two places outside the groups, leaves
    // the captions as they are.
    if (left == entered)
        return;
    if (left != nullptr)
        SetBold(left, false);
    if (entered != nullptr)
        Enter(entered);
}
