#include "programstart.h"

#include "alldata.h"
#include "communicationthread.h"
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QMetaType>

#include <memory>

int runProgram(int &argc, char **argv)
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

        LanguageIndex = AllData::readLanguage();
        AllData::loadNameTables();
        AllData::initPhaseTable();

        window->holdChartUntilRefresh();
        window->show();
        window->initAfterShow();
        result = app.exec();
    }
    // The worker thread closes the device and is joined before the program ends.
    communication::CommunicationThread::shutdown();
    return result;
}
