#include "scenewindows.h"

#include "ui_scenewindows.h"

#include "alldata.h"
#include "communicationthread.h"
#include "dlog.h"
#include "enterdialog.h"
#include "tipdialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using communication::CommunicationThread;

namespace {

const char PreselectedStyle[] = "QToolButton{border: 1px solid rgb(77, 126, 237);}";
const char ChosenStyle[] = "border: 2px solid rgb(77, 126, 237);";

bool isPreset(int index)
{
    return index >= 0 && index < PresetCount;
}

} // namespace

SceneWindows::SceneWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::SceneWindows)
{
    ui->setupUi(this);
    setupFrame();
    buttonGroup = new QButtonGroup(this);
    for (int i = 0; i < PresetCount; ++i)
        buttonGroup->addButton(getButtonObj(i), i);
    connect(buttonGroup, &QButtonGroup::idClicked, this, &SceneWindows::onSelectModel);
}

SceneWindows::~SceneWindows() = default;

// The message box and the name dialog are made at their first use, which keeps the
// main window's start-up short.
EnterDialog *SceneWindows::nameDialog()
{
    if (!enterDialog) {
        enterDialog.reset(new EnterDialog);
        connect(enterDialog.get(), &EnterDialog::sigEnterName, this, &SceneWindows::onEnterName);
    }
    return enterDialog.get();
}

int SceneWindows::message(int mode, const char *icon, const QString &text, const QString &button1,
                          const QString &button2)
{
    if (!tipDialog)
        tipDialog.reset(new TipDialog);
    tipDialog->setTipData(mode, QString::fromLatin1(icon), NameTables[Name::Warning], text, button1,
                          button2, QString());
    return tipDialog->exec();
}

QToolButton *SceneWindows::getButtonObj(int index) const
{
    QToolButton *const buttons[PresetCount] = {ui->toolButton_Mode1, ui->toolButton_Mode2,
                                               ui->toolButton_Mode3, ui->toolButton_Mode4,
                                               ui->toolButton_Mode5, ui->toolButton_Mode6};
    if (!isPreset(index)) {
        DLOG << "SceneWindows::getButtonObj Error:" << index;
        return ui->toolButton_Mode1;
    }
    return buttons[index];
}

void SceneWindows::setSceneUI(int mode)
{
    // 1. Mode and its texts.
    saveMode = mode != 0;
    setTextUI();

    // 2. Button texts: the device's names, the default name where it has none.
    for (int i = 0; i < PresetCount; ++i) {
        QToolButton *button = getButtonObj(i);
        if (!PresetNames[i].isEmpty())
            button->setText(PresetNames[i]);
        else if (knownLanguage())
            button->setText(AllData::byLanguage("预置%1", "預置%1", "Preset%1").arg(i + 1));
        button->setStyleSheet(QString());
    }

    // 3. The current preset is the choice; only load mode marks it.
    if (isPreset(CurrentPreset)) {
        selectedPreset = CurrentPreset;
        if (!saveMode)
            getButtonObj(selectedPreset)->setStyleSheet(QString::fromLatin1(PreselectedStyle));
    }
}

void SceneWindows::setTextUI()
{
    if (!knownLanguage())
        return;
    ui->pushButton_Delete->setText(AllData::byLanguage("删除", "刪除", "Delete"));
    ui->pushButton_OK->setText(saveMode ? AllData::byLanguage("保存", "保存", "Save")
                                        : AllData::byLanguage("调用", "調用", "Load"));
    setTitleText(saveMode ? AllData::byLanguage("场景保存", "場景保存", "Save scene")
                          : AllData::byLanguage("场景调用", "場景調用", "Load scene"));
}

void SceneWindows::onSelectModel(int num)
{
    getButtonObj(selectedPreset)->setStyleSheet(QString());
    selectedPreset = num;
    getButtonObj(num)->setStyleSheet(QString::fromLatin1(ChosenStyle));
}

bool SceneWindows::refusesWithoutLink()
{
    if (CommunicationThread::isConnected)
        return false;
    message(1, ":/prefix/image/not_connected.png",
            AllData::byLanguage("未连接到设备", "未连接到设备", "Device not connect"),
            NameTables[Name::OK]);
    return true;
}

// Without a device or a choice OK and Delete only say why they do nothing.
bool SceneWindows::refusesAction()
{
    if (refusesWithoutLink())
        return true;
    if (!isPreset(selectedPreset)) {
        message(1, ":/prefix/image/warn.png",
                AllData::byLanguage("请选择场景", "請選擇場景", "Please select a scene"),
                NameTables[Name::OK]);
        return true;
    }
    return false;
}

// A recall, store or delete that the device could not be told the lock passwords of.
bool SceneWindows::refusesPasswords(int entry, const QString &password)
{
    if (AllData::passwordsFitWith(entry, password))
        return false;
    message(1, ":/prefix/image/error.png", AllData::operationFailedText(), NameTables[Name::OK]);
    return true;
}

void SceneWindows::on_pushButton_OK_clicked()
{
    if (refusesAction())
        return;
    // A recall makes the preset's lock the current one; a store gives the preset the current lock.
    if (saveMode ? refusesPasswords(selectedPreset, DataLock)
                 : refusesPasswords(DataLockEntry, ScenePasswords[selectedPreset]))
        return;
    if (saveMode) {
        // The rest follows in onEnterName when a name is confirmed.
        shownName = getButtonObj(selectedPreset)->text();
        EnterDialog *names = nameDialog();
        names->setTextUI(shownName);
        names->exec();
        return;
    }
    done(-1);
    emit sigLoadMode(selectedPreset);
}

void SceneWindows::on_pushButton_Delete_clicked()
{
    if (refusesAction() || refusesPasswords(selectedPreset, QString()))
        return;
    const QString question =
        AllData::byLanguage("确定删除内置音效 %1", "確定刪除内置音效 %1",
                            "Are you sure to delete the built-in sound %1?")
            .arg(getButtonObj(selectedPreset)->text());
    // The link may have ended while the question was open.
    if (message(2, ":/prefix/image/warn.png", question, NameTables[Name::Cancel],
                NameTables[Name::OK])
            == 1
        && !refusesWithoutLink())
        emit sigDeleteMode(0x50 + selectedPreset);
}

void SceneWindows::onEnterName(QString name)
{
    // The link may have ended while the name box was open: nothing changes, the dialog stays.
    if (refusesWithoutLink())
        return;
    done(-1);
    if (!isPreset(selectedPreset))
        return;
    // An empty name or the unchanged button text keeps the name the device has.
    const bool unchanged = name.isEmpty() || name == shownName;
    if (!unchanged)
        PresetNames[selectedPreset] = name;
    emit sigSaveMode(selectedPreset, unchanged ? QString() : name);
}

void SceneWindows::showEvent(QShowEvent *event)
{
    ui->widget_T->setFixedHeight(WindowMaximized ? 35 : 25);
    DialogFrame::showEvent(event);
}

void SceneWindows::applyFonts()
{
    setDescendantFonts<QLabel>(baseFontPixels(0.7));
    for (QToolButton *button : findChildren<QToolButton *>())
        button->setFont(frameFont(heightFontPixels(button, 0.5)));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFont(frameFont(heightFontPixels(button, 0.5)));
}
