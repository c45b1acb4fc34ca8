// The settings dialog over an INI settings store, a temporary program folder with SMS.dat
// and a session autostart that only records, on the offscreen platform.
#include "settings/SettingsForm.h"
#include "AccessibilityAudit.h"
#include "AppTitle.h"
#include "EventuallyTrue.h"
#include "FakeSessionAutostart.h"
#include "FakeSpeaker.h"
#include "MemorySecretStore.h"
#include "ModalAnswerer.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "VisibleText.h"
#include "settings/OthersF.h"
#include "settings/SmsF.h"
#include "settings/StartupF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Works the settings dialog as a user would: controls are found by object name, changed and
// clicked, and the store is read back. One temporary folder holds both settings.ini and SMS.dat,
// so the user's own settings stay out of it. Stored values are written before the dialog opens,
// and a new dialog is built to see what was kept. Message boxes are modal, so the ModalAnswerer
// has to exist before the call that raises one. In this constant the bytes C2 B7 are the middle
// dot in UTF-8.
const QString NoPeriod = QString::fromUtf8("\xC2\xB7 uncontinous \xC2\xB7");

// GoogleTest builds a new fixture for each test, so folder, store and fakes start fresh and no
// test depends on another's settings.
class SettingsForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QFile sms(Dir.filePath("SMS.dat"));
        ASSERT_TRUE(sms.open(QIODevice::WriteOnly));
        // One gateway for each address rule: no plus sign, a postfix with AddPlus left out, and an
        // explicit plus sign. The file is closed when SetUp returns, so its text is complete
        // before a dialog reads it.
        sms.write("[text.plusgsm.pl]\r\nAddPlus=0\r\n\r\n"
                  "[sms.example.com]\r\nPostfix=.sms\r\n\r\n"
                  "[era.example.pl]\r\nAddPlus=1\r\n");
    }
    // Releases the dialog while the store, the autostart and the speaker it was given still exist.
    void TearDown() override { Form.reset(); }

    // Replaces the dialog of an earlier call, but the new one is built before the old one is
    // destroyed; a test that needs the old one gone first calls Form.reset(). The slash is added
    // because QTemporaryDir::path() ends without one. The fifth argument is the secret store, null
    // here, so password tests build the dialog themselves.
    TMindlarkSettingsForm& Open() {
        Form = std::make_unique<TMindlarkSettingsForm>(Store, Dir.path() + "/", &Autostart, nullptr,
                                                       nullptr, &Voice);
        Form->show();
        return *Form;
    }

    // Searches all descendants by type and object name. Frames share names such as LMDCheckBox1,
    // so for those the parent must be the frame and not the form. A missing child fails the test
    // but still returns null, since ASSERT cannot be used in a function that returns a value.
    template <typename T> T* In(QWidget* parent, const char* name) {
        T* child = parent->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Tags count from 0 and object names from 1, so tag 3 is LMDRadioButton4. The tags run from 0
    // for Startup through Confirmation, SMS, Tray, Others and Sync to 6 for Reminders.
    QRadioButton* Group(int tag) {
        return In<QRadioButton>(In<QWidget>(Form.get(), "LMDSimplePanel2"),
                                QStringLiteral("LMDRadioButton%1").arg(tag + 1).toLatin1());
    }
    QString Stored(const SettingKey& key) { return Store.ReadRegString(key); }

    // Declared before Store, whose path is taken from it; members are initialised in this order.
    QTemporaryDir Dir;
    SettingsStore Store{Dir.filePath("settings.ini"), QSettings::IniFormat};
    FakeSessionAutostart Autostart;
    FakeSpeaker Voice;
    std::unique_ptr<TMindlarkSettingsForm> Form;
};

TEST_F(SettingsForm, OpensOnTheLastGroupAndRemembersTheOneClosedOn) {
    Store.WriteRegInteger(Keys::LastGroup, 3);
    Open();
    EXPECT_EQ(Form->windowTitle(), "Mindlark - Settings");
    EXPECT_TRUE(Group(3)->isChecked());
    EXPECT_TRUE(Group(3)->font().bold());
    EXPECT_FALSE(Group(0)->font().bold());
    EXPECT_TRUE(In<QWidget>(Form.get(), "FTray")->isVisible());
    EXPECT_FALSE(In<QWidget>(Form.get(), "FStartup")->isVisible());

    Group(2)->click();
    EXPECT_TRUE(In<QWidget>(Form.get(), "FSms")->isVisible());
    EXPECT_FALSE(In<QWidget>(Form.get(), "FTray")->isVisible());
    Form->close(); // the close box
    // The group is remembered although nothing was applied or confirmed.
    EXPECT_EQ(Store.ReadRegInteger(Keys::LastGroup), 2);
}

TEST_F(SettingsForm, UnknownLastGroupOpensOnStartup) {
    // One past the highest tag, 6, so no button matches and the dialog falls back to tag 0.
    Store.WriteRegInteger(Keys::LastGroup, 7);
    Open();
    EXPECT_TRUE(Group(0)->isChecked());
    EXPECT_TRUE(Group(0)->font().bold());
    EXPECT_TRUE(In<QWidget>(Form.get(), "FStartup")->isVisible());
    for (const char* other : {"FConfirmation", "FSms", "FTray", "FOthers"})
        EXPECT_FALSE(In<QWidget>(Form.get(), other)->isVisible()) << other;
}

TEST_F(SettingsForm, CancelAfterApplyKeepsTheAppliedValues) {
    Open();
    auto* confirmDelete = In<QCheckBox>(In<QWidget>(Form.get(), "FConfirmation"), "LMDCheckBox2");
    auto* tooltip = In<QCheckBox>(In<QWidget>(Form.get(), "FTray"), "LMDCheckBox1");
    confirmDelete->setChecked(true);
    tooltip->setChecked(true);
    In<QPushButton>(Form.get(), "btnApply")->click();
    EXPECT_TRUE(Form->isVisible());
    // Changed back after Apply, so the 1 expected below can only be the applied value; had Cancel
    // saved, it would be 0.
    confirmDelete->setChecked(false);
    In<QPushButton>(Form.get(), "btnCancel")->click();
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_EQ(Store.ReadRegInteger(Keys::ConfirmDelete), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::EnhancedTooltip), 1);
}

TEST_F(SettingsForm, OkSavesEveryGroupAndCloses) {
    Open();
    // Boxes in two different frames are set, so a single OK has to save more than the group on
    // show.
    In<QCheckBox>(In<QWidget>(Form.get(), "FStartup"), "LMDCheckBox3")->setChecked(true);
    In<QCheckBox>(In<QWidget>(Form.get(), "FOthers"), "LMDCheckBox4")->setChecked(true);
    In<QLineEdit>(Form.get(), "LMDFileOpenEdit1")->setText("/usr/share/sounds/ding.wav");
    In<QPushButton>(Form.get(), "btnOK")->click();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_EQ(Store.ReadRegInteger(Keys::RunMinimized), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::MoveFinishedToTrash), 1);
    EXPECT_EQ(Stored(Keys::FavouriteSound), "/usr/share/sounds/ding.wav");
}

// Until the user chooses, the box shows the desktop's default and saving stores nothing, so
// the default still follows the desktop the program runs on next time.
TEST_F(SettingsForm, ShowRemindersAsIsStoredOnceChosen) {
    Open();
    auto* view = In<QComboBox>(In<QWidget>(Form.get(), "FOthers"), "cboxReminderView");
    EXPECT_EQ(view->currentText(), "Window"); // the offscreen platform is no Wayland
    EXPECT_TRUE(Form->applyButtonClicked());
    // The fallback text comes back only when the key is absent, which tells "not stored" from the
    // 0 that stands for Window.
    EXPECT_EQ(Store.ReadRegString("Settings\\Others", "ShowRemindersAs", "none"), "none");

    // Window comes last: the box starts on it, so only after another choice is it a change, and
    // its 0 is then stored as the user's own.
    for (const auto& [text, stored] : {std::pair{"Notification", 1}, {"Both", 2}, {"Window", 0}}) {
        SCOPED_TRACE(text);
        view->setCurrentText(text);
        EXPECT_TRUE(Form->applyButtonClicked());
        EXPECT_EQ(Store.ReadRegInteger(Keys::ShowRemindersAs), stored);
    }
    Store.WriteRegInteger(Keys::ShowRemindersAs, 2);
    Form.reset();
    Open();
    EXPECT_EQ(In<QComboBox>(Form.get(), "cboxReminderView")->currentText(), "Both");
}

TEST_F(SettingsForm, WakeIsOnByDefaultAndOfferedOnlyWhereAvailable) {
    Open();
    auto* others = In<QWidget>(Form.get(), "FOthers");
    auto* wake = In<QCheckBox>(others, "chkWake");
    EXPECT_EQ(wake->text(), "Wake the computer for reminders");
    EXPECT_TRUE(wake->isChecked());
    wake->setChecked(false);
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Store.ReadRegInteger(Keys::WakeForReminders), 0);

    // Where it cannot be had, the box says so and saving leaves the stored choice alone.
    Store.WriteRegInteger(Keys::WakeForReminders, 1);
    Form.reset();
    Open();
    // Called after opening, when the box has already loaded the stored 1; it must be unchecked
    // without touching the store.
    Form->FOthers->OfferWake(false);
    wake = In<QCheckBox>(Form.get(), "chkWake");
    EXPECT_FALSE(wake->isEnabled());
    EXPECT_FALSE(wake->isChecked());
    // isVisible() is true only if the parents are visible too, so the Others frame has to be on
    // show before the label is tested.
    Group(4)->click();
    EXPECT_TRUE(In<QLabel>(Form.get(), "lblWakeUnavailable")->isVisible());
    EXPECT_TRUE(Form->applyButtonClicked());
    // The box showed unchecked at the save, yet the stored 1 was not overwritten with 0.
    EXPECT_EQ(Store.ReadRegInteger(Keys::WakeForReminders), 1);

    // Offered again, the box takes its tick back from the stored choice.
    Form->FOthers->OfferWake(true);
    EXPECT_TRUE(wake->isEnabled());
    EXPECT_TRUE(wake->isChecked());
    EXPECT_FALSE(In<QLabel>(Form.get(), "lblWakeUnavailable")->isVisible());
}

TEST_F(SettingsForm, PeriodBoxIsNormalisedWhenSaved) {
    Store.WriteRegString(Keys::DefTaskPeriod, "6 months");
    Open();
    auto* period = In<QComboBox>(Form.get(), "cboxPeriod");
    EXPECT_EQ(period->currentText(), "6 months");
    // The number and the first letters of the unit are enough: "3 w" becomes "3 weeks" and "  2 Y
    // " becomes "2 years". A count without digits is taken as 0, so "x days" gives "0 day". Text
    // without a known unit, such as "weekly" or "1 hour", warns, shows the no-period entry and
    // stores an empty string.
    struct {
        const char* typed;
        QString shown;
        QString stored;
        bool warns;
    } const cases[] = {{"3 w", "3 weeks", "3 weeks", false},    {"1 day", "1 day", "1 day", false},
                       {"x days", "0 day", "0 day", false},     {"weekly", NoPeriod, "", true},
                       {"  2 Y ", "2 years", "2 years", false}, {"1 hour", NoPeriod, "", true}};
    for (const auto& c : cases) {
        period->setEditText(c.typed);
        // Made before the save, because the warning would otherwise hold up applyButtonClicked
        // with nobody to close it. The cases without a warning check that none came up.
        ModalAnswerer warning(QMessageBox::Ok, c.warns ? 10000 : 0);
        EXPECT_TRUE(Form->applyButtonClicked()) << c.typed;
        EXPECT_EQ(warning.Seen, c.warns) << c.typed;
        if (c.warns) {
            EXPECT_EQ(warning.Text,
                      "I can not recognize default task pariod - set to uncontinous.");
            EXPECT_EQ(warning.Title, QString::fromUtf8(ApplicationTitle));
            EXPECT_EQ(warning.Icon, QMessageBox::Warning);
        }
        EXPECT_EQ(period->currentText(), c.shown) << c.typed;
        EXPECT_EQ(Stored(Keys::DefTaskPeriod), c.stored) << c.typed;
    }
    // The last case left the no-period text in the box; going to another entry first makes the
    // choice of entry 0 a real change.
    period->setCurrentIndex(3);
    period->setCurrentIndex(0); // "· uncontinous ·" chosen from the list
    // Written behind the dialog's back: the key was already empty, so without this an empty result
    // would not show that the save wrote it.
    Store.WriteRegString(Keys::DefTaskPeriod, "1 week");
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Stored(Keys::DefTaskPeriod), "");
}

TEST_F(SettingsForm, PeriodCountThatIsNoWholeNumberIsReportedAndNotStored) {
    Store.WriteRegString(Keys::DefTaskPeriod, "1 week");
    Open();
    // Unlike "x days", which passes as 0, a count that begins with a digit but is no whole number
    // is an error, and nothing replaces the stored period.
    In<QComboBox>(Form.get(), "cboxPeriod")->setEditText("3x days");
    ModalAnswerer error(QMessageBox::Ok);
    In<QPushButton>(Form.get(), "btnOK")->click();
    EXPECT_TRUE(error.Seen);
    EXPECT_EQ(error.Text, "'3x' is not a valid integer value");
    EXPECT_EQ(error.Icon, QMessageBox::Critical);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Stored(Keys::DefTaskPeriod), "1 week");
}

TEST_F(SettingsForm, OpeningRefreshesTheStoredSmsAddressEvenWhenCancelled) {
    // The stored address no longer agrees with the empty phone number, so opening has to work it
    // out again and store the empty result.
    Store.WriteRegString(Keys::SMSAddress, "+48600100200@era.example.pl");
    Store.WriteRegString(Keys::SMSGateway, "era.example.pl");
    Store.WriteRegString(Keys::PhoneNumber, "");
    Open();
    // Rejected without a save, so the changed address can only come from opening.
    Form->reject();
    EXPECT_EQ(Stored(Keys::SMSAddress), "");

    // A gateway no longer in SMS.dat: none is chosen, so no address either.
    Store.WriteRegString(Keys::PhoneNumber, "600100200");
    Store.WriteRegString(Keys::SMSGateway, "gone.example.com");
    Store.WriteRegString(Keys::SMSAddress, "+600100200@gone.example.com");
    Open();
    // The stored name is not among the three gateways, and the box stays without a choice instead
    // of taking the first.
    EXPECT_EQ(In<QComboBox>(Form.get(), "cboxGateways")->currentIndex(), -1);
    EXPECT_EQ(Stored(Keys::SMSAddress), "");
}

TEST_F(SettingsForm, ComposeSmsAddressFollowsTheGatewaysRules) {
    Open();
    auto* country = In<QLineEdit>(Form.get(), "edCountry");
    auto* phone = In<QLineEdit>(Form.get(), "edPhoneNo");
    auto* gateways = In<QComboBox>(Form.get(), "cboxGateways");
    // The list follows the order of SMS.dat, so the gateway indexes in the cases below are
    // positions in that file.
    ASSERT_EQ(gateways->count(), 3);
    EXPECT_EQ(gateways->itemText(0), "text.plusgsm.pl");
    struct {
        const char* country;
        const char* phone;
        int gateway;
        const char* address;
    } const cases[] = {
        {"48", "600100200", 0, "48600100200@text.plusgsm.pl"},      // AddPlus=0
        {"48", "600100200", 1, "+48600100200.sms@sms.example.com"}, // default AddPlus, postfix
        {"", "600100200", 2, "+600100200@era.example.pl"},          // no country code
        {"48", "", 2, ""},                                          // no phone
        {"48", "600100200", -1, ""},                                // no gateway
    };
    for (const auto& c : cases) {
        country->setText(c.country);
        phone->setText(c.phone);
        gateways->setCurrentIndex(c.gateway);
        EXPECT_EQ(Form->FSms->ComposeSmsAddress(), c.address) << c.phone << " " << c.gateway;
    }
    // The last case left no gateway chosen. The country field still holds 48, which is why the
    // stored address begins with +48.
    gateways->setCurrentIndex(1);
    phone->setText("600100200");
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Stored(Keys::SMSGateway), "sms.example.com");
    EXPECT_EQ(Stored(Keys::SMSAddress), "+48600100200.sms@sms.example.com");
}

TEST_F(SettingsForm, UseSmtpEnablesTheServerFields) {
    Open();
    auto* useSmtp = In<QCheckBox>(Form.get(), "cboxUseSMTP");
    auto* server = In<QLineEdit>(Form.get(), "edServerIP");
    EXPECT_FALSE(server->isEnabled());
    EXPECT_FALSE(In<QLabel>(Form.get(), "lblPort")->isEnabled());
    // A disabled field is painted in the button colour, so it looks like part of the dialog; once
    // enabled it takes the normal field background.
    EXPECT_EQ(server->palette().color(QPalette::Base), Form->palette().color(QPalette::Button));
    useSmtp->click();
    for (const char* name : {"edServerIP", "edPort", "edUserID"})
        EXPECT_TRUE(In<QLineEdit>(Form.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(In<QLabel>(Form.get(), "lblServerIP")->isEnabled());
    EXPECT_EQ(server->palette().color(QPalette::Base), Form->palette().color(QPalette::Base));
}

TEST_F(SettingsForm, SmtpServerMayBeANameAndAnInvalidOneIsReportedAndNotSaved) {
    Store.WriteRegInteger(Keys::UseSMTP, 1);
    Open();
    In<QLineEdit>(Form.get(), "edServerIP")->setText("smtp.example.com");
    In<QLineEdit>(Form.get(), "edSender")->setText("ann@example.com");
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Stored(Keys::ServerIP), "smtp.example.com");
    EXPECT_EQ(Stored(Keys::SenderAddress), "ann@example.com");

    // What is valid is saved all the same; the invalid field keeps its stored value.
    Group(4)->click();
    auto* confirmExit = In<QCheckBox>(In<QWidget>(Form.get(), "FConfirmation"), "LMDCheckBox1");
    // One is no valid host name because of its underscore, the other no valid IPv4 address because
    // 256 is above 255.
    for (const char* server : {"smtp_example", "256.1.2.3"}) {
        // Flipped in each round, so the stored value has to change each time and cannot be left
        // from the round before.
        confirmExit->setChecked(!confirmExit->isChecked());
        In<QLineEdit>(Form.get(), "edServerIP")->setText(server);
        In<QLineEdit>(Form.get(), "edUserID")->setText(QString::fromLatin1(server) + "-user");
        ModalAnswerer refusal(QMessageBox::Ok);
        In<QPushButton>(Form.get(), "btnOK")->click();
        EXPECT_TRUE(refusal.Seen) << server;
        EXPECT_TRUE(refusal.Text.contains(server)) << refusal.Text.toStdString();
        EXPECT_TRUE(Form->isVisible());
        // The Others group was chosen before the loop, so the refusal itself must bring up the
        // group that holds the bad field and put the focus there.
        EXPECT_TRUE(In<QWidget>(Form.get(), "FSms")->isVisible());
        EXPECT_EQ(Form->focusWidget(), In<QLineEdit>(Form.get(), "edServerIP"));
        EXPECT_EQ(Store.ReadRegInteger(Keys::ConfirmExit), confirmExit->isChecked() ? 1 : 0);
        EXPECT_EQ(Stored(Keys::UserID), QString::fromLatin1(server) + "-user");
        // Still the name saved by the first apply, while the user ID next to it has already
        // changed.
        EXPECT_EQ(Stored(Keys::ServerIP), "smtp.example.com");
    }
    In<QLineEdit>(Form.get(), "edServerIP")->setText("10.0.0.1");
    // Ports end at 65535. The address entered along with it is valid and is saved; the port is
    // not, and since none was stored before, it reads back empty.
    In<QLineEdit>(Form.get(), "edPort")->setText("70000");
    ModalAnswerer refusal(QMessageBox::Ok);
    EXPECT_FALSE(Form->applyButtonClicked());
    EXPECT_TRUE(refusal.Text.contains("70000"));
    EXPECT_EQ(Stored(Keys::ServerIP), "10.0.0.1");
    EXPECT_EQ(Stored(Keys::Port), "");
}

// The SMTP login: the user in the settings, the password (echoed as dots) in the secret
// store and nowhere in the settings file; the store's state is shown.
TEST_F(SettingsForm, SmtpLoginLoadsAndSavesAndThePasswordStaysOutOfTheFile) {
    MemorySecretStore secrets;
    Store.WriteRegInteger(Keys::UseSMTP, 1);
    // Built here and not through Open, which passes no secret store.
    Form = std::make_unique<TMindlarkSettingsForm>(Store, Dir.path() + "/", &Autostart, nullptr,
                                                   &secrets);
    Form->show();
    auto* password = In<QLineEdit>(Form.get(), "edSmtpPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->isEnabled());
    // The state of the store is reported later, through the event loop, so it is awaited.
    EXPECT_EVENTUALLY(password->placeholderText() == SecretsOnlyInMemoryText());
    EXPECT_EQ(password->toolTip(), SecretsOnlyInMemoryText());
    In<QLineEdit>(Form.get(), "edSmtpUser")->setText("desk@mail.example");
    password->setText("Sekr3t-pass");
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Stored(Keys::SmtpUser), "desk@mail.example");
    QFile written(Dir.filePath("settings.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray file = written.readAll();
    // Shows that the settings have reached the disk; without this, the missing password below
    // would prove nothing about a file not yet written.
    EXPECT_TRUE(file.contains("desk@mail.example"));
    EXPECT_FALSE(file.contains("Sekr3t-pass")) << file.constData();

    // A new dialog shows both again.
    Form.reset();
    // Uses the same secret store as the first dialog, so the password can come back although the
    // settings file does not hold it.
    Form = std::make_unique<TMindlarkSettingsForm>(Store, Dir.path() + "/", &Autostart, nullptr,
                                                   &secrets);
    Form->show();
    EXPECT_EQ(In<QLineEdit>(Form.get(), "edSmtpUser")->text(), "desk@mail.example");
    password = In<QLineEdit>(Form.get(), "edSmtpPassword");
    // Reading a secret is answered by a callback, so the field may still be empty just after the
    // dialog is shown.
    EXPECT_EVENTUALLY(password->text() == "Sekr3t-pass");

    // Emptied, the password leaves the store.
    password->clear();
    EXPECT_TRUE(Form->applyButtonClicked());
    // Starts with a value the store does not hold, so an empty result can only come from the
    // callback.
    std::optional<QString> kept = QStringLiteral("unread");
    bool read = false;
    // The callback writes to locals by reference; the wait on read below keeps them alive until it
    // has run.
    secrets.Read(SecretKeys::SmtpPassword, [&](std::optional<QString> secret, QString) {
        kept = secret;
        read = true;
    });
    EXPECT_EVENTUALLY(read);
    EXPECT_EQ(kept, std::nullopt);
}

// Without a user nothing about a login reaches the settings file.
TEST_F(SettingsForm, NoSmtpUserWritesNoLoginKey) {
    Open();
    EXPECT_FALSE(In<QLineEdit>(Form.get(), "edSmtpPassword")->isEnabled());
    EXPECT_TRUE(Form->applyButtonClicked());
    QFile written(Dir.filePath("settings.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Looks for the key's name and not a value, so a key stored with an empty value would fail as
    // well.
    EXPECT_FALSE(written.readAll().contains("SmtpUser"));
}

// With SMTP off the server fields are not used, and nothing in them holds a save back.
TEST_F(SettingsForm, ServerFieldsAreNotCheckedWithSmtpOff) {
    // Both values are refused when SMTP is on, so it is the switch alone that lets this save
    // through.
    Store.WriteRegString(Keys::ServerIP, "smtp_example");
    Store.WriteRegString(Keys::Port, "70000");
    Open();
    In<QCheckBox>(In<QWidget>(Form.get(), "FConfirmation"), "LMDCheckBox1")->setChecked(true);
    ModalAnswerer none(QMessageBox::Ok, 0);
    In<QPushButton>(Form.get(), "btnOK")->click();
    EXPECT_FALSE(none.Seen);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_EQ(Store.ReadRegInteger(Keys::ConfirmExit), 1);
    // The unchecked value stays as it was and is not cleared.
    EXPECT_EQ(Stored(Keys::ServerIP), "smtp_example");
}

TEST_F(SettingsForm, LoadOnStartupRegistersAndUnregistersTheProgram) {
    Open();
    auto* startup = In<QCheckBox>(In<QWidget>(Form.get(), "FStartup"), "LMDCheckBox2");

    // Off: the entry is removed (a missing one is no error), and nothing is said.
    {
        // Limited to this block, so it is gone before the saves that follow.
        ModalAnswerer none(QMessageBox::Ok, 0);
        EXPECT_TRUE(Form->applyButtonClicked());
        EXPECT_FALSE(none.Seen);
    }
    EXPECT_EQ(Autostart.Calls, QStringList({"Unregister"}));

    const QString program = Dir.filePath("My Programs/mindlark");
    // Stands in for the path of the running program, here the test itself. Its folder has a space,
    // and the path must arrive whole, without quotes.
    Form->FStartup->ProgramPath = program;
    startup->setChecked(true);
    // Calls accumulate over saves; cleared, the list holds only what the next save does.
    Autostart.Calls.clear();
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Store.ReadRegInteger(Keys::LoadOnStartup), 1);
    EXPECT_EQ(Autostart.Calls, QStringList({"Register " + program}));

    // The entry already starts this program: it is left as it is.
    EXPECT_TRUE(Form->applyButtonClicked());
    // Still the one Register from the first save, so the second wrote no entry.
    EXPECT_EQ(Autostart.Calls.size(), 1);

    // An entry that starts another copy is rewritten.
    Autostart.Program = "/opt/old/mindlark";
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Autostart.Calls.last(), "Register " + program);
    EXPECT_EQ(Autostart.RegisteredProgram(), program);

    startup->setChecked(false);
    Autostart.Calls.clear();
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Store.ReadRegInteger(Keys::LoadOnStartup), 0);
    EXPECT_EQ(Autostart.Calls, QStringList({"Unregister"}));
    EXPECT_EQ(Autostart.RegisteredProgram(), "");
}

TEST_F(SettingsForm, EntryThatCannotBeWrittenIsReportedAndTheRestIsSaved) {
    // The fake refuses to register with this text, and the dialog has to show it unchanged.
    Autostart.RegisterError = "Cannot create the folder \"/home/ann/.config/autostart\".";
    Open();
    In<QCheckBox>(In<QWidget>(Form.get(), "FStartup"), "LMDCheckBox2")->setChecked(true);
    In<QCheckBox>(In<QWidget>(Form.get(), "FStartup"), "LMDCheckBox3")->setChecked(true);
    In<QCheckBox>(In<QWidget>(Form.get(), "FConfirmation"), "LMDCheckBox1")->setChecked(true);
    ModalAnswerer error(QMessageBox::Ok);
    In<QPushButton>(Form.get(), "btnOK")->click();
    EXPECT_TRUE(error.Seen);
    EXPECT_EQ(error.Icon, QMessageBox::Critical);
    EXPECT_EQ(error.Text, Autostart.RegisterError);
    EXPECT_TRUE(Form->isVisible());
    // The choice is stored even though the entry could not be written, and so are the settings of
    // the other boxes; only the closing is held back.
    EXPECT_EQ(Store.ReadRegInteger(Keys::LoadOnStartup), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::RunMinimized), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::ConfirmExit), 1);
}

// The dialog keeps its size whichever group it shows, the line that says waking is not
// available included.
TEST_F(SettingsForm, EveryGroupFitsTheSameClientArea) {
    Open();
    EXPECT_EQ(Form->size(), QSize(468, 368));
    // The first round offers waking, the second does not, which brings in the extra line of text.
    for (int round = 0; round < 2; ++round) {
        Form->FOthers->OfferWake(round == 0);
        for (int tag : {0, 1, 2, 3, 4, 6}) {
            Group(tag)->click();
            // Lets pending layout requests run; before that the size would still be the one of the
            // previous group.
            QCoreApplication::processEvents();
            EXPECT_EQ(Form->size(), QSize(468, 368)) << tag;
            // The size alone could hold while the contents are squeezed; the size hint shows that
            // they need no more than the height there is.
            EXPECT_LE(Form->minimumSizeHint().height(), 368) << tag;
        }
    }
}

TEST_F(SettingsForm, DescriptionFollowsTheControlUnderTheMouse) {
    Store.WriteRegInteger(Keys::LastGroup, 2);
    Open();
    auto* desc = In<QLabel>(Form.get(), "lblDesc");
    // Sent straight to the controls, so no real pointer has to move; the same event serves each of
    // them.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(In<QLineEdit>(Form.get(), "edPort"), &enter);
    EXPECT_EQ(desc->text(), "SMTP server port (if You don't know, try 25).");
    QApplication::sendEvent(In<QLineEdit>(Form.get(), "edSender"), &enter);
    EXPECT_TRUE(desc->text().startsWith("Sender e-mail address")) << desc->text().toStdString();

    // Over the frame's own background the panel is cleared.
    QWidget* frame = In<QWidget>(Form.get(), "FSms");
    // The frame's last pixel, at width - 1 and height - 1, is inside it but taken up by no
    // control.
    QMouseEvent move(QEvent::MouseMove, QPointF(frame->width() - 1, frame->height() - 1),
                     frame->mapToGlobal(QPointF(frame->width() - 1, frame->height() - 1)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    EXPECT_EQ(desc->text(), "");

    Group(4)->click();
    // In an editable combo box the mouse enters the inner line edit and not the box, so the
    // description has to be found for that child too.
    QWidget* periodEdit = In<QComboBox>(Form.get(), "cboxPeriod")->lineEdit();
    QApplication::sendEvent(periodEdit, &enter);
    EXPECT_EQ(desc->text(), "Default task period (when task is defined its period will be "
                            "automatically calculated).");
}

TEST_F(SettingsForm, BrowseButtonPutsTheChosenSoundIntoTheEdit) {
    Open();
    QString offered;
    // Takes the place of the file dialog, which would wait for a user. It is given the path now in
    // the edit and returns the new one.
    Form->FOthers->ChooseSoundFile = [&](QWidget*, const QString& current) {
        offered = current;
        return QStringLiteral("/sounds/bell.wav");
    };
    In<QLineEdit>(Form.get(), "LMDFileOpenEdit1")->setText("/sounds/old.wav");
    In<QAction>(Form.get(), "actBrowse")->trigger();
    EXPECT_EQ(offered, "/sounds/old.wav");
    EXPECT_EQ(In<QLineEdit>(Form.get(), "LMDFileOpenEdit1")->text(), "/sounds/bell.wav");
}

} // namespace

// The Sync group: an address sync may use is saved with the user, the password goes to the
// secret store only, and plain http to another machine needs the box that allows it.
TEST_F(SettingsForm, SyncSavesItsAddressAndUserAndRefusesPlainHttpToAnotherMachine) {
    MemorySecretStore secrets;
    Form = std::make_unique<TMindlarkSettingsForm>(Store, Dir.path() + "/", &Autostart, nullptr,
                                                   &secrets);
    Form->show();
    Group(5)->click();
    auto* sync = In<QWidget>(Form.get(), "FSync");
    EXPECT_TRUE(sync->isVisible());
    auto* enabled = In<QCheckBox>(sync, "cboxSyncEnabled");
    auto* url = In<QLineEdit>(sync, "edSyncURL");
    auto* password = In<QLineEdit>(sync, "edSyncPassword");
    EXPECT_FALSE(url->isEnabled()) << "off until sync is on";
    enabled->setChecked(true);
    EXPECT_TRUE(url->isEnabled());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    url->setText("http://calendar.example.org/ann/tasks/");
    In<QLineEdit>(sync, "edSyncUser")->setText("ann");
    password->setText("Sync-s3cret");
    // Leaves the Sync group, so the refusal has to bring it back by itself.
    Group(0)->click();
    {
        ModalAnswerer refusal(QMessageBox::Ok);
        EXPECT_FALSE(Form->applyButtonClicked());
        EXPECT_TRUE(refusal.Text.startsWith("Sync cannot use this calendar: "))
            << refusal.Text.toStdString();
        EXPECT_TRUE(sync->isVisible()) << "the group with the refused address shows";
        // The refused save did not switch sync on in the store, although its box is checked.
        EXPECT_EQ(Store.ReadRegInteger(Keys::SyncEnabled), 0);
    }
    // The address, user and password are still in their fields, so this box is the only difference
    // between the refused save and the accepted one.
    In<QCheckBox>(sync, "cboxSyncUnencrypted")->setChecked(true);
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Store.ReadRegInteger(Keys::SyncEnabled), 1);
    EXPECT_EQ(Stored(Keys::SyncURL), "http://calendar.example.org/ann/tasks/");
    EXPECT_EQ(Stored(Keys::SyncUser), "ann");
    EXPECT_EQ(Store.ReadRegInteger(Keys::SyncAllowUnencrypted), 1);
    QFile written(Dir.filePath("settings.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("Sync-s3cret"));
    std::optional<QString> kept;
    bool read = false;
    secrets.Read(SecretKeys::SyncPassword, [&](std::optional<QString> secret, QString) {
        kept = secret;
        read = true;
    });
    EXPECT_EVENTUALLY(read);
    EXPECT_EQ(kept, std::optional<QString>(QStringLiteral("Sync-s3cret")));
}

TEST_F(SettingsForm, EveryGroupSaysWhatItsControlsAreForToAScreenReader) {
    Open();
    const char* captions[] = {"Startup", "Confirmation", "SMS", "Tray", "Others", "Sync"};
    for (int tag = 0; tag < 6; ++tag) {
        SCOPED_TRACE(captions[tag]);
        // The group is brought up before the audit, so its controls are visible when the form is
        // examined.
        Group(tag)->click();
        EXPECT_EQ(VisibleText(Group(tag)->text()), captions[tag]);
        // The faults are joined into one string, so a failure lists them all and not just their
        // number.
        EXPECT_EQ(AccessibilityAudit::Faults(Form.get()).join("\n").toStdString(), "");
    }

    // Names are compared exactly, so the colon in "gateway:" counts, as does its absence in "Phone
    // number".
    const std::pair<const char*, const char*> names[] = {
        {"edCountry", "Country code"},
        {"edPhoneNo", "Phone number"},
        {"cboxGateways", "gateway:"},
        {"edServerIP", "server IP:"},
        {"edSmtpPassword", "password:"},
        {"LMDFileOpenEdit1", "Favourite sound"},
        {"cboxPeriod", "default task period:"},
        {"edSyncURL", "address:"},
        {"edSyncUser", "user:"},
    };
    for (const auto& [object, name] : names)
        EXPECT_EQ(AccessibilityAudit::NameOf(In<QWidget>(Form.get(), object)), name) << object;
}

TEST_F(SettingsForm, AltLetterReachesTheGroupsAndTheirFields) {
    Open();
    // Qt delivers shortcuts only to the active window, so the keys below would be lost without
    // this and the wait.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EVENTUALLY(In<QWidget>(Form.get(), "FSms")->isVisible());
    // Has to follow the switch to the SMS group, since a shortcut of a hidden control does not
    // fire.
    QTest::keyClick(Form.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EVENTUALLY(In<QLineEdit>(Form.get(), "edCountry")->hasFocus());
}

// The Reminders group keeps how an unanswered reminder asks again; the defaults repeat nothing
// but a dismissed notification, every five minutes.
TEST_F(SettingsForm, RemindersGroupKeepsHowAnUnansweredReminderAsksAgain) {
    Open();
    Group(6)->click();
    QWidget* frame = In<QWidget>(Form.get(), "FReminders");
    EXPECT_TRUE(frame->isVisible());
    auto* minutes = In<QSpinBox>(frame, "spinRepeatMinutes");
    auto* sound = In<QCheckBox>(frame, "chkRepeatSound");
    auto* speak = In<QCheckBox>(frame, "chkSpeak");
    auto* returns = In<QCheckBox>(frame, "chkNotificationReturns");
    // Nothing has been stored yet, so these are the defaults.
    EXPECT_EQ(minutes->value(), 5);
    EXPECT_FALSE(sound->isChecked());
    EXPECT_FALSE(speak->isChecked());
    EXPECT_TRUE(returns->isChecked());

    // Each control is moved away from its default, so a value that was not saved would read back
    // as the old one: 15 and not 5, and 0 for the box that began checked.
    minutes->setValue(15);
    sound->click();
    speak->click();
    returns->click();
    EXPECT_TRUE(Form->applyButtonClicked());
    EXPECT_EQ(Store.ReadRegInteger(Keys::RepeatMinutes), 15);
    EXPECT_EQ(Store.ReadRegInteger(Keys::RepeatSound), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::SpeakReminders), 1);
    EXPECT_EQ(Store.ReadRegInteger(Keys::NotificationReturns), 0);
}

// Whether reminders can be spoken is asked once the group shows; a missing speech service is
// said under the box, which keeps the choice.
TEST_F(SettingsForm, RemindersGroupSaysWhenNoSpeechServiceRuns) {
    // An empty problem means that speech works; the second round has none to speak with.
    for (const QString& problem : {QString(), QStringLiteral("No speech service is installed.")}) {
        SCOPED_TRACE(problem.toStdString());
        Voice.Problem = problem;
        Open();
        auto* state = In<QLabel>(Form.get(), "lblSpeechState");
        // The Reminders group is not on show yet, so no state can be visible in either round.
        EXPECT_FALSE(state->isVisible());
        Group(6)->click();
        if (problem.isEmpty()) {
            // Gives an answer that comes through the event loop its chance to arrive before the
            // label is found still hidden.
            QCoreApplication::processEvents();
            EXPECT_FALSE(state->isVisible());
        } else {
            EXPECT_EVENTUALLY(state->isVisible());
            EXPECT_EQ(state->text(), problem);
        }
        // Checked in both rounds: the message only informs, and the box can still be changed.
        EXPECT_TRUE(In<QCheckBox>(Form.get(), "chkSpeak")->isEnabled());
        Form.reset();
    }
}
