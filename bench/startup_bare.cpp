// The yardstick: a bare Qt Widgets program showing an empty main window of the program's size,
// ended at its first frame.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1200, 700);
    window.show();
    return app.exec();
}
