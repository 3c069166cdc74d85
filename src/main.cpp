#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("KEMR406T V1.7.43"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
