#include "ComboBoxEx.h"

#include "storage/NameHistory.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

QCollator CaseBlind(QCollator collator) {
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

TComboBoxEx::TComboBoxEx(QWidget* parent)
    : QComboBox(parent), FCollator(CaseBlind(QCollator(QLocale::system()))) {
    setEditable(true);
    // The box completes by its own rule: no case-blind inline completer, and Return does not
    // add the text to the list (only the editor's OK does).
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Key presses reach the edit part either through the box or, when it has the focus
    // itself, directly; both ways pass KeyDown.
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBoxEx::Change);
}

void TComboBoxEx::SetCollator(const QCollator& collator) {
    FCollator = CaseBlind(collator);
    SetItems(Items());
}

void TComboBoxEx::SetItems(const std::vector<std::string>& names) {
    const QString text = currentText();
    // TNameHistory's order first, so that the names the collation cannot tell apart keep it.
    const TNameHistory sorted(names);
    QStringList items;
    items.reserve(static_cast<qsizetype>(sorted.Names().size()));
    for (const auto& name : sorted.Names())
        items.append(QString::fromStdString(name));
    std::stable_sort(items.begin(), items.end(), [this](const QString& a, const QString& b) {
        return FCollator.compare(a, b) < 0;
    });
    clear();
    addItems(items);
    setEditText(text);
}

std::vector<std::string> TComboBoxEx::Items() const {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        names.push_back(itemText(i).toStdString());
    return names;
}

bool TComboBoxEx::AddTypedName() {
    const QString name = currentText();
    TNameHistory history(Items());
    if (history.AddName(name.toStdString()) < 0)
        return false;
    int index = 0;
    while (index < count() && FCollator.compare(itemText(index), name) <= 0)
        ++index;
    insertItem(index, name);
    // Inserting into an empty list makes the new entry current, which would reset the text.
    setEditText(name);
    return true;
}

int TComboBoxEx::SelectString(int startIndex, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = startIndex < 0 ? 0 : startIndex; i < count(); ++i) {
        const QString entry = itemText(i);
        if (entry.startsWith(text, Qt::CaseSensitive)) {
            lineEdit()->setText(entry);
            return i;
        }
    }
    return -1;
}

void TComboBoxEx::keyPressEvent(QKeyEvent* event) {
    KeyDown(event->key());
    QComboBox::keyPressEvent(event);
}

bool TComboBoxEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QComboBox::eventFilter(watched, event);
}

void TComboBoxEx::KeyDown(int key) {
    FAutoComplete = key != Qt::Key_Delete && key != Qt::Key_Backspace;
}

void TComboBoxEx::Change(const QString& text) {
    if (!FAutoComplete) {
        emit Changed(text);
        return;
    }
    const qsizetype typed = text.size();
    if (SelectString(0, text) < 0)
        return;
    lineEdit()->setSelection(static_cast<int>(typed),
                             static_cast<int>(lineEdit()->text().size() - typed));
}
