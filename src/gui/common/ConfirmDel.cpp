/*
 * Builds a fixed-size modal question with four answer buttons and two alternative pictures. Each
 * button ends the dialog with its own result code, which Ask receives from exec() and turns into
 * an Answer. The same dialog can be asked again and again: Ask replaces the texts, while the
 * picture stays as ShowForGood last set it.
 */
#include "ConfirmDel.h"

#include "common/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmConfirmDel::TFrmConfirmDel(QWidget* parent)
    // A caption without title-bar buttons: the question is answered with its own buttons.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FrmConfirmDel");
    setWindowTitle(tr("Mindlark - Confirm"));
    setFixedSize(587, 118);

    questionLabel = new QLabel;
    questionLabel->setObjectName("Label1");
    questionLabel->setAlignment(Qt::AlignCenter);
    taskNameLabel = new QLabel;
    taskNameLabel->setObjectName("RxLabel1");
    taskNameLabel->setAlignment(Qt::AlignCenter);
    // Task names are user text; as plain text, a name such as "<b>x</b>" is shown literally
    // instead of being read as markup.
    taskNameLabel->setTextFormat(Qt::PlainText);
    QFont bold = taskNameLabel->font();
    bold.setBold(true);
    taskNameLabel->setFont(bold);

    // Both pictures take the same place; only one is shown at a time.
    trashImage = new QLabel;
    trashImage->setObjectName("Image1");
    trashImage->setPixmap(Icons::Action("delete").pixmap(32, 32));
    forGoodImage = new QLabel;
    forGoodImage->setObjectName("Image2");
    forGoodImage->setPixmap(Icons::Action("remove-from-trash").pixmap(32, 32));
    // A widget hidden explicitly stays hidden when its dialog is shown, so the trash picture is
    // the one seen until ShowForGood(true).
    forGoodImage->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(questionLabel);
    texts->addWidget(taskNameLabel);
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addWidget(trashImage);
    top->addWidget(forGoodImage);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto button = [this](const char* name, const QString& caption, int result) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        // Buttons in a dialog are auto-default unless told otherwise, and the focused one would
        // take over Enter. Switched off, Enter stays with the default button, Yes.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    yesButton = button("BitBtn1", tr("&Yes"), Yes);
    noButton = button("BitBtn2", tr("&No"), No);
    allButton = button("BitBtn3", tr("&All"), YesToAll);
    noToAllButton = button("BitBtn5", tr("N&o to all"), NoToAll);
    yesButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {yesButton, noButton, allButton, noToAllButton})
        buttons->addWidget(b);
    buttons->addStretch();

    // The widgets were made without a parent; adding their layouts to this one makes them children
    // of the dialog, which then owns them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

void TFrmConfirmDel::ShowForGood(bool forGood) {
    trashImage->setVisible(!forGood);
    forGoodImage->setVisible(forGood);
}

TFrmConfirmDel::Answer TFrmConfirmDel::Ask(const QString& question, const QString& taskName) {
    questionLabel->setText(question);
    taskNameLabel->setText(taskName);
    const int result = exec();
    switch (result) {
    case Yes:
    case YesToAll:
    case NoToAll:
        return static_cast<Answer>(result);
    // The No button arrives here too, as does a rejection by Esc.
    default:
        return No;
    }
}
