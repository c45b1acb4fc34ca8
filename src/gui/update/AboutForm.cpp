/*
 * Builds the fixed-size about dialog: a white logo panel beside a column of names, links and an OK
 * button. The constructor creates the widgets and ends with FormCreate, which fills in the version
 * and centres the logo, so both labels must exist by then. Showing and destroying the dialog each
 * run an animation that uses the main window and the settings store, so the store must outlive the
 * dialog.
 */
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
    // QLabel guesses the format by default, so a text that looks like markup would be rendered as
    // markup. Plain text shows it literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* LinkLabel(QWidget* parent, const char* objectName, const QString& target,
                  const QString& caption) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::RichText);
    // One arg call with both values replaces the markers in a single pass, so a %2 inside the
    // target stays literal; chained calls would substitute into it. Escaping keeps a quote in the
    // target from ending the href early.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(target.toHtmlEscaped(), caption.toHtmlEscaped()));
    // The desktop's web browser or mail program opens the link.
    label->setOpenExternalLinks(true);
    // Adds keyboard access and text selection to the mouse clicks, so the link can also be reached
    // with Tab.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

QFont Large(QFont font) {
    // Scales relative to the given font, so the headings follow the user's font size: 10 points
    // become 18.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    return font;
}

} // namespace

TMindlarkAboutForm::TMindlarkAboutForm(SettingsStore& settings, QWidget* mainWindow,
                                       const QString& applicationTitle)
    : QDialog(mainWindow), FSettings(settings), FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("MindlarkAboutForm"));
    setWindowTitle(tr("Mindlark - About..."));

    logoPanel = new QFrame(this);
    logoPanel->setObjectName(QStringLiteral("Panel1"));
    // A child widget does not fill its own background by default; without this the white set below
    // would not show.
    logoPanel->setAutoFillBackground(true);
    QPalette white = logoPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    logoPanel->setPalette(white);
    logoPanel->setFixedSize(150, 250);
    logoImage = new QLabel(logoPanel);
    logoImage->setObjectName(QStringLiteral("Image1"));
    const QPixmap logo = Icons::Logo();
    logoImage->setPixmap(logo);
    // The label is in no layout, so it gets its size here, and FormCreate needs that size to
    // centre it. The size is in device-independent units: a 200 x 200 pixmap with a pixel ratio of
    // 2 gives 100 x 100.
    logoImage->resize(logo.deviceIndependentSize().toSize());

    textPanel = new QFrame(this);
    textPanel->setObjectName(QStringLiteral("Panel2"));
    // With the logo's 150 and the gap between the panels the window is 430 x 250.
    textPanel->setMinimumWidth(274);
    nameLabel = Label(textPanel, "LMDLabel1", QStringLiteral("Mindlark"));
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setFont(Large(font()));
    versionLabel = Label(textPanel, "lblVer", QString());
    versionLabel->setAlignment(Qt::AlignCenter);
    versionLabel->setFont(Large(font()));

    authorCaption = Label(textPanel, "LMDLabel3", tr("Author:"));
    internetCaption = Label(textPanel, "LMDLabel4", tr("Internet:"));
    emailCaption = Label(textPanel, "LMDLabel5", tr("E-mail:"));
    authorLabel = Label(textPanel, "LMDLabel6", QString::fromUtf8(AuthorName));
    const QString url = QString::fromUtf8(MakerUrl);
    webLink = LinkLabel(textPanel, "LMDLabel8", url, url);
    const QString email = QString::fromUtf8(MakerEmail);
    emailLink = LinkLabel(textPanel, "LMDLabel9", QStringLiteral("mailto:") + email, email);
    webLink->setAccessibleName(tr("Web site"));
    emailLink->setAccessibleName(tr("E-mail address"));
    internetCaption->setBuddy(webLink);
    emailCaption->setBuddy(emailLink);
    auto* rows = new QGridLayout;
    rows->addWidget(authorCaption, 0, 0);
    rows->addWidget(authorLabel, 0, 1);
    rows->addWidget(internetCaption, 1, 0);
    rows->addWidget(webLink, 1, 1);
    rows->addWidget(emailCaption, 2, 0);
    rows->addWidget(emailLink, 2, 1);
    rows->setColumnStretch(1, 1);

    mottoLabel = Label(textPanel, "LMDLabel10",
                       tr("\"Keep in mind: this program doesn't think insteed of You...\""));
    mottoLabel->setAlignment(Qt::AlignCenter);
    mottoLabel->setWordWrap(true);

    okButton = new QPushButton(tr("&OK"), textPanel);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout(textPanel);
    text->addWidget(nameLabel);
    text->addWidget(versionLabel);
    text->addStretch();
    text->addLayout(rows);
    text->addStretch();
    text->addWidget(mottoLabel);
    text->addWidget(okButton, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(logoPanel);
    layout->addWidget(textPanel, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: not resizable

    FormCreate(applicationTitle);
}

TMindlarkAboutForm::~TMindlarkAboutForm() {
    // Called from the destructor body because the dialog is still a complete QDialog with its
    // child widgets here; they are destroyed only afterwards.
    AnimateDialogClose(this, FMainWindow, FSettings, CloseTarget::MainWindowIfVisible);
}

void TMindlarkAboutForm::FormCreate(const QString& applicationTitle) {
    versionLabel->setText(
        tr("version %1")
            .arg(QString::fromStdString(VersionOfTitle(applicationTitle.toStdString()))));
    versionLabel->repaint();
    // A 100 x 100 logo in the 150 x 250 panel goes to (25, 75). A logo larger than the panel gets
    // a negative offset and is cropped about evenly on both sides.
    logoImage->move((logoPanel->width() - logoImage->width()) / 2,
                    (logoPanel->height() - logoImage->height()) / 2);
}

void TMindlarkAboutForm::showEvent(QShowEvent* event) {
    // The base class handles the event first. The animation call follows on every show event, not
    // just the first.
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FSettings);
}
