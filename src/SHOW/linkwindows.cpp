/*
 * Keeps the chosen copy direction in direction and shows it by framing the selected tool button
 * with SelectedStyle. setTextUI resets the choice to left-to-right before each opening, so an
 * earlier pick does not carry over. OK copies the direction into the shared LinkMode and ends the
 * dialog with 1. Cancel sets LinkMode to 0 and ends with -1, so the caller can tell the two cases
 * apart by either value.
 */
#include "linkwindows.h"
#include "ui_linkwindows.h"

#include "alldata.h"

namespace {

const char SelectedStyle[] = "QToolButton{border: 2px solid rgb(2, 136, 255);}";

} // namespace

LinkWindows::LinkWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::LinkWindows)
{
    ui->setupUi(this);
    setupFrame();
}

LinkWindows::~LinkWindows() = default;

void LinkWindows::setTextUI()
{
    selectDirection(1);
    if (!knownLanguage())
        return;
    setTitleText(AllData::byLanguage("联调", "聯調", "L/R Link"));
    ui->label->setText(AllData::byLanguage("联调前需要同步左右通道数据,请选择同步方式:",
                                           "聯調前需要同步左右通道數據,請選擇同步方式:",
                                           "Need to synchronize the data transfer,please select sync mode:"));
    ui->toolButton_ToR->setText(AllData::byLanguage("从左复制到右", "從左複製到右", "Copy from L to R"));
    ui->toolButton_ToL->setText(AllData::byLanguage("从右复制到左", "從右複製到左", "Copy from R to L"));
    ui->pushButton_1->setText(AllData::byLanguage("取消", "取消", "cancel"));
    ui->pushButton_2->setText(AllData::byLanguage("确认", "確認", "OK"));
}

void LinkWindows::selectDirection(int newDirection)
{
    direction = newDirection;
    // Each button gets either the frame or an empty sheet, so only the selected one is framed.
    ui->toolButton_ToR->setStyleSheet(direction == 1 ? QLatin1String(SelectedStyle) : QString());
    ui->toolButton_ToL->setStyleSheet(direction == 2 ? QLatin1String(SelectedStyle) : QString());
}

void LinkWindows::on_toolButton_ToR_clicked()
{
    selectDirection(1);
}

void LinkWindows::on_toolButton_ToL_clicked()
{
    selectDirection(2);
}

void LinkWindows::on_pushButton_1_clicked()
{
    LinkMode = 0;
    done(-1);
}

void LinkWindows::on_pushButton_2_clicked()
{
    LinkMode = direction;
    done(1);
}

void LinkWindows::applyFonts()
{
    ui->label->setFont(frameFont(baseFontPixels(0.6)));
    const QFont buttons = frameFont(heightFontPixels(ui->pushButton_1, 0.5));
    // The casts give the initializer list one element type for both button classes.
    for (QWidget *button : {static_cast<QWidget *>(ui->pushButton_1), static_cast<QWidget *>(ui->pushButton_2),
                            static_cast<QWidget *>(ui->toolButton_ToR), static_cast<QWidget *>(ui->toolButton_ToL)})
        button->setFont(buttons);
}
