#include "OthersF.h"

#include "AppTitle.h"
#include "task/DefaultPeriod.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString ChooseWithFileDialog(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setObjectName("SoundFileDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Sound files (*.wav)\nAll files (*)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

TOthersF::TOthersF(SettingsStore& store, QWidget* parent)
    : TSettingsFrame(store, Keys::OthersGroup, parent), ChooseSoundFile(&ChooseWithFileDialog) {
    setObjectName(QStringLiteral("FOthers"));
    LMDCheckBox2 = Tagged(new QCheckBox("animated windows", this), 0);
    LMDCheckBox2->setObjectName("LMDCheckBox2");
    LMDCheckBox4 = Tagged(new QCheckBox("move finished task to Trash", this), 1);
    LMDCheckBox4->setObjectName("LMDCheckBox4");

    auto* sound = new QGroupBox(QStringLiteral("favourite sound"), this);
    sound->setObjectName("gboxSound");
    LMDFileOpenEdit1 = Tagged(new QLineEdit(sound), 2);
    LMDFileOpenEdit1->setObjectName("LMDFileOpenEdit1");
    actBrowse = LMDFileOpenEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                            QLineEdit::TrailingPosition);
    actBrowse->setObjectName("actBrowse");
    actBrowse->setToolTip(QStringLiteral("Browse..."));
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->addWidget(LMDFileOpenEdit1);

    cboxPeriod = Tagged(new QComboBox(this), 3);
    cboxPeriod->setObjectName("cboxPeriod");
    cboxPeriod->setEditable(true);
    cboxPeriod->setInsertPolicy(QComboBox::NoInsert);
    cboxPeriod->addItems({QString::fromUtf8("\xC2\xB7 uncontinous \xC2\xB7"), "1 day", "2 days",
                          "1 week", "2 weeks", "1 month", "6 months", "1 year", "5 years"});
    auto* periodLabel = new QLabel(QStringLiteral("default task period:"), this);
    periodLabel->setBuddy(cboxPeriod);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LMDCheckBox2);
    layout->addWidget(LMDCheckBox4);
    layout->addWidget(sound);
    layout->addWidget(periodLabel);
    layout->addWidget(cboxPeriod);
    layout->addStretch();

    connect(actBrowse, &QAction::triggered, this, [this] { BrowseSound(); });
}

void TOthersF::BrowseSound() {
    const QString chosen = ChooseSoundFile(window(), LMDFileOpenEdit1->text());
    if (!chosen.isEmpty())
        LMDFileOpenEdit1->setText(chosen);
}

void TOthersF::LoadSettings() {
    LMDCheckBox2->setChecked(FSettings.ReadInteger(Keys::AnimatedWindows) != 0);
    LMDCheckBox4->setChecked(FSettings.ReadInteger(Keys::MoveFinishedToTrash) != 0);
    LMDFileOpenEdit1->setText(FSettings.ReadString(Keys::FavouriteSound));
    const QString period = FSettings.ReadString(Keys::DefTaskPeriod);
    if (period.isEmpty())
        cboxPeriod->setCurrentIndex(0);
    else
        cboxPeriod->setEditText(period);
}

bool TOthersF::SaveSettings() {
    if (!Put(Keys::AnimatedWindows, LMDCheckBox2->isChecked() ? 1 : 0) ||
        !Put(Keys::MoveFinishedToTrash, LMDCheckBox4->isChecked() ? 1 : 0) ||
        !Put(Keys::FavouriteSound, LMDFileOpenEdit1->text()))
        return false;

    const TDefaultPeriod period =
        NormalizeDefaultPeriod(cboxPeriod->currentText().toUtf8().toStdString(),
                               cboxPeriod->itemText(0).toUtf8().toStdString());
    if (period.Result == TDefaultPeriod::Status::NotANumber) {
        FSaveError = QStringLiteral("'%1' is not a valid integer value")
                         .arg(QString::fromUtf8(period.Count));
        return false;
    }
    if (period.Result == TDefaultPeriod::Status::Unrecognized) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
                        QStringLiteral("I can not recognize default task pariod - set to "
                                       "uncontinous."),
                        QMessageBox::Ok, this);
        box.setObjectName("UnknownPeriod");
        box.exec();
    }
    cboxPeriod->setEditText(QString::fromUtf8(period.Text));
    return Put(Keys::DefTaskPeriod, QString::fromUtf8(period.Stored));
}
