#include "peripherytests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "dcombobox.h"
#include "deviceemulator.h"
#include "loginwindows.h"
#include "mainwindow.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// English texts over a device that cannot be opened, so the main window's start-up
// connection fails quietly.
void quietDevice()
{
    emulator::DeviceEmulator::instance().reset();
    emulator::DeviceEmulator::instance().setOpenFails(true);
    LanguageIndex = Language::English;
    ModelIndex = 2;
}

DComboBox *modelBox(LoginWindows &dialog)
{
    return dialog.findChild<DComboBox *>(QStringLiteral("comboBox_Mode"));
}

QPushButton *okButton(LoginWindows &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("pushButton_OK"));
}

} // namespace

class LoginWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keys_data();
    void keys();
    void mainWindowLifetime();
    void enterIDSelectTexts_data();
    void enterIDSelectTexts();
    void initLanguage_data();
    void initLanguage();

private:
    // The dialog of the first model, hidden, its main window hidden, texts in English.
    LoginWindows &startState();

    // One dialog for the tests that do not end it: each builds a main window.
    std::unique_ptr<LoginWindows> shared;
};

void LoginWindowsTest::initTestCase()
{
    quietDevice();
    shared = std::make_unique<LoginWindows>();
}

LoginWindows &LoginWindowsTest::startState()
{
    quietDevice();
    shared->hide();
    shared->mainWindow()->hide();
    modelBox(*shared)->setCurrentIndex(0);
    shared->setWindowTitle(QStringLiteral("Form"));
    okButton(*shared)->setText(QStringLiteral("确认"));
    return *shared;
}

void LoginWindowsTest::cleanupTestCase()
{
    shared.reset();
    communication::CommunicationThread::shutdown();
}

void LoginWindowsTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("confirms");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
}

// Return, Enter and the button's shortcut confirm the chosen model; every other key is
// swallowed, Escape included.
void LoginWindowsTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, confirms);

    LoginWindows &dialog = startState();
    MainWindow *window = dialog.mainWindow();
    modelBox(dialog)->setCurrentIndex(2);
    QCOMPARE(ModelIndex, 2);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QTest::keyClick(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (confirms) {
        QTRY_VERIFY(window->isVisible());
        QVERIFY(!dialog.isVisible());
        QVERIFY(window->isSendEnabled());
        // The start-up connection fails quietly; it has come back before the next case.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isAutoConnectPending(), 30000);
    } else {
        QVERIFY(dialog.isVisible());
        QVERIFY(!window->isVisible());
        QCOMPARE(dialog.result(), 0);
    }
    QCOMPARE(ModelIndex, 2);
}

// The main window is built hidden with the dialog, closes the dialog when it closes, and
// goes with the dialog.
void LoginWindowsTest::mainWindowLifetime()
{
    quietDevice();
    auto dialog = std::make_unique<LoginWindows>();
    QCOMPARE(ModelIndex, 0);
    QPointer<MainWindow> window = dialog->mainWindow();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(okButton(*dialog)->focusPolicy() == Qt::NoFocus);

    dialog->show();
    QVERIFY(dialog->isVisible());
    emit window->LogClose();
    QVERIFY(!dialog->isVisible());

    dialog.reset();
    QVERIFY(window.isNull());
}

void LoginWindowsTest::enterIDSelectTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");

    QTest::newRow("zh-CN") << 0 << QStringLiteral("型号选择") << QStringLiteral("确认");
    QTest::newRow("zh-TW") << 1 << QStringLiteral("型號選擇") << QStringLiteral("確認");
    QTest::newRow("en") << 2 << QStringLiteral("Model Selection") << QStringLiteral("OK");
    // Any other value keeps the texts of the language before (English here).
    QTest::newRow("5") << 5 << QStringLiteral("Model Selection") << QStringLiteral("OK");
}

void LoginWindowsTest::enterIDSelectTexts()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, ok);

    LoginWindows &dialog = startState();
    dialog.enterIDSelect();
    LanguageIndex = language;
    emit dialog.mainWindow()->enterIDSelect();

    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(okButton(dialog)->text(), ok);
    LanguageIndex = Language::English;
}

void LoginWindowsTest::initLanguage_data()
{
    QTest::addColumn<QString>("stored");     // the ini value, empty: no file
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");

    QTest::newRow("no file") << QString() << 0 << QStringLiteral("型号选择");
    QTest::newRow("1") << QStringLiteral("1") << 1 << QStringLiteral("型號選擇");
    QTest::newRow("2") << QStringLiteral("2") << 2 << QStringLiteral("Model Selection");
}

// The language comes from "./translations/user.ini" and is written back.
void LoginWindowsTest::initLanguage()
{
    QFETCH(QString, stored);
    QFETCH(int, language);
    QFETCH(QString, title);

    LoginWindows &dialog = startState();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString iniPath = QString::fromLatin1(LanguageIniFile);
    if (!stored.isEmpty()) {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/language"), stored);
    }
    LanguageIndex = 5;
    dialog.initLanguage();
    const QString written = QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("config/language")).toString();
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(LanguageIndex, language);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(written, QString::number(language));
    LanguageIndex = Language::English;
}

int runLoginWindowsTests(int argc, char **argv)
{
    LoginWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loginwindows.moc"
