/*
 * Builds the SMS frame, fills it from the store and writes it back. The constructor reads the
 * gateway list once and copies the names into the combo box; from then on a box index is also an
 * index into FGateways, which ComposeSmsAddress uses to turn the chosen gateway and the phone into
 * an address. Loading and saving both store that address. ServerFieldInError and SaveSettings
 * apply the same two checks to server and port: the first words the message, the second skips the
 * value in error.
 */
#include "SmsF.h"

#include "AppTitle.h"
#include "SecretField.h"
#include "SecretStore.h"
#include "storage/ServerAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include <exception>

namespace {

// The validator limits typing only: text set by LoadSettings is not filtered by it. It checks the
// shape, not the range, so "99999" passes the port's pattern and has to be caught by
// IsValidServerPort. The edit owns the validator.
QLineEdit* DigitsEdit(const char* name, const char* pattern, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

// The ampersand in a caption makes the next letter a shortcut that moves the focus to the buddy:
// "p&ort:" puts Alt+O on the port field.
QLabel* Label(const QString& caption, const char* name, QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

TSmsF::TSmsF(SettingsStore& store, const QString& appDir, QWidget* parent, SecretStore* secrets)
    : TSettingsFrame(store, Keys::SMSGroup, parent) {
    setObjectName(QStringLiteral("FSms"));
    countryCodeEdit = Tagged(DigitsEdit("edCountry", "\\d{0,2}", this), 0);
    countryCodeEdit->setMaxLength(2);
    countryCodeEdit->setAccessibleName(tr("Country code"));
    phoneNumberEdit = Tagged(DigitsEdit("edPhoneNo", "\\d*", this), 1);
    phoneNumberEdit->setAccessibleName(tr("Phone number"));
    gatewayBox = Tagged(new QComboBox(this), 2);
    gatewayBox->setObjectName("cboxGateways");
    useSmtpBox = Tagged(new QCheckBox(tr("use &SMTP"), this), 3);
    useSmtpBox->setObjectName("cboxUseSMTP");
    serverEdit = Tagged(new QLineEdit(this), 4);
    serverEdit->setObjectName("edServerIP");
    portEdit = Tagged(DigitsEdit("edPort", "\\d{0,5}", this), 5);
    userIdEdit = Tagged(new QLineEdit(this), 6);
    userIdEdit->setObjectName("edUserID");
    senderEdit = Tagged(new QLineEdit(this), 7);
    senderEdit->setObjectName("edSender");
    senderEdit->setPlaceholderText(QStringLiteral("login@hostname"));
    // The login and the password get no tag, so DescribedControls leaves them out.
    smtpUserEdit = new QLineEdit(this);
    smtpUserEdit->setObjectName("edSmtpUser");
    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName("edSmtpPassword");
    // Must exist before useSmtpBoxToggled first runs, because that asks it whether a password can
    // be kept.
    FPassword =
        new SecretField(passwordEdit, secrets, SecretKeys::SmtpPassword, tr("SMTP password"));
    serverLabel = Label(tr("ser&ver IP:"), "lblServerIP", this, serverEdit);
    portLabel = Label(tr("p&ort:"), "lblPort", this, portEdit);
    userIdLabel = Label(tr("&user:"), "lblUserID", this, userIdEdit);
    smtpUserLabel = Label(tr("&login:"), "lblSmtpUser", this, smtpUserEdit);
    passwordLabel = Label(tr("pass&word:"), "lblSmtpPassword", this, passwordEdit);

    auto* phone = new QHBoxLayout;
    phone->addWidget(new QLabel(QStringLiteral("+"), this));
    phone->addWidget(countryCodeEdit);
    phone->addWidget(phoneNumberEdit, 1);
    // Room for four zeros plus 12 pixels, though two digits are the most the field takes; the
    // phone number gets the rest of the row.
    countryCodeEdit->setMaximumWidth(countryCodeEdit->fontMetrics().horizontalAdvance("0000") + 12);
    auto* layout = new QFormLayout(this);
    // Nine rows share the height the other groups have: tight enough to fit it.
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setVerticalSpacing(2);
    // The phone label leads to the country code, the row's first field.
    layout->addRow(Label(tr("&phone:"), "lblPhone", this, countryCodeEdit), phone);
    layout->addRow(Label(tr("&gateway:"), "lblGateway", this, gatewayBox), gatewayBox);
    layout->addRow(useSmtpBox);
    layout->addRow(serverLabel, serverEdit);
    layout->addRow(portLabel, portEdit);
    layout->addRow(userIdLabel, userIdEdit);
    // The login shares a row, so that the group keeps the height the others have.
    auto* login = new QHBoxLayout;
    login->addWidget(smtpUserEdit, 1);
    login->addWidget(passwordLabel);
    login->addWidget(passwordEdit, 1);
    layout->addRow(smtpUserLabel, login);
    layout->addRow(Label(tr("s&ender:"), "lblSender", this, senderEdit), senderEdit);

    ReadGateways(appDir + QStringLiteral("SMS.dat"));
    // Names are added in FGateways order and the box is not sorted, so row 2 is FGateways[2].
    // Sorting or filtering the box would make ComposeSmsAddress pick the wrong gateway.
    for (const TSMSGateway& gateway : FGateways)
        gatewayBox->addItem(QString::fromUtf8(gateway.GatewayName));
    // Qt selects the first item added to an empty combo box; this undoes it, so that no gateway
    // counts as chosen until one is loaded or picked.
    gatewayBox->setCurrentIndex(-1);

    connect(useSmtpBox, &QCheckBox::toggled, this, [this] { useSmtpBoxToggled(); });
    // The box starts unchecked and has emitted nothing yet, so the server fields are disabled by a
    // direct call.
    useSmtpBoxToggled();
}

void TSmsF::ReadGateways(const QString& path) {
    const QFileInfo info(path);
    // A missing file just means no gateways; one that is there but unreadable is news.
    if (info.exists()) {
        QFile file(path);
        // Opened only to learn whether it can be read and to get the system's reason if not. The
        // QFile closes at the end of the block, before the parser is given the path.
        if (!file.open(QIODevice::ReadOnly)) {
            QMessageBox::information(this, QString::fromUtf8(ApplicationTitle),
                                     tr("Cannot open file \"%1\". %2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString()));
            return;
        }
    }
    try {
        // If this throws, the assignment does not take place: FGateways stays empty and the frame
        // is still built, with no gateway to choose.
        FGateways = ReadSmsGateways(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        QMessageBox::information(this, QString::fromUtf8(ApplicationTitle),
                                 QString::fromLocal8Bit(error.what()));
    }
}

// The address stored at the end is composed from the widgets, not from the store, so the country
// code, phone number and gateway must be filled in before it.
void TSmsF::LoadSettings() {
    countryCodeEdit->setText(FSettings.ReadString(Keys::CountryCode));
    phoneNumberEdit->setText(FSettings.ReadString(Keys::PhoneNumber));
    // findText gives -1 for a stored name that is not in the box. That selects nothing, and the
    // composed address becomes empty.
    gatewayBox->setCurrentIndex(
        gatewayBox->findText(FSettings.ReadString(Keys::SMSGateway), Qt::MatchExactly));
    useSmtpBox->setChecked(FSettings.ReadInteger(Keys::UseSMTP) != 0);
    // toggled is emitted only when the state changes; this call covers a stored value equal to
    // what the box already shows.
    useSmtpBoxToggled();
    serverEdit->setText(FSettings.ReadString(Keys::ServerIP));
    portEdit->setText(FSettings.ReadString(Keys::Port));
    userIdEdit->setText(FSettings.ReadString(Keys::UserID));
    senderEdit->setText(FSettings.ReadString(Keys::SenderAddress));
    smtpUserEdit->setText(FSettings.ReadString(Keys::SmtpUser));
    FPassword->Load();
    // Refreshed on every opening, so a gateway gone from SMS.dat stops being used.
    FSettings.WriteString(Keys::SMSAddress, ComposeSmsAddress());
}

// A server field in error (see ServerFieldInError) keeps its stored value; everything else
// is saved.
bool TSmsF::SaveSettings() {
    // With SMTP off both flags are true, so the server and port are stored unchecked, just as they
    // stand.
    const bool smtp = useSmtpBox->isChecked();
    const bool serverValid = !smtp || IsValidServerAddress(Utf8(serverEdit->text()));
    const bool portValid = !smtp || IsValidServerPort(Utf8(portEdit->text()));
    // The chain stops at the first value that cannot be written; those before it stay written. A
    // field in error counts as done instead: with SMTP on and port "70000", portValid is false,
    // the Put is skipped, the old port stays and the user ID is written next. The result can
    // therefore be true with a field refused, and only ServerFieldInError tells of it.
    return Put(Keys::CountryCode, countryCodeEdit->text()) &&
           Put(Keys::PhoneNumber, phoneNumberEdit->text()) &&
           Put(Keys::SMSGateway,
               gatewayBox->currentIndex() < 0 ? QString() : gatewayBox->currentText()) &&
           Put(Keys::UseSMTP, smtp ? 1 : 0) &&
           (!serverValid || Put(Keys::ServerIP, serverEdit->text())) &&
           (!portValid || Put(Keys::Port, portEdit->text())) &&
           Put(Keys::UserID, userIdEdit->text()) && Put(Keys::SenderAddress, senderEdit->text()) &&
           Put(Keys::SMSAddress, ComposeSmsAddress()) && SaveLogin();
}

// The SMTP user goes to the settings (an empty one that was never set stays out of the file);
// a changed password to the secret store, an emptied one out of it.
bool TSmsF::SaveLogin() {
    const QString user = smtpUserEdit->text().trimmed();
    // Emptying a user that was stored still writes: with "ann" in the store and an empty field the
    // condition holds and "" replaces it.
    if (!(user.isEmpty() && FSettings.ReadString(Keys::SmtpUser).isEmpty()) &&
        !Put(Keys::SmtpUser, user))
        return false;
    // Reached only when the user was written or needed no writing; a failed write leaves the
    // stored password alone.
    FPassword->Save();
    return true;
}

QString TSmsF::ComposeSmsAddress() const {
    // The index is -1 with nothing chosen and is tested before the cast, which would turn it into
    // a huge number. An empty country code does not prevent an address; it is passed on as it is.
    const int chosen = gatewayBox->currentIndex();
    if (phoneNumberEdit->text().isEmpty() || chosen < 0 ||
        static_cast<size_t>(chosen) >= FGateways.size())
        return QString();
    // The leading :: is needed: the member of the same name hides the free function that does the
    // composing.
    return QString::fromUtf8(::ComposeSmsAddress(FGateways[static_cast<size_t>(chosen)],
                                                 Utf8(countryCodeEdit->text()),
                                                 Utf8(phoneNumberEdit->text())));
}

void TSmsF::useSmtpBoxToggled() {
    const bool on = useSmtpBox->isChecked();
    for (QLabel* label : {serverLabel, portLabel, userIdLabel, smtpUserLabel, passwordLabel})
        label->setEnabled(on);
    passwordEdit->setEnabled(on && FPassword->Available());
    for (QLineEdit* field : {serverEdit, portEdit, userIdEdit, smtpUserEdit, passwordEdit}) {
        if (field != passwordEdit)
            field->setEnabled(on);
        // setColor without a colour group sets the colour for active, inactive and disabled alike,
        // so the look follows the SMTP box. Starting from the field's own palette keeps its other
        // colours.
        QPalette colours = field->palette();
        const QPalette standard = palette();
        colours.setColor(QPalette::Base, on ? standard.color(QPalette::Active, QPalette::Base)
                                            : standard.color(QPalette::Active, QPalette::Button));
        colours.setColor(QPalette::Text, on ? standard.color(QPalette::Active, QPalette::Text)
                                            : standard.color(QPalette::Disabled, QPalette::Text));
        field->setPalette(colours);
    }
}

QLineEdit* TSmsF::ServerFieldInError(QString* message) const {
    // The fields are used only with SMTP; without it whatever they hold is kept as it is.
    if (!useSmtpBox->isChecked())
        return nullptr;
    // The server is checked before the port, so with both wrong only the server is reported. The
    // message is written only when a field is returned, and must not be null then.
    if (!IsValidServerAddress(Utf8(serverEdit->text()))) {
        *message = tr("'%1' is not a valid SMTP server: give a host name such as "
                      "smtp.example.com or an IP address such as 192.168.0.1.")
                       .arg(serverEdit->text());
        return serverEdit;
    }
    if (!IsValidServerPort(Utf8(portEdit->text()))) {
        *message = tr("'%1' is not a valid SMTP port: give a number from 1 to 65535.")
                       .arg(portEdit->text());
        return portEdit;
    }
    return nullptr;
}
