/*
 * Builds the two fixed panels around the lists, the legend of task states and the logo with its
 * link. Both functions return a widget without a parent, so the caller has to put it into a layout
 * or otherwise take ownership.
 */
#include "MainFormPanels.h"

#include "AppTitle.h"
#include "common/Icons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

QWidget* CreateStateLegend() {
    auto* legend = new QWidget;
    legend->setObjectName("pnlLegend");
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(4, 2, 4, 2);
    // The numbers are the ones given to Icons::TaskState, so they must stay in step with the
    // pictures shown for the tasks.
    const std::pair<int, const char*> entries[] = {
        {1, QT_TRANSLATE_NOOP("TMindlarkMainForm", "single task")},
        {0, QT_TRANSLATE_NOOP("TMindlarkMainForm", "cycle task")},
        {2, QT_TRANSLATE_NOOP("TMindlarkMainForm", "finished/stopped task")}};
    for (const auto& [image, text] : entries) {
        auto* picture = new QLabel;
        picture->setPixmap(Icons::TaskState(image).pixmap(16, 16));
        layout->addWidget(picture);
        layout->addWidget(new QLabel(QCoreApplication::translate("TMindlarkMainForm", text)));
        layout->addSpacing(8);
    }
    // Takes up the spare width, keeping the entries together at the left.
    layout->addStretch();
    return legend;
}

QWidget* CreateLogoPanel(QObject* logoFilter) {
    auto* panel = new QWidget;
    panel->setObjectName("pnlLogo");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* logo = new QLabel;
    logo->setObjectName("imgLogo");
    // The panel does not own the filter; it only sends the logo's events through it.
    logo->installEventFilter(logoFilter);
    logo->setPixmap(Icons::Logo());
    logo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Both values go into a single arg call, so a percent sequence inside the address is not
    // mistaken for a placeholder.
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QString::fromUtf8(MakerUrl).toHtmlEscaped(),
                 QCoreApplication::translate("TMindlarkMainForm", "by Quillon").toHtmlEscaped()));
    link->setObjectName("lblByQuillon");
    link->setAlignment(Qt::AlignHCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(link, &QLabel::linkActivated,
                     [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(logo);
    layout->addWidget(link);
    layout->addStretch();
    return panel;
}
