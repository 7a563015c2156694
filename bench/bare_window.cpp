// The comparator of bench_startup: the barest Qt Widgets program that shows one
// window, built with the same compiler and options as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(" Finestra"));
    window.resize(388, 405);
    window.show();
    return QApplication::exec();
}
