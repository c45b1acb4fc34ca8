/*
 * Builds a fixed-size question box once and reuses it for many tasks. ShowForGood picks the
 * picture, then Ask fills in the two texts, runs the dialog and turns its result code into an
 * Answer. Each button closes the dialog with its own Answer value as that code, so the enum and
 * the buttons must stay in step.
 */
#include "ConfirmDel.h"

#include "common/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmConfirmDel::TFrmConfirmDel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FrmConfirmDel");
    setWindowTitle(QStringLiteral("Mindlark - Confirm"));
    setFixedSize(587, 118);

    Label1 = new QLabel;
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    RxLabel1 = new QLabel;
    RxLabel1->setObjectName("RxLabel1");
    RxLabel1->setAlignment(Qt::AlignCenter);
    // Plain text keeps a task name such as "<b>x</b>" from being rendered as markup.
    RxLabel1->setTextFormat(Qt::PlainText);
    QFont bold = RxLabel1->font();
    bold.setBold(true);
    RxLabel1->setFont(bold);

    // Both pictures take the same place; only one is shown at a time.
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setPixmap(Icons::Action("delete").pixmap(32, 32));
    Image2 = new QLabel;
    Image2->setObjectName("Image2");
    Image2->setPixmap(Icons::Action("remove-from-trash").pixmap(32, 32));
    Image2->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(RxLabel1);
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addWidget(Image1);
    top->addWidget(Image2);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Captures the result by value in the inner lambda, because the click comes long after this
    // helper has returned.
    auto button = [this](const char* name, const char* caption, int result) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    BitBtn1 = button("BitBtn1", "&Yes", Yes);
    BitBtn2 = button("BitBtn2", "&No", No);
    BitBtn3 = button("BitBtn3", "&All", YesToAll);
    BitBtn5 = button("BitBtn5", "N&o to all", NoToAll);
    // With auto-default off on all four buttons, Yes stays the one Enter presses even when the
    // focus moves to another.
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5})
        buttons->addWidget(b);
    buttons->addStretch();

    // Installing this layout on the dialog also makes the dialog the parent, and so the owner, of
    // the labels, line and buttons created above without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

void TFrmConfirmDel::ShowForGood(bool forGood) {
    Image1->setVisible(!forGood);
    Image2->setVisible(forGood);
}

TFrmConfirmDel::Answer TFrmConfirmDel::Ask(const QString& question, const QString& taskName) {
    Label1->setText(question);
    RxLabel1->setText(taskName);
    const int result = exec();
    // Only the three codes other than No are passed through; any unexpected result falls to No, so
    // nothing but a button can lead to a deletion.
    switch (result) {
    case Yes:
    case YesToAll:
    case NoToAll:
        return static_cast<Answer>(result);
    default:
        return No;
    }
}
