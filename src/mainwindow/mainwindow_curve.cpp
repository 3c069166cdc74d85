// The equaliser curve view: drags reported by it, the curve buttons and the neutral curve.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ctouchviewpeq.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

using namespace mainwindow;

// Builds an equaliser with the full 20..40000 Hz crossover and flat bands; every held gain is set
// to 120, the value that the restore button treats as untouched.
EqData MainWindow::neutralEqData()
{
    EqData eq{};
    eq.hpfFreq = 20;
    eq.lpfFreq = 40000;
    eq.hpfSlope = FilterSlope::Oct12;
    eq.lpfSlope = FilterSlope::Oct12;
    eq.hpfType = FilterType::Bessel;
    eq.lpfType = FilterType::Bessel;
    eq.bypass = 0;
    AllData::resetEqBands(eq);
    for (quint8 &held : eq.savedGain)
        held = 120;
    eq.bandCount = BandCount;
    return eq;
}

void MainWindow::showNeutralCurve()
{
    const EqData neutral = neutralEqData();
    ui->widget_EQ_View->setCurrentEq(&neutral, BandCount, currentOutput);
}

// A drag in the curve view: a band (0..30), the high-pass (100) or the low-pass (200) marker.
void MainWindow::onEQDataChange(int num, int F, int Q, int G)
{
    // While the data lock is held no drag is stored or sent; redrawing the neutral curve puts back
    // any marker the view moved.
    if (!DataLock.isEmpty()) {
        // The view may have moved its marker; it shows the locked display again.
        showNeutralCurve();
        return;
    }
    // -1 carries no band or marker and is ignored.
    if (num == -1)
        return;
    // A band drag stores gain, Q index and frequency, refreshes that band's three edits and sends
    // the band.
    if (num >= 0 && num < BandCount) {
        EqData &eq = ChannelData[currentOutput].eq;
        eq.gain[num] = quint8(G);
        eq.qIndex[num] = Q;
        eq.freq[num] = F;
        showBandGain(num);
        showBandQ(num);
        showBandFreq(num);
        markBand(num);
        sendBand(protocol::FieldEqBand, num);
        return;
    }
    // Ids other than a band or the two crossover markers are ignored.
    if (num != CurveHpfId && num != CurveLpfId)
        return;
    const int which = num == CurveHpfId ? 0 : 1;
    {
        SendSuppressor quiet(this);
        // The marker frequency is stored as the view reports it, without the clamp against the
        // other crossover that the edit handlers apply; the edit is filled in quietly, then one
        // frequency command is sent.
        storeCrossoverFreq(which, F);
        DLineEdit *edit = which == 0 ? ui->lineEdit_H_Vol : ui->lineEdit_L_Vol;
        edit->setText(QStringLiteral("%1Hz").arg(F));
        edit->setValue(F, 0);
    }
    sendCrossoverFreq(which);
}

void MainWindow::setCurveButton(bool shown, int ch)
{
    QToolButton *button = getButton_EqCurve_Obj(ch);
    if (!button)
        return;
    // The icon side is 0.6 of the curve scroll area's height.
    const int side = int(ui->scrollArea_EQ_Curve->height() * 0.6);
    QPixmap picture(shown ? QStringLiteral(":/prefix/image/Switch_Show.png")
                          : QStringLiteral(":/prefix/image/Switch_Hide.png"));
    if (!picture.isNull() && side > 0) {
        picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Only the opaque pixels take the output's colour.
        const QStringList parts = channelColor(ch).split(QLatin1Char(','));
        QColor tint(Qt::black);
        if (parts.size() == 3)
            tint = QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                          parts[2].trimmed().toInt());
        QPainter painter(&picture);
        // SourceIn keeps the picture's alpha and takes the colour from the fill, so transparent
        // pixels stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
        painter.end();
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(side, side));
    // A shown curve puts the output's colour on the button text; a hidden one uses white.
    button->setStyleSheet(shown ? QStringLiteral("color: rgb(%1);").arg(channelColor(ch))
                                : QStringLiteral("color: rgb(255,255,255);"));
    ui->widget_EQ_View->setCurveVisible(shown ? 1 : 0, ch);
}

void MainWindow::all_Switch_Curve_slot(int CH)
{
    // An out-of-range strip index is ignored.
    if (CH < 0 || CH >= StripCount)
        return;
    // Toggles between 0 and 1; any non-zero value becomes 0.
    ChannelData[CH].curveShown = ChannelData[CH].curveShown == 0 ? 1 : 0;
    setCurveButton(ChannelData[CH].curveShown != 0, CH);
    ui->widget_EQ_View->upData();
}
