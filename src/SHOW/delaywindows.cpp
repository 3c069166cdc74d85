/*
 * Shows one DelayView row per output in a frameless dialog and relays the rows' signals. Each
 * row's send requests go straight out through sigSenderData. A row's SigSyncData first refreshes
 * the changed output's row through onUpDataUI and then reaches the dialog's own listeners, because
 * Qt calls connected slots in the order they were connected. On each showing only the first
 * OutputCount rows stay visible, and the dialog is sized before row fonts and heights are set.
 */
#include "delaywindows.h"

#include "framelessframe.h"
#include "ui_delaywindows.h"

#include "alldata.h"
#include "delayview.h"
#include "dlog.h"


DelayWindows::DelayWindows(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DelayWindows>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    new TitleBarDrag(this, ui->widget_T);
    ui->label_T->setPixmap(QPixmap(":/prefix/image/Logo_T.png"));
    ui->label_T->setScaledContents(true);

    for (int ch = 0; ch < OutputMax; ++ch)
        connect(getChWidObj(ch), &DelayView::sigSenderData, this, &DelayWindows::sigSenderData);
    // The row of a moved output is refreshed before the change goes on to the main window.
    for (int ch = 0; ch < OutputMax; ++ch)
        connect(getChWidObj(ch), &DelayView::SigSyncData, this, &DelayWindows::onUpDataUI);
    for (int ch = 0; ch < OutputMax; ++ch)
        connect(getChWidObj(ch), &DelayView::SigSyncData, this, &DelayWindows::SigSyncData);

    // The form's own size, which showEvent scales on every showing.
    designSize = size();
}

DelayWindows::~DelayWindows()
{
    // The form's widgets outlive this part of the object: a focused edit reports its
    // focus loss while they are deleted, and that must not reach this object's slots.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

DelayView *DelayWindows::getChWidObj(int ch) const
{
    DelayView *const rows[OutputMax] = {
        ui->widget_CH_1,  ui->widget_CH_2,  ui->widget_CH_3,  ui->widget_CH_4,  ui->widget_CH_5,
        ui->widget_CH_6,  ui->widget_CH_7,  ui->widget_CH_8,  ui->widget_CH_9,  ui->widget_CH_10,
        ui->widget_CH_11, ui->widget_CH_12, ui->widget_CH_13, ui->widget_CH_14, ui->widget_CH_15,
        ui->widget_CH_16, ui->widget_CH_17, ui->widget_CH_18, ui->widget_CH_19, ui->widget_CH_20};
    // The unsigned compare also rejects negative indices.
    if (uint(ch) >= uint(OutputMax)) {
        DLOG << "DelayWindows::getChWidObj Error:" << ch;
        return nullptr;
    }
    return rows[ch];
}

void DelayWindows::setTextUI()
{
    // Only the outputs in use are initialised. An unknown language still initialises them but
    // leaves the title as it was.
    for (int i = 0; i < OutputCount; ++i)
        initRow(i);
    QString title;
    switch (LanguageIndex) {
    case Language::SimplifiedChinese:
        title = "延时";
        break;
    case Language::TraditionalChinese:
        title = "延時";
        break;
    case Language::English:
        title = "Delay";
        break;
    default:
        return;
    }
    setWindowTitle(title);
    ui->label_tip->setText(title);
}

void DelayWindows::initRow(int ch)
{
    if (uint(ch) >= uint(OutputMax)) {
        DLOG << "DelayWindows::initRow Error:" << ch;
        return;
    }
    getChWidObj(ch)->init(ch);
}

void DelayWindows::onUpDataUI(int CTL, int CH)
{
    if (uint(CH) >= uint(OutputMax)) {
        DLOG << "DelayWindows::onUpDataUI Error:" << CH;
        return;
    }
    getChWidObj(CH)->updateItem(CTL);
}

void DelayWindows::on_toolButton_Close_clicked()
{
    done(-1);
}

void DelayWindows::showEvent(QShowEvent *event)
{
    Q_UNUSED(event)
    for (int ch = 0; ch < OutputMax; ++ch)
        getChWidObj(ch)->setVisible(ch < OutputCount);

    FramelessFrame::fixAndCentre(this, FramelessFrame::scaledSize(designSize, true));
    // The layout is applied now so that the scroll area has its final height before the rows are
    // sized from it.
    layout()->activate();

    for (int ch = 0; ch < OutputMax; ++ch)
        getChWidObj(ch)->setFontSize();
    // Four rows fill the scroll area's height; the rest are reached by scrolling.
    const int rowHeight = ui->scrollArea->height() / 4;
    for (int ch = 0; ch < OutputMax; ++ch)
        getChWidObj(ch)->setFixedHeight(rowHeight);
}
