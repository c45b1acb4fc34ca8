// The floors the tray program's starts are measured against: a bare Qt program of the same
// shape (a main window with a tool bar and a tree view, a tray icon, a local server) that
// does nothing else, and with --tray-only the same without the window, as the program starts
// into the tray. Usage: mindlark_floor [--tray-only] SOCKET_PATH
//
// Like the tray program it listens on its socket before it shows the window, and only its
// event loop serves the socket: a connection that sends more than a request's worth of
// bytes without a line end is dropped there, which tells the benchmark that it is up.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPixmap>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTreeView>

#include <cstdio>

namespace {

constexpr qint64 MaxRequestLength = 64;

QIcon PlainIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkCyan);
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const bool trayOnly = arguments.removeAll(QStringLiteral("--tray-only")) > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: mindlark_floor [--tray-only] SOCKET_PATH\n");
        return 2;
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QString socketPath = arguments[1];
    QFile::remove(socketPath);
    QLocalServer server;
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                while (socket->canReadLine())
                    socket->readLine(MaxRequestLength);
                if (socket->bytesAvailable() > MaxRequestLength)
                    socket->abort();
            });
        }
    });
    if (!server.listen(socketPath)) {
        std::fprintf(stderr, "cannot listen on %s\n", qPrintable(socketPath));
        return 1;
    }

    const QIcon icon = PlainIcon();
    if (trayOnly) {
        QSystemTrayIcon tray(icon);
        tray.setToolTip(QStringLiteral("Floor"));
        tray.show();
        return app.exec();
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"New", "Edit", "Delete"})
        toolBar->addAction(icon, QString::fromLatin1(name));
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Repeat")});
    auto* view = new QTreeView;
    view->setRootIsDecorated(false);
    view->setModel(&model);
    window.setCentralWidget(view);
    window.resize(640, 400);

    QSystemTrayIcon tray(icon);
    tray.setToolTip(QStringLiteral("Floor"));
    tray.show();

    window.show();
    return app.exec();
}
