#include "update/AboutForm.h"

#include "SettingsStore.h"
#include "common/DialogPlacement.h"
#include "common/Icons.h"
#include "task/VersionCompare.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Label(QWidget* parent, const char* objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* LinkLabel(QWidget* parent, const char* objectName, const QString& target,
                  const QString& caption) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(target.toHtmlEscaped(), caption.toHtmlEscaped()));
    // The desktop's web browser or mail program opens the link.
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

QFont Large(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    return font;
}

} // namespace

TMindlarkAboutForm::TMindlarkAboutForm(SettingsStore& settings, QWidget* mainWindow,
                                       const QString& applicationTitle)
    : QDialog(mainWindow), FSettings(settings), FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("MindlarkAboutForm"));
    setWindowTitle(QStringLiteral("Mindlark - About..."));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setFixedSize(150, 250);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap logo = Icons::Logo();
    Image1->setPixmap(logo);
    Image1->resize(logo.deviceIndependentSize().toSize());

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    LMDLabel1 = Label(Panel2, "LMDLabel1", QStringLiteral("Mindlark"));
    LMDLabel1->setAlignment(Qt::AlignCenter);
    LMDLabel1->setFont(Large(font()));
    lblVer = Label(Panel2, "lblVer", QString());
    lblVer->setAlignment(Qt::AlignCenter);
    lblVer->setFont(Large(font()));

    LMDLabel3 = Label(Panel2, "LMDLabel3", QStringLiteral("Author:"));
    LMDLabel4 = Label(Panel2, "LMDLabel4", QStringLiteral("Internet:"));
    LMDLabel5 = Label(Panel2, "LMDLabel5", QStringLiteral("E-mail:"));
    LMDLabel6 = Label(Panel2, "LMDLabel6", QString::fromUtf8(AuthorName));
    const QString url = QString::fromUtf8(MakerUrl);
    LMDLabel8 = LinkLabel(Panel2, "LMDLabel8", url, url);
    const QString email = QString::fromUtf8(MakerEmail);
    LMDLabel9 = LinkLabel(Panel2, "LMDLabel9", QStringLiteral("mailto:") + email, email);
    auto* rows = new QGridLayout;
    rows->addWidget(LMDLabel3, 0, 0);
    rows->addWidget(LMDLabel6, 0, 1);
    rows->addWidget(LMDLabel4, 1, 0);
    rows->addWidget(LMDLabel8, 1, 1);
    rows->addWidget(LMDLabel5, 2, 0);
    rows->addWidget(LMDLabel9, 2, 1);
    rows->setColumnStretch(1, 1);

    LMDLabel10 =
        Label(Panel2, "LMDLabel10",
              QStringLiteral("\"Keep in mind: this program doesn't think insteed of You...\""));
    LMDLabel10->setAlignment(Qt::AlignCenter);
    LMDLabel10->setWordWrap(true);

    btnOK = new QPushButton(QStringLiteral("&OK"), Panel2);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout(Panel2);
    text->addWidget(LMDLabel1);
    text->addWidget(lblVer);
    text->addStretch();
    text->addLayout(rows);
    text->addStretch();
    text->addWidget(LMDLabel10);
    text->addWidget(btnOK, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: not resizable

    FormCreate(applicationTitle);
}

TMindlarkAboutForm::~TMindlarkAboutForm() {
    AnimateDialogClose(this, FMainWindow, FSettings, CloseTarget::MainWindowIfVisible);
}

void TMindlarkAboutForm::FormCreate(const QString& applicationTitle) {
    lblVer->setText(QStringLiteral("version ") +
                    QString::fromStdString(VersionOfTitle(applicationTitle.toStdString())));
    lblVer->repaint();
    Image1->move((Panel1->width() - Image1->width()) / 2,
                 (Panel1->height() - Image1->height()) / 2);
}

void TMindlarkAboutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FSettings);
}
