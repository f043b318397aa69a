// A plain window for the preview to live in: prints its X window id and stays
// until it is killed.
#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget host;
    host.setWindowTitle(QStringLiteral("Preview host"));
    host.setGeometry(100, 100, 320, 240);
    host.show();
    std::printf("%llu\n", static_cast<unsigned long long>(host.winId()));
    std::fflush(stdout);
    return application.exec();
}
