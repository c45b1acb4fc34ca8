#pragma once

#include <QCollator>
#include <QComboBox>
#include <QString>

#include <string>
#include <vector>

// The task editor's name box: an editable combo box whose list is kept sorted without regard
// to case, in the order of the user's language (its collation: in Polish "Łódź" comes between
// "Lipa" and "Mama"), and which completes the typed text from that list while the user types.
// Names.dat keeps its own order (TNameHistory's): the file is written from Items() through
// TNameHistory, which puts each name back at its place there.
//
// Completion: after a change the user made, the first entry (in list order) that begins with
// the typed text, letter case compared exactly, becomes the text, and its tail past what was
// typed is selected, so the next typed character replaces it. Any key pressed switches
// completion on for the next change, except Delete and Backspace, which switch it off, so
// the user can remove a completed tail without it coming back. Text set by the program
// (setEditText, setCurrentIndex) is never completed.
//
// The editor's use, with the history of TNameHistory (storage/NameHistory.h):
//   when created: TNameHistory history; history.Load(dir + "names.dat", &error);
//                 cboxName->SetItems(history.Names());
//   on OK:        cboxName->AddTypedName();
//                 if (!TNameHistory(cboxName->Items()).Save(dir + "names.dat", error)) report
class TComboBoxEx : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBoxEx(QWidget* parent = nullptr);

    // The collation the list is sorted by; the system locale's, without regard to case, unless
    // set. Setting it sorts the list again.
    void SetCollator(const QCollator& collator);

    // Replaces the list with `names`, each at its sorted place (names that sort equal stay in
    // TNameHistory's order, so names equal without regard to case stay in the given order);
    // duplicates and empty names are kept. The edit text stays as it was.
    void SetItems(const std::vector<std::string>& names);
    // The list in its order.
    std::vector<std::string> Items() const;

    // The rule of the editor's OK: the edit text, when it is not empty and no entry equals it
    // without regard to case, is added to the list at its sorted place (after the entries
    // that do not sort after it). True when added.
    bool AddTypedName();

    // From `startIndex` (0 when negative) on, the first entry that begins with `text`,
    // letter case compared exactly; an empty text begins no entry. Found: the edit text :=
    // that entry and its index is returned. Not found: -1, the text unchanged.
    int SelectString(int startIndex, const QString& text);

    // Whether the next change the user makes is completed.
    bool AutoComplete() const { return FAutoComplete; }

signals:
    // A change the user made that was not up for completion (the last key was Delete or
    // Backspace). Completed changes raise nothing of their own.
    void Changed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeyDown(int key);
    void Change(const QString& text);

    bool FAutoComplete = true;
    QCollator FCollator;
};
