/*
 * Dialog that lays OutputMax mixer columns beside 22 input row labels. The constructor forwards
 * every column's signals, and setTextUI binds each shown column to its output and writes the row
 * texts in the current language. On every show, columns from OutputCount on are hidden, and the
 * dialog is resized, given fonts and split into equal column widths. Tab-like focus moves run in a
 * ring over the first sixteen columns, whose end depends on ModelIndex. Row highlighting follows a
 * column's hover signals.
 */
#include "remixedwindows.h"

#include "framelessframe.h"
#include "ui_remixedwindows.h"

#include "alldata.h"
#include "dlog.h"
#include "remixedview.h"

#include <QLineEdit>

namespace {

// Columns in the focus ring of the level edits: OUT1 up to OUT16 at most.
constexpr int FocusRingColumns = 16;
// Red row text while the pointer is over that row's button; onLeftButton clears it with an empty
// style sheet.
const char RowHoverLook[] = "QLabel{color: rgb(252, 67, 65);}";

} // namespace

RemixedWindows::RemixedWindows(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::RemixedWindows>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    new TitleBarDrag(this, ui->widget_T);
    ui->label_T->setPixmap(QPixmap(":/prefix/image/Logo_T.png"));
    ui->label_T->setScaledContents(true);

    // sigSenderData is connected signal to signal, so this dialog re-emits each column's device
    // request with all eight arguments untouched.
    for (int k = 0; k < OutputMax; ++k)
        connect(getViewObj(k), &RemixedView::sigSenderData, this, &RemixedWindows::sigSenderData);
    for (int k = 0; k < OutputMax; ++k)
        connect(getViewObj(k), &RemixedView::sigSwitchFocus, this, &RemixedWindows::onSwitchFocus);
    for (int k = 0; k < OutputMax; ++k)
        connect(getViewObj(k), &RemixedView::sigHoverButton, this, &RemixedWindows::onHoverButton);
    for (int k = 0; k < OutputMax; ++k)
        connect(getViewObj(k), &RemixedView::sigLeftButton, this, &RemixedWindows::onLeftButton);

    // The form's size right after setupUi is the unscaled base that showEvent scales on every
    // show.
    designSize = size();
}

RemixedWindows::~RemixedWindows()
{
    // The form's widgets outlive this part of the object: a focused edit reports its
    // focus loss while they are deleted, and that must not reach this object's slots.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

RemixedView *RemixedWindows::getViewObj(int num) const
{
    // Index k is widget_CH(k+1), so 0..19 cover all twenty columns.
    RemixedView *const columns[OutputMax] = {
        ui->widget_CH1,  ui->widget_CH2,  ui->widget_CH3,  ui->widget_CH4,  ui->widget_CH5,
        ui->widget_CH6,  ui->widget_CH7,  ui->widget_CH8,  ui->widget_CH9,  ui->widget_CH10,
        ui->widget_CH11, ui->widget_CH12, ui->widget_CH13, ui->widget_CH14, ui->widget_CH15,
        ui->widget_CH16, ui->widget_CH17, ui->widget_CH18, ui->widget_CH19, ui->widget_CH20};
    // The unsigned cast turns a negative index into a huge value, so one comparison rejects both
    // ends, e.g. -1 or 20 gives null.
    return uint(num) < uint(OutputMax) ? columns[num] : nullptr;
}

QLabel *RemixedWindows::getLabelObj(int num) const
{
    // Rows 0..15 are the high-level inputs, then 16..21 are LL, BT and HFC, each left then right,
    // matching the order of the texts in setTextUI.
    QLabel *const labels[MixInput::Count] = {
        ui->label_HL_1,  ui->label_HL_2,  ui->label_HL_3,  ui->label_HL_4,  ui->label_HL_5,  ui->label_HL_6,
        ui->label_HL_7,  ui->label_HL_8,  ui->label_HL_9,  ui->label_HL_10, ui->label_HL_11, ui->label_HL_12,
        ui->label_HL_13, ui->label_HL_14, ui->label_HL_15, ui->label_HL_16, ui->label_LL_L,  ui->label_LL_R,
        ui->label_BT_L,  ui->label_BT_R,  ui->label_HFC_L, ui->label_HFC_R};
    return uint(num) < uint(MixInput::Count) ? labels[num] : nullptr;
}

void RemixedWindows::setTextUI()
{
    // Columns are bound to their outputs before the language check, so they get their output
    // numbers even when the texts are left alone.
    for (int i = 0; i < OutputCount; ++i)
        RemixInit(i);

    static const char *const titles[] = {"音源设置", "音源設置", "Mixer Setup"};
    static const char *const others[3][6] = {
        {"低电平输入左", "低电平输入右", "蓝牙/播放器/USB左", "蓝牙/播放器/USB右", "光纤/同轴/外置左",
         "光纤/同轴/外置右"},
        {"低電平輸入左", "低電平輸入右", "藍牙/播放器/USB左", "藍牙/播放器/USB右", "光纖/同軸/外置左",
         "光纖/同軸/外置右"},
        {"LL Input L", "LL Input R", "BT/Player/USB L", "BT/Player/USB R", "Opt/Coax/External L",
         "Opt/Coax/External R"}};
    static const char *const highFormat[] = {"高电平输入%1", "高電平輸入%1", "HL Input %1"};
    const int language = LanguageIndex;
    // The three-entry tables are indexed by the language value, so anything outside
    // SimplifiedChinese..English returns before any text is written.
    if (language < Language::SimplifiedChinese || language > Language::English)
        return;
    setWindowTitle(titles[language]);
    ui->label_tip->setText(titles[language]);
    // Numbered from 1, e.g. row 0 in English reads "HL Input 1".
    for (int i = 0; i < HighLevelInputCount; ++i)
        getLabelObj(i)->setText(QString(highFormat[language]).arg(i + 1));
    // With 16 high-level rows, rows 16..21 take entries 0..5 of the language's fixed names.
    for (int i = HighLevelInputCount; i < MixInput::Count; ++i)
        getLabelObj(i)->setText(others[language][i - HighLevelInputCount]);
}

void RemixedWindows::RemixInit(int num)
{
    // Logging and returning here keeps setOutput from being called on the null that getViewObj
    // gives for such an index.
    if (uint(num) >= uint(OutputMax)) {
        DLOG << "RemixedWindows::RemixInit Error:" << num;
        return;
    }
    getViewObj(num)->setOutput(num);
}

void RemixedWindows::onHoverButton(int num)
{
    if (QLabel *label = getLabelObj(num))
        label->setStyleSheet(RowHoverLook);
}

void RemixedWindows::onLeftButton(int num)
{
    if (QLabel *label = getLabelObj(num))
        label->setStyleSheet(QString());
}

void RemixedWindows::onSwitchFocus(int num, bool isSwitch)
{
    // The sending column is looked up among the first sixteen only.
    int column = -1;
    for (int k = 0; k < FocusRingColumns; ++k) {
        if (sender() == getViewObj(k)) {
            column = k;
            break;
        }
    }
    // OUT A to OUT D take no part in the ring.
    if (column < 0)
        return;
    // The ring's last column is 9 for ModelIndex 0, 11 for 1, and 15 otherwise.
    const int last = ModelIndex == 0 ? 9 : ModelIndex == 1 ? 11 : FocusRingColumns - 1;
    int target;
    if (isSwitch)
        target = (column == last || column == FocusRingColumns - 1) ? 0 : column + 1;
    else
        target = column == 0 ? last : column - 1;
    // The same row num keeps focus on the same input in the target column.
    getViewObj(target)->setEditFocus(num);
}

void RemixedWindows::on_toolButton_Close_clicked()
{
    done(-1);
}

void RemixedWindows::showEvent(QShowEvent *event)
{
    Q_UNUSED(event)
    for (int k = 0; k < OutputMax; ++k)
        getViewObj(k)->setVisible(k < OutputCount);

    FramelessFrame::fixAndCentre(this, FramelessFrame::scaledSize(designSize, true));
    // Activating the layout now applies the new size, so the scroll area width read below is
    // current.
    layout()->activate();

    // The pixel size is 60% of FontBaseHeight, e.g. 30 gives 18. A result of 0 leaves the fonts as
    // they are.
    const int px = int(FontBaseHeight * 0.6);
    if (px > 0) {
        QFont font("Microsoft YaHei");
        font.setPixelSize(px);
        for (QLabel *label : findChildren<QLabel *>())
            label->setFont(font);
        for (QLineEdit *edit : findChildren<QLineEdit *>())
            edit->setFont(font);
    }
    // Columns size their own fonts after the blanket QLineEdit font above, so their settings win
    // for the edits they hold.
    for (int k = 0; k < OutputMax; ++k)
        getViewObj(k)->setFontSize();
    // Nine columns fill the scroll area's width, e.g. 900 px gives 100 px each, and any more
    // columns scroll.
    const int columnWidth = ui->scrollArea->width() / 9;
    for (int k = 0; k < OutputMax; ++k)
        getViewObj(k)->setFixedWidth(columnWidth);
}
