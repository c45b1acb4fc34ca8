#pragma once

#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>

class QGroupBox;
class QWidget;

// Shows in bold the caption of the dialog's group the user works in: the group that holds
// the focus, or one whose button was just pressed. The groups' own controls keep the normal
// weight. It listens to the application's focus changes for as long as it lives, so the
// dialog must let it go before the dialog's own teardown hands the focus back.
class GroupCaptionHighlight : public QObject {
    Q_OBJECT

public:
    // `groups` are the group boxes directly inside `dialog`. The `passive` ones hold nothing
    // that keeps the focus, so nothing tells them they were left: entering any other group
    // clears them.
    GroupCaptionHighlight(QWidget* dialog, const QList<QGroupBox*>& groups,
                          QList<QGroupBox*> passive);

    void Enter(QGroupBox* group);
    // An event of `type` on `widget` (a button's press, an edit's focus) enters `group`.
    void EnterOn(QWidget* widget, QEvent::Type type, QGroupBox* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    QGroupBox* GroupOf(const QWidget* widget) const;
    static void SetBold(QWidget* widget, bool on);

    QWidget* FDialog;
    QList<QGroupBox*> FPassive;
    QHash<QObject*, QPair<QEvent::Type, QGroupBox*>> FTriggers;
};
