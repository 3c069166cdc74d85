/*
 * Builds the main window at construction and keeps it hidden. On OK, Return or Enter the dialog
 * hides itself, shows the main window and calls initAfterShow. The chosen model is kept in the
 * shared ModelIndex. The main window can bring the dialog back through enterIDSelect or close it
 * through LogClose. On every resize that is not a maximise, the dialog is set to a fifth of the
 * primary screen and centred.
 */
#include "loginwindows.h"
#include "ui_loginwindows.h"

#include "alldata.h"
#include "mainwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {
// The dialog takes this share of the primary screen in each direction.
constexpr double ScreenShare = 0.2;
constexpr int FontPixels = 15;
}

LoginWindows::LoginWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::LoginWindows)
{
    ui->setupUi(this);
    setupFrame(TitleBar::SystemWithMinimise);

    const QFont font = frameFont(AllData::dpiScale(FontPixels));
    setFont(font);
    ui->comboBox_Mode->setFont(font);
    ui->pushButton_OK->setFont(font);

    mainWin = std::make_unique<MainWindow>();
    connect(mainWin.get(), &MainWindow::enterIDSelect, this, &LoginWindows::enterIDSelect);
    connect(mainWin.get(), &MainWindow::LogClose, this, &QWidget::close);
    mainWin->hide();

    // currentIndexChanged fires only on a change, so the starting index is read here.
    ModelIndex = ui->comboBox_Mode->currentIndex();
}

LoginWindows::~LoginWindows() = default;

void LoginWindows::setTexts()
{
    if (!knownLanguage())
        return;
    setWindowTitle(AllData::byLanguage("型号选择", "型號選擇", "Model Selection"));
    ui->pushButton_OK->setText(AllData::byLanguage("确认", "確認", "OK"));
}

void LoginWindows::initLanguage()
{
    // LanguageIndex must be set before setTexts, which writes nothing while the language is
    // unknown.
    LanguageIndex = AllData::readLanguage();
    setTexts();
    AllData::loadNameTables();
}

void LoginWindows::enterIDSelect()
{
    setTexts();
    show();
}

void LoginWindows::on_comboBox_Mode_currentIndexChanged(int index)
{
    ModelIndex = index;
}

void LoginWindows::on_pushButton_OK_clicked()
{
    hide();
    mainWin->show();
    mainWin->initAfterShow();
}

void LoginWindows::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter confirm; every other key is dropped, so Escape does not close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_pushButton_OK_clicked();
}

void LoginWindows::resizeEvent(QResizeEvent *event)
{
    DialogFrame::resizeEvent(event);
    if (windowState() & Qt::WindowMaximized)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize screenSize = screen->geometry().size();
    const int w = int(screenSize.width() * ScreenShare);
    const int h = int(screenSize.height() * ScreenShare);
    // The form's minimum size still applies.
    resize(w, h);
    // Example: on a 1920x1080 screen the dialog becomes 384x216 at (768, 432).
    move((screenSize.width() - w) / 2, (screenSize.height() - h) / 2);
}

// Sized by resizeEvent: none of the frame's fixed size and centring.
void LoginWindows::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
