#include "SmsF.h"

#include "AppTitle.h"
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

QLineEdit* DigitsEdit(const char* name, const char* pattern, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

QLabel* Label(const char* caption, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

TSmsF::TSmsF(SettingsStore& store, const QString& appDir, QWidget* parent)
    : TSettingsFrame(store, Keys::SMSGroup, parent) {
    setObjectName(QStringLiteral("FSms"));
    edCountry = Tagged(DigitsEdit("edCountry", "\\d{0,2}", this), 0);
    edCountry->setMaxLength(2);
    edPhoneNo = Tagged(DigitsEdit("edPhoneNo", "\\d*", this), 1);
    cboxGateways = Tagged(new QComboBox(this), 2);
    cboxGateways->setObjectName("cboxGateways");
    cboxUseSMTP = Tagged(new QCheckBox("use SMTP", this), 3);
    cboxUseSMTP->setObjectName("cboxUseSMTP");
    edServerIP = Tagged(new QLineEdit(this), 4);
    edServerIP->setObjectName("edServerIP");
    edPort = Tagged(DigitsEdit("edPort", "\\d{0,5}", this), 5);
    edUserID = Tagged(new QLineEdit(this), 6);
    edUserID->setObjectName("edUserID");
    edSender = Tagged(new QLineEdit(this), 7);
    edSender->setObjectName("edSender");
    edSender->setPlaceholderText(QStringLiteral("login@hostname"));
    lblServerIP = Label("server IP:", "lblServerIP", this);
    lblPort = Label("port:", "lblPort", this);
    lblUserID = Label("user:", "lblUserID", this);

    auto* phone = new QHBoxLayout;
    phone->addWidget(new QLabel(QStringLiteral("+"), this));
    phone->addWidget(edCountry);
    phone->addWidget(edPhoneNo, 1);
    edCountry->setMaximumWidth(edCountry->fontMetrics().horizontalAdvance("0000") + 12);
    auto* layout = new QFormLayout(this);
    layout->addRow(Label("phone:", "lblPhone", this), phone);
    layout->addRow(Label("gateway:", "lblGateway", this), cboxGateways);
    layout->addRow(cboxUseSMTP);
    layout->addRow(lblServerIP, edServerIP);
    layout->addRow(lblPort, edPort);
    layout->addRow(lblUserID, edUserID);
    layout->addRow(Label("sender:", "lblSender", this), edSender);

    ReadGateways(appDir + QStringLiteral("SMS.dat"));
    for (const TSMSGateway& gateway : FGateways)
        cboxGateways->addItem(QString::fromUtf8(gateway.GatewayName));
    cboxGateways->setCurrentIndex(-1);

    connect(cboxUseSMTP, &QCheckBox::toggled, this, [this] { cboxUseSMTPChange(); });
    cboxUseSMTPChange();
}

void TSmsF::ReadGateways(const QString& path) {
    const QFileInfo info(path);
    // A missing file just means no gateways; one that is there but unreadable is news.
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            QMessageBox::information(this, QString::fromUtf8(ApplicationTitle),
                                     QStringLiteral("Cannot open file \"%1\". %2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString()));
            return;
        }
    }
    try {
        FGateways = ReadSmsGateways(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        QMessageBox::information(this, QString::fromUtf8(ApplicationTitle),
                                 QString::fromLocal8Bit(error.what()));
    }
}

void TSmsF::LoadSettings() {
    edCountry->setText(FSettings.ReadString(Keys::CountryCode));
    edPhoneNo->setText(FSettings.ReadString(Keys::PhoneNumber));
    cboxGateways->setCurrentIndex(
        cboxGateways->findText(FSettings.ReadString(Keys::SMSGateway), Qt::MatchExactly));
    cboxUseSMTP->setChecked(FSettings.ReadInteger(Keys::UseSMTP) != 0);
    cboxUseSMTPChange();
    edServerIP->setText(FSettings.ReadString(Keys::ServerIP));
    edPort->setText(FSettings.ReadString(Keys::Port));
    edUserID->setText(FSettings.ReadString(Keys::UserID));
    edSender->setText(FSettings.ReadString(Keys::SenderAddress));
    // Refreshed on every opening, so a gateway gone from SMS.dat stops being used.
    FSettings.WriteString(Keys::SMSAddress, ComposeSmsAddress());
}

bool TSmsF::SaveSettings() {
    return Put(Keys::CountryCode, edCountry->text()) && Put(Keys::PhoneNumber, edPhoneNo->text()) &&
           Put(Keys::SMSGateway,
               cboxGateways->currentIndex() < 0 ? QString() : cboxGateways->currentText()) &&
           Put(Keys::UseSMTP, cboxUseSMTP->isChecked() ? 1 : 0) &&
           Put(Keys::ServerIP, edServerIP->text()) && Put(Keys::Port, edPort->text()) &&
           Put(Keys::UserID, edUserID->text()) && Put(Keys::SenderAddress, edSender->text()) &&
           Put(Keys::SMSAddress, ComposeSmsAddress());
}

QString TSmsF::ComposeSmsAddress() const {
    const int chosen = cboxGateways->currentIndex();
    if (edPhoneNo->text().isEmpty() || chosen < 0 ||
        static_cast<size_t>(chosen) >= FGateways.size())
        return QString();
    return QString::fromUtf8(::ComposeSmsAddress(FGateways[static_cast<size_t>(chosen)],
                                                 Utf8(edCountry->text()), Utf8(edPhoneNo->text())));
}

void TSmsF::cboxUseSMTPChange() {
    const bool on = cboxUseSMTP->isChecked();
    for (QLabel* label : {lblServerIP, lblPort, lblUserID})
        label->setEnabled(on);
    for (QLineEdit* field : {edServerIP, edPort, edUserID}) {
        field->setEnabled(on);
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
    if (!IsValidServerAddress(Utf8(edServerIP->text()))) {
        *message = QStringLiteral("'%1' is not a valid SMTP server: give a host name such as "
                                  "smtp.example.com or an IP address such as 192.168.0.1.")
                       .arg(edServerIP->text());
        return edServerIP;
    }
    if (!IsValidServerPort(Utf8(edPort->text()))) {
        *message = QStringLiteral("'%1' is not a valid SMTP port: give a number from 1 to 65535.")
                       .arg(edPort->text());
        return edPort;
    }
    return nullptr;
}
