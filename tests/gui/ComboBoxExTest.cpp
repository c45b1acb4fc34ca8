// The name box with completion, typed into with real key events on the offscreen platform.
#include "editor/ComboBoxEx.h"
#include "storage/NameHistory.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show the text, not its UTF-16 units.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Names = std::vector<std::string>;

std::unique_ptr<TComboBoxEx> NameBox(const Names& names) {
    auto box = std::make_unique<TComboBoxEx>();
    box->SetItems(names);
    // Focused in an active window, as the user types: a line edit only consults a completer
    // of its own while it has the focus.
    box->show();
    box->activateWindow();
    box->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(box.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->hasFocus(); }));
    return box;
}

// What the edit part shows: the text, with the selected part in brackets.
QString Shown(const TComboBoxEx& box) {
    QString text = box.lineEdit()->text();
    if (box.lineEdit()->hasSelectedText()) {
        const int start = box.lineEdit()->selectionStart();
        text.insert(start + box.lineEdit()->selectedText().size(), ']');
        text.insert(start, '[');
    }
    return text;
}

TEST(ComboBoxEx, CompletesTheTypedPrefixLetterCaseExactly) {
    struct Case {
        Names names;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {{"Meeting room"}, "Mee", "Mee[ting room]"},
        {{"Meeting room"}, "mee", "mee"}, // case counts
        {{"Meeting room", "meet"}, "Mee", "Mee[ting room]"},
        {{"Meeting room", "meet"}, "mee", "mee[t]"},
        // Each key replaces the selected tail and completes again.
        {{"Meeting room", "Meet"}, "Meeti", "Meeti[ng room]"},
        // The first match in the list's order, which ignores case: "Mee" before "Meeting".
        {{"Meeting room", "Mee"}, "Me", "Me[e]"},
        {{"Meeting room"}, "Meeting room", "Meeting room"},
        {{"Meeting room"}, "Meeting rooms", "Meeting rooms"},
        {{}, "Mee", "Mee"},
    };
    for (const auto& c : cases) {
        auto box = NameBox(c.names);
        QTest::keyClicks(box.get(), c.typed);
        EXPECT_EQ(Shown(*box), c.shown) << c.typed.toStdString();
        EXPECT_EQ(box->currentText(), QString(c.shown).remove('[').remove(']'));
    }
}

TEST(ComboBoxEx, DeleteAndBackspaceStopCompletionUntilTheNextOtherKey) {
    for (const auto key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        SCOPED_TRACE(key == Qt::Key_Delete ? "Delete" : "Backspace");
        auto box = NameBox({"Meeting room"});
        QSignalSpy changed(box.get(), &TComboBoxEx::Changed);
        QTest::keyClicks(box.get(), "Mee");
        ASSERT_EQ(Shown(*box), "Mee[ting room]");
        EXPECT_EQ(changed.count(), 0); // completed changes raise nothing

        QTest::keyClick(box.get(), key); // removes the selected tail only
        EXPECT_EQ(Shown(*box), "Mee");
        EXPECT_FALSE(box->AutoComplete());
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toString(), "Mee");

        // A key that changes nothing keeps nothing from completing the next change.
        QTest::keyClick(box.get(), Qt::Key_Left);
        EXPECT_TRUE(box->AutoComplete());
        QTest::keyClick(box.get(), Qt::Key_End);
        QTest::keyClicks(box.get(), "t");
        EXPECT_EQ(Shown(*box), "Meet[ing room]");
    }
}

TEST(ComboBoxEx, BackspaceInsideTheTextDoesNotCompleteIt) {
    auto box = NameBox({"Meeting room"});
    QTest::keyClicks(box.get(), "Meex");
    EXPECT_EQ(Shown(*box), "Meex");
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(Shown(*box), "Mee");
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(Shown(*box), "Me");
}

TEST(ComboBoxEx, KeysTypedIntoTheEditPartItselfCountToo) {
    auto box = NameBox({"Meeting room"});
    QTest::keyClicks(box->lineEdit(), "Mee");
    EXPECT_EQ(Shown(*box), "Mee[ting room]");
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Shown(*box), "Mee");
    EXPECT_FALSE(box->AutoComplete());
}

TEST(ComboBoxEx, TextSetByTheProgramIsNotCompleted) {
    auto box = NameBox({"Meeting room"});
    box->setEditText("Mee");
    EXPECT_EQ(Shown(*box), "Mee");
}

TEST(ComboBoxEx, SelectStringStartsAtTheGivenIndex) {
    auto box = NameBox({"Meet", "Meeting room", "Zebra"});
    struct Case {
        int start;
        QString text;
        int index;
        QString result;
    };
    const Case cases[] = {
        {-5, "Mee", 0, "Meet"}, {1, "Mee", 1, "Meeting room"}, {2, "Mee", -1, "x"},
        {0, "", -1, "x"},       {0, "Z", 2, "Zebra"},          {0, "z", -1, "x"},
    };
    for (const auto& c : cases) {
        box->setEditText("x");
        EXPECT_EQ(box->SelectString(c.start, c.text), c.index) << c.start << c.text.toStdString();
        EXPECT_EQ(box->currentText(), c.result);
    }
}

TEST(ComboBoxEx, OkAddsANameOnlyWhenNoEntryEqualsItInAnyCase) {
    struct Case {
        Names names;
        QString typed;
        Names after;
    };
    const Case cases[] = {
        {{"Meeting room", "Zebra"}, "MEETING ROOM", {"Meeting room", "Zebra"}},
        {{"Meeting room", "Zebra"}, "", {"Meeting room", "Zebra"}},
        {{"Meeting room", "Zebra"}, "lunch", {"lunch", "Meeting room", "Zebra"}},
        {{}, "lunch", {"lunch"}},
        // Hand-edited duplicates and empty lines stay as they were loaded.
        {{"b", "", "b"}, "B", {"", "b", "b"}},
    };
    for (const auto& c : cases) {
        auto box = NameBox(c.names);
        box->setEditText(c.typed);
        EXPECT_EQ(box->AddTypedName(), c.after.size() != c.names.size()) << c.typed.toStdString();
        EXPECT_EQ(box->Items(), c.after) << c.typed.toStdString();
        EXPECT_EQ(box->currentText(), c.typed);
    }
}

TEST(ComboBoxEx, ListFollowsTheLanguagesCollationWhileTheFileKeepsItsOrder) {
    // The collation is Polish whatever the process runs under.
    TComboBoxEx box;
    box.SetCollator(QCollator(QLocale(QLocale::Polish, QLocale::Poland)));
    const QString lodz = QString::fromUtf8("\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA"); // Łódź
    const std::string lodzUtf8 = lodz.toStdString();
    box.SetItems({"Mama", lodzUtf8, "lipa", "Lipa", "zebra"});
    const Names shown = {"lipa", "Lipa", lodzUtf8, "Mama", "zebra"};
    EXPECT_EQ(box.Items(), shown);

    // A name the user confirms goes to its place in the collation too.
    box.clear();
    box.SetItems({"Lipa", "Mama"});
    box.setEditText(lodz);
    EXPECT_TRUE(box.AddTypedName());
    EXPECT_EQ(box.Items(), Names({"Lipa", lodzUtf8, "Mama"}));

    // names.dat is written through TNameHistory, whose order (by code point: "Ł" after "z")
    // and bytes stay as they were.
    box.SetItems({"Mama", lodzUtf8, "lipa", "Lipa", "zebra"});
    EXPECT_EQ(FormatNameHistory(TNameHistory(box.Items()).Names()),
              "lipa\r\nLipa\r\nMama\r\nzebra\r\n" + lodzUtf8 + "\r\n");
}

} // namespace
