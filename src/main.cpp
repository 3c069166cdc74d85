#include "alldata.h"
#include "communicationthread.h"
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QMetaType>

#include <memory>

namespace {

// The language of the last run; 0 when the file, the key or a number is missing.
int readLanguageSetting()
{
    QString text;
    if (!AllData::readIni(QString::fromLatin1(LanguageIniFile), QString::fromLatin1(LanguageIniKey),
                          text))
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    // Stands in for the icon resource a Windows executable carries.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/prefix/image/Icon.png")));

    int result = 0;
    {
        auto window = std::make_unique<MainWindow>();
        window->hide();

        qRegisterMetaType<communication::ComData>("ComData");
        qRegisterMetaType<communication::ComData>("ComData&");
        qRegisterMetaType<communication::ComData>("SendPack");
        qRegisterMetaType<communication::ComData>("CommunicationType");

        LanguageIndex = readLanguageSetting();
        AllData::loadNameTables();
        AllData::initPhaseTable();

        window->show();
        window->initAfterShow();
        result = app.exec();
    }
    // The worker thread closes the device and is joined before the program ends.
    communication::CommunicationThread::shutdown();
    return result;
}
