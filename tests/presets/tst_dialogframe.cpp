// The preset, preset name and firmware update dialogs on the dialog frame: size and
// centring, normal and maximised, font sizes and the title-bar drag.

#include "presettests.h"

#include "alldata.h"
#include "enterdialog.h"
#include "scenewindows.h"
#include "testwidgets.h"
#include "updatedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const int ScreenWidth = 800;
const int ScreenHeight = 600;
const int BaseHeight = 30;

std::unique_ptr<QDialog> makeDialog(const QString &kind)
{
    if (kind == QLatin1String("scene"))
        return std::make_unique<SceneWindows>();
    if (kind == QLatin1String("name"))
        return std::make_unique<EnterDialog>();
    return std::make_unique<UpdateDialog>();
}

template <typename W>
W *child(QDialog *dialog, const char *name)
{
    return dialog->findChild<W *>(QString::fromLatin1(name));
}

int pixels(const QWidget *widget)
{
    return widget ? widget->font().pixelSize() : -2;
}

// One line of a dialog's font rule: the widget gets factor x the height of `from`, or
// factor x FontBaseHeight when `from` is null.
struct FontLine {
    QWidget *widget;
    QWidget *from;
    double factor;
};

QList<FontLine> fontRule(const QString &kind, QDialog *d)
{
    QList<FontLine> rule;
    if (kind == QLatin1String("scene")) {
        for (QLabel *label : d->findChildren<QLabel *>())
            rule << FontLine{label, nullptr, 0.7};
        for (QToolButton *button : d->findChildren<QToolButton *>())
            rule << FontLine{button, button, 0.5};
        for (QPushButton *button : d->findChildren<QPushButton *>())
            rule << FontLine{button, button, 0.5};
    } else if (kind == QLatin1String("name")) {
        auto *edit = child<QLineEdit>(d, "lineEdit");
        auto *cancel = child<QPushButton>(d, "pushButton_1");
        rule << FontLine{edit, edit, 0.6} << FontLine{cancel, cancel, 0.5}
             << FontLine{child<QPushButton>(d, "pushButton_2"), cancel, 0.5};
    } else {
        auto *cancel = child<QPushButton>(d, "PB_cancel");
        auto *path = child<QLineEdit>(d, "lineEdit_address");
        rule << FontLine{child<QLabel>(d, "label_text"), nullptr, 0.6} << FontLine{cancel, cancel, 0.5}
             << FontLine{child<QPushButton>(d, "PB_updata"), cancel, 0.5} << FontLine{path, path, 0.5};
    }
    return rule;
}

// The heights of the watched widgets when the first of them gets its font at a showing;
// a new font changes their size hints, so the layout may give them other heights later.
class HeightProbe : public QObject
{
public:
    explicit HeightProbe(const QList<FontLine> &rule) : lines(rule)
    {
        for (const FontLine &line : lines)
            line.widget->installEventFilter(this);
    }
    void reset() { heights.clear(); }
    // Without a font change at this showing the layout kept the heights it had then.
    int heightOf(QWidget *widget) const { return heights.value(widget, widget->height()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange && heights.isEmpty()) {
            for (const FontLine &line : lines) {
                if (line.from)
                    heights.insert(line.from, line.from->height());
            }
        }
        return false;
    }

private:
    QList<FontLine> lines;
    QHash<QWidget *, int> heights;
};

} // namespace

class DialogFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frame_data();
    void frame();
};

void DialogFrameTest::init()
{
    presettests::resetModel();
    FontBaseHeight = BaseHeight;
    MaximizeScale = 1.5f;
}

void DialogFrameTest::frame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("maximised");
    QTest::addColumn<bool>("ownTitleBar");

    // Maximised: 1.5 x the design size, halves rounded up.
    QTest::newRow("preset") << "scene" << QSize(400, 225) << QSize(600, 338) << true;
    QTest::newRow("name") << "name" << QSize(340, 200) << QSize(510, 300) << false;
    QTest::newRow("firmware") << "update" << QSize(340, 225) << QSize(510, 338) << true;
}

void DialogFrameTest::frame()
{
    QFETCH(QString, kind);
    QFETCH(QSize, design);
    QFETCH(QSize, maximised);
    QFETCH(bool, ownTitleBar);

    // 1. No form slot lost its widget.
    kemrtest::MessageCatcher catcher;
    std::unique_ptr<QDialog> dialog = makeDialog(kind);
    QVERIFY2(!catcher.hasWarning(QStringLiteral("No matching signal")),
             qPrintable(catcher.warnings().join('\n')));

    // 2. Size, centre and fonts at every showing: normal, maximised, normal again.
    const QList<FontLine> rule = fontRule(kind, dialog.get());
    HeightProbe probe(rule);
    for (const bool max : {false, true, false}) {
        WindowMaximized = max;
        probe.reset();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QSize size = max ? maximised : design;
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->minimumSize(), size);
        QCOMPARE(dialog->maximumSize(), size);
        QCOMPARE(dialog->pos(),
                 QPoint((ScreenWidth - size.width()) / 2, (ScreenHeight - size.height()) / 2));
        if (kind == QLatin1String("scene"))
            QCOMPARE(child<QWidget>(dialog.get(), "widget_T")->height(), max ? 35 : 25);
        for (const FontLine &line : rule) {
            QVERIFY(line.widget);
            const int expected = line.from ? int(probe.heightOf(line.from) * line.factor)
                                           : int(BaseHeight * line.factor);
            QCOMPARE(line.widget->font().family(), QStringLiteral("Microsoft YaHei"));
            QVERIFY2(pixels(line.widget) == expected,
                     qPrintable(QStringLiteral("%1: %2 px, expected %3")
                                    .arg(line.widget->objectName())
                                    .arg(pixels(line.widget))
                                    .arg(expected)));
        }
        dialog->hide();
    }

    // 3. The title bar drags; the close button does not.
    auto *title = child<QLabel>(dialog.get(), "label_tip");
    auto *close = child<QToolButton>(dialog.get(), "toolButton_Close");
    QCOMPARE(title != nullptr, ownTitleBar);
    QCOMPARE(close != nullptr, ownTitleBar);
    if (!ownTitleBar) {
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        return;
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QPoint start = dialog->pos();
    kemrtest::leftPress(title, QPoint(5, 5));
    kemrtest::leftMove(title, QPoint(35, 25));
    kemrtest::leftRelease(title, QPoint(35, 25));
    QCOMPARE(dialog->pos(), start + QPoint(30, 20));
    // Moving without a button does nothing.
    kemrtest::sendMouse(title, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog->pos(), start + QPoint(30, 20));

    const QPoint before = dialog->pos();
    kemrtest::leftPress(close, QPoint(2, 2));
    kemrtest::leftMove(close, QPoint(42, 32));
    QCOMPARE(dialog->pos(), before);
    // Released away from the button: no click, the dialog stays.
    kemrtest::leftRelease(close, QPoint(-50, -50));
    QVERIFY(dialog->isVisible());
    // A click on it closes with -1.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), -1);
}

int runDialogFrameTests(int argc, char **argv)
{
    DialogFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogframe.moc"
