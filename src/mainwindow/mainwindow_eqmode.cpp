// Equaliser mode (PEQ/GEQ) and the whole-equaliser reset, bypass and restore.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "tipdialog.h"

#include <QCoreApplication>
#include <QToolButton>

using namespace mainwindow;

namespace {
// Operations of the whole-equaliser command.
const int EqReset = 0;
const int EqRestore = 1;
const int EqBypass = 2;
// The shortest gap between two accepted Recover clicks, in milliseconds.
const int RecoverDebounceMs = 2000;
} // namespace

bool MainWindow::confirmQuestion(const QString &question)
{
    tipDialog->setTipData(2, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
                          question, NameTables[Name::Cancel], NameTables[Name::OK], QString());
    // An exec result of 1 counts as confirmed; any other result cancels.
    return tipDialog->exec() == 1;
}

void MainWindow::showEqMode(int ch)
{
    const int mode = ChannelData[ch].eqMode;
    // The button and the band edits change only for mode 0 (PEQ) or 1 (GEQ); the view is told the
    // mode in every case.
    if (mode == 0 || mode == 1) {
        const bool peq = mode == 0;
        ui->toolButton_PEQ_GEQ->setStyleSheet(peq ? QString()
                                                  : QString::fromLatin1(ActiveButtonStyle));
        ui->toolButton_PEQ_GEQ->setText(peq ? NameTables[Name::PEQ] : NameTables[Name::GEQ]);
        const QString editStyle = peq ? QString() : QString::fromLatin1(GreyEditStyle);
        const QString comboStyle = peq ? QString() : QString::fromLatin1(GreyComboStyle);
        // In GEQ the Q, frequency and type editors of every band are disabled and greyed.
        for (int b = 0; b < BandCount; ++b) {
            getEdit_Q_Obj(b)->setEnabled(peq);
            getEdit_F_Obj(b)->setEnabled(peq);
            getBox_T_Obj(b)->setEnabled(peq);
            setLook(getEdit_Q_Obj(b), editStyle);
            setLook(getEdit_F_Obj(b), editStyle);
            setLook(getBox_T_Obj(b), comboStyle);
        }
    }
    ui->widget_EQ_View->setGeqMode(mode);
}

void MainWindow::sendEqCommand(int ctl, int ch, int value, int rid)
{
    SenderData(0, rid, protocol::GroupEqState, ctl, ch, value);
}

void MainWindow::on_toolButton_PEQ_GEQ_clicked()
{
    if (editorLocked())
        return;
    const bool fromPeq = ChannelData[currentOutput].eqMode == 0;
    const QString question = fromPeq ? AllData::byLanguage("确认PEQ转GEQ模式?", "確認PEQ轉GEQ模式?",
                                                           "Switch From PEQ to GEQ?")
                                     : AllData::byLanguage("确认GEQ转PEQ模式?", "確認GEQ轉PEQ模式?",
                                                           "Switch From GEQ to PEQ?");
    if (!confirmQuestion(question))
        return;

    // The reset goes out before the mode flips; the new mode is sent to the partner, then to the
    // current output after the editor has been refreshed.
    sendEqCommand(protocol::FieldEqRestore, currentOutput, EqReset, protocol::NoReply);
    ChannelRecord &record = ChannelData[currentOutput];
    record.eqMode = record.eqMode == 0 ? 1 : 0;
    const int partner = linkedPartner();
    if (partner >= 0) {
        ChannelData[partner].eqMode = record.eqMode;
        sendEqCommand(protocol::FieldEqMode, partner, record.eqMode, protocol::NoReply);
    }
    AllData::resetEqBands(record.eq);
    // The band refresh copies the reset bands to the partner too, without commands.
    init(currentOutput);
    sendEqCommand(protocol::FieldEqMode, currentOutput, record.eqMode, protocol::NoReply);
}

void MainWindow::on_toolButton_PEQ_Reset_clicked()
{
    if (editorLocked())
        return;
    if (!confirmQuestion(AllData::byLanguage("是否重置所有均衡?", "是否重置所有均衡?",
                                             "Confirm reset all Eq?")))
        return;
    AllData::resetEqBands(ChannelData[currentOutput].eq);
    init(currentOutput);
    sendEqCommand(protocol::FieldEqRestore, currentOutput, EqReset, protocol::NoReply);
}

void MainWindow::on_toolButton_PEQ_Recover_clicked()
{
    if (editorLocked())
        return;
    // 1. The Connect button holds this button off too: both share the click times.
    clickTimes[0] = QTime::currentTime();
    // Gets the time of this click and the time kept in the second slot; a click inside the
    // debounce window is dropped.
    if (!acceptClick(clickTimes[0], clickTimes[1], RecoverDebounceMs)) {
        DLOG << "间隔少于2秒";
        return;
    }

    // 2. Nothing to bypass and nothing held.
    bool untouched = true;
    for (int b = 0; b < BandCount && untouched; ++b) {
        const EqData &eq = ChannelData[currentOutput].eq;
        // The loop stops at the first band whose gain or held gain is not 120.
        untouched = eq.gain[b] == 120 && eq.savedGain[b] == 120;
    }
    if (untouched)
        return;

    // 3. A burst of commands follows: send faster until the device answers.
    emit sigsetTime(10, 50);
    QCoreApplication::processEvents();

    // 4./5. Restore the held gains when all are flat, otherwise hold them and flatten.
    EqData &eq = ChannelData[currentOutput].eq;
    // allGainsFlat chooses restore or bypass for the current output.
    const bool restore = allGainsFlat(currentOutput);
    // A band at 126 is held as 126 and flattened to 120; on the next press all gains are flat, so
    // 126 comes back and the held value returns to 120.
    for (int b = 0; b < BandCount; ++b) {
        if (restore) {
            eq.gain[b] = eq.savedGain[b];
            eq.savedGain[b] = 120;
        } else {
            eq.savedGain[b] = eq.gain[b];
            eq.gain[b] = 120;
        }
        sendBand(protocol::FieldEqGain, b);
    }

    // 6./7. The device answers the whole-equaliser command; the editor follows the gains.
    sendEqCommand(protocol::FieldEqRestore, currentOutput, restore ? EqRestore : EqBypass,
                  protocol::GroupEqState);
    init(currentOutput);
}
