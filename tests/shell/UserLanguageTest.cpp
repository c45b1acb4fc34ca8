// The whole program in the language of the process's locale, as a user starts it: built twice,
// run once under LANG=pl_PL.UTF-8 and once under the C locale (tests/shell/CMakeLists.txt).
#include "common/UserLanguage.h"
#include "DateTimeConversion.h"
#include "MindlarkMainForm.h"
#include "TrayProgramFixture.h"
#include "editor/AddForm.h"
#include "editor/EditorContext.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderWindowHost.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Wednesday 15 May 2024, noon.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);

bool Polish() {
    return QLocale::system().language() == QLocale::Polish;
}

// The English text, or the Polish one when the test runs under a Polish locale.
QString Expected(const char* english, const char* polish) {
    return Polish() ? QString::fromUtf8(polish) : QString::fromUtf8(english);
}

class WindowsInTheUserLanguage : public TrayProgramFixture {
protected:
    WindowsInTheUserLanguage() : TrayProgramFixture(Now) { Locale = QLocale::system(); }

    static void SetUpTestSuite() {
        // As the program does at its start.
        Translated = UserLanguage::Install(*QCoreApplication::instance(), QLocale::system());
    }

    void SetUp() override {
        TrayProgramFixture::SetUp();
        Write({TTask("Call", "", Now)});
        Open();
        Tick().Stop();
    }

    // The task editor for a new task, as the Add button opens it.
    std::unique_ptr<TMindlarkAddForm> NewTaskEditor() { return Editor(nullptr); }

    // The task editor, for a new task (nullptr) or a task of the book.
    std::unique_ptr<TMindlarkAddForm> Editor(TTask* task) {
        auto editor = std::make_unique<TMindlarkAddForm>(
            EditorContext{*Settings, Clock, Dir.filePath("names.dat"), Form, &Program->Dialogs()});
        editor->LoadTask(task);
        editor->show();
        return editor;
    }

    static inline bool Translated = false;
};

TEST_F(WindowsInTheUserLanguage, RunsUnderTheLocaleItWasStartedFor) {
    EXPECT_EQ(QLocale::system().name(), Polish() ? "pl_PL" : "C");
    EXPECT_EQ(qgetenv("LANG"), MINDLARK_TEST_LANG);
    EXPECT_EQ(Translated, Polish());
}

TEST_F(WindowsInTheUserLanguage, CaptionsOfTheMainWindow) {
    auto* tabs = Form->findChild<QTabWidget*>("pcPagesCtrl");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(Form->windowTitle(), "Mindlark 1.0 beta 1");
    EXPECT_EQ(tabs->tabText(0), Expected("Hot", "Gorące"));
    EXPECT_EQ(tabs->tabText(1), Expected("All", "Wszystkie"));
    EXPECT_EQ(tabs->tabText(2), Expected("Trash", "Kosz"));
}

TEST_F(WindowsInTheUserLanguage, ReminderHeadingNamesTheDayInTheUsersLanguage) {
    Tick().ReminderRaised();
    TMsgFrm* window = OpenReminderWindow(Tasks()[0]->ID);
    EXPECT_EQ(window->windowTitle(), Expected("Do You remember...", "Czy pamiętasz..."));
    const QString day = Expected("(Wed)", "(śr.)");
    const QString at = FormatDateTime(Now, Locale) + " " + day;
    EXPECT_EQ(window->Heading(), at + Expected(" (start: ", " (początek: ") + at + ") ");
    window->close();
}

TEST_F(WindowsInTheUserLanguage, TheEditorsCaptions) {
    auto editor = NewTaskEditor();
    EXPECT_EQ(editor->windowTitle(), Expected("Mindlark - New task", "Mindlark - Nowe zadanie"));
    EXPECT_EQ(editor->findChild<QGroupBox*>("gboxMain")->title(), Expected("Main", "Ogólne"));
    auto* name = editor->findChild<QComboBox*>("cboxName");
    auto* nameLabel = qobject_cast<QLabel*>(name->parentWidget()->findChildren<QLabel*>().value(0));
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_EQ(nameLabel->buddy(), name);
    EXPECT_EQ(nameLabel->text(), Expected("&Name:", "&Nazwa:"));
}

// The type box names the types in the user's language, and each keeps its picture.
TEST_F(WindowsInTheUserLanguage, TaskTypesKeepTheirPicturesInTheUsersLanguage) {
    auto editor = NewTaskEditor();
    auto* types = editor->findChild<QComboBox*>("cboxType");
    ASSERT_EQ(types->count(), 5);
    EXPECT_EQ(types->itemText(3), Expected("Meeting", "Spotkanie"));
    for (int type = 0; type < types->count(); ++type) {
        SCOPED_TRACE(types->itemText(type).toStdString());
        EXPECT_FALSE(types->itemIcon(type).pixmap(16, 16).isNull());
        EXPECT_FALSE(types->itemIcon(type).pixmap(32, 32).isNull());
    }
}

// The repeat rule in words, as the editor and the reminder's heading show it.
TEST_F(WindowsInTheUserLanguage, TheEditorSaysTheRepeatRuleInTheUsersLanguage) {
    TTask& task = *Tasks()[0];
    task.CycleMode = 1; // every N units
    task.Cycle_1 = 1;   // hours
    task.Cycle_2 = 1;
    auto editor = Editor(&task);
    EXPECT_EQ(editor->findChild<QLabel*>("lblCycle")->text(),
              Expected("every 1 hour", "co 1 godzinę"));
}

// The name history of the editor's name box, in the order a user of the language expects.
TEST_F(WindowsInTheUserLanguage, NamesSortByTheLanguagesRules) {
    const QString lodz = QString::fromUtf8("\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA"); // Łódź
    QFile names(Dir.filePath("names.dat"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write(QStringList({"Zebra", lodz, "Mama", "Lipa"}).join("\n").toUtf8() + "\n");
    names.close();
    auto editor = NewTaskEditor();
    auto* box = editor->findChild<QComboBox*>("cboxName");
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // The C locale compares code points, which put the Polish letter after every Latin one.
    EXPECT_EQ(shown, Polish() ? QStringList({"Lipa", lodz, "Mama", "Zebra"})
                              : QStringList({"Lipa", "Mama", "Zebra", lodz}));
}

// The start's count of missed reminders takes the plural form of the user's language.
TEST_F(WindowsInTheUserLanguage, TheMissedRemindersTakeThePluralOfTheUsersLanguage) {
    const struct {
        int missed;
        const char* english;
        const char* polish;
    } cases[] = {
        {1, "1 reminder fell due while", "1 przypomnienie przypadło, gdy"},
        {3, "3 reminders fell due while", "3 przypomnienia przypadły, gdy"},
        {5, "5 reminders fell due while", "5 przypomnień przypadło, gdy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missed);
        Close();
        std::vector<TTask> tasks;
        for (int i = 0; i < c.missed; ++i)
            tasks.emplace_back("Call", "", Now - 1);
        Write(tasks);
        Open();
        auto* notice = Form->findChild<QLabel*>("MissedNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->text().startsWith(Expected(c.english, c.polish)))
            << notice->text().toStdString();
        EXPECT_TRUE(notice->text().endsWith("(" + Expected("since", "od") + " " +
                                            FormatDateTime(Now - 1, Locale) + ")"))
            << notice->text().toStdString();
    }
}

} // namespace
