/*
 * Drives DLineEdit, together with owner-style code it expects, through Qt Test cases. The cases
 * check how its text changes as focus arrives and leaves, how wheel turns and arrow keys step its
 * value, which signals it raises and when, and what its context menu and unit label show. Most
 * cases build a Fixture: a WheelCounter window holding the edit and a second QLineEdit, so that
 * giving the focus to that second edit is a real focus loss. Cases set the global LanguageIndex
 * before building widgets, and init and cleanup put it back to 0 so one row's language cannot leak
 * into the next.
 */
#include "controltests.h"

#include "alldata.h"
#include "dlineedit.h"
#include "testwidgets.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace kemrtest;

namespace {

// Labels of a menu without their accelerator part.
QStringList menuLabels(const QMenu &menu)
{
    QStringList labels;
    for (const QAction *action : menu.actions()) {
        // Separators carry no text and are skipped. Cutting at the first tab drops any shortcut
        // text after it, but mnemonic ampersands stay, as the English rows show.
        if (!action->isSeparator())
            labels << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return labels;
}

// Counts the wheel turns that reach it.
class WheelCounter : public QWidget
{
public:
    // Goes up by one for each wheel event delivered to this widget, so a case can see whether a
    // turn given to a child propagated up to the window.
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++turns;
        // Accepting ends propagation here, so each turn is counted at most once.
        event->accept();
    }
};

// Notes the edit's text and the reports so far when the first focus loss
// that is not the menu's own begins.
class FocusLossWatch : public QObject
{
public:
    FocusLossWatch(QLineEdit *edit, QSignalSpy *reports)
        : edit(edit)
        , spy(reports)
    {
        // An event filter runs before the edit's own event handling, so the snapshot shows the
        // state just before the edit reacts to the focus loss.
        edit->installEventFilter(this);
    }

    bool seen = false;
    QString text;
    int reports = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            seen = true;
            text = edit->text();
            reports = spy->count();
        }
        // Returning false lets the edit still handle the event itself.
        return false;
    }

private:
    QLineEdit *edit;
    // Not owned; the spy must outlive this watch, as it does where the watch is declared after the
    // spy.
    QSignalSpy *spy;
};

} // namespace

class LineEditTest : public QObject
{
    Q_OBJECT

private:
    // A window with the edit under test and a second edit to take the focus.
    struct Fixture {
        WheelCounter window;
        DLineEdit *edit = nullptr;
        QLineEdit *other = nullptr;

        Fixture()
        {
            auto *layout = new QVBoxLayout(&window);
            edit = new DLineEdit(&window);
            other = new QLineEdit(&window);
            layout->addWidget(edit);
            layout->addWidget(other);
            // The other edit starts with the focus, so a later setFocus on edit is a real
            // focus-in.
            other->setFocus();
            window.show();
            // Focus events are only delivered to an active window; each case then waits with
            // qWaitForWindowActive before relying on them.
            QApplication::setActiveWindow(&window);
        }
    };

private slots:
    void init();
    void cleanup();
    void textsByValueType_data();
    void textsByValueType();
    void steps_data();
    void steps();
    void wheelWithoutFocusGoesToTheParent();
    void leftAndRightAskForFocusMoves();
    void returnAppliesTypedTextFocusLossRestores_data();
    void returnAppliesTypedTextFocusLossRestores();
    void contextMenuKeepsTypedText();
    void firstClickSelectsAll();
    void contextMenuLabels_data();
    void contextMenuLabels();
    void passwordMenuHasNoCopyOrCut();
    void unitLabel();
};

void LineEditTest::init()
{
    // QtTest calls init before every test function, so each case starts with language index 0 and
    // a freshly called AllData::initPhaseTable.
    LanguageIndex = 0;
    AllData::initPhaseTable();
}

void LineEditTest::cleanup()
{
    LanguageIndex = 0;
}

void LineEditTest::textsByValueType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");      // text before the edit gets the focus
    QTest::addColumn<QString>("editing");    // text while it has the focus
    QTest::addColumn<QString>("display");    // text after it lost the focus
    QTest::addColumn<bool>("framed");        // border style sheet while focused

    // Types 0 and 1 keep the text that was set. Type 2 strips the % while editing (50) but
    // rebuilds the display from the value on focus loss (40%), so the value wins over the shown
    // text.
    QTest::newRow("0 name kept") << 0 << 0 << 5 << "Preset 1" << "Preset 1" << "Preset 1" << false;
    QTest::newRow("0 empty kept") << 0 << 0 << 7 << "" << "" << "" << false;
    QTest::newRow("1 plain number") << 1 << 0 << 7 << "1000" << "1000" << "1000" << true;
    QTest::newRow("2 percent") << 2 << 0 << 40 << "50%" << "50" << "40%" << false;
    QTest::newRow("3 hertz") << 3 << 0 << 1000 << "1000Hz" << "1000" << "1000Hz" << false;
    // Level rows follow (value - 600) / 10 dB: 475 gives -12.5 and 610 gives +1.0, with an
    // explicit plus sign. Value 0 edits as -60.0 and displays the language's off label.
    QTest::newRow("4 level 0 dB") << 4 << 0 << 600 << "" << "0.0" << "0.0dB" << false;
    QTest::newRow("4 level -12.5") << 4 << 0 << 475 << "" << "-12.5" << "-12.5dB" << false;
    QTest::newRow("4 level +1.0") << 4 << 0 << 610 << "" << "+1.0" << "+1.0dB" << false;
    QTest::newRow("4 level off") << 4 << 0 << 0 << "" << "-60.0" << "关闭" << false;
    // Volume rows follow value - 60 dB: 50 gives -10, and 60 gives 0 padded with a leading space.
    // Value 0 shows an off label chosen by LanguageIndex, as the English row shows.
    QTest::newRow("5 volume off") << 5 << 0 << 0 << "" << "-60" << "关闭" << false;
    QTest::newRow("5 volume off, English") << 5 << 2 << 0 << "" << "-60" << "OFF" << false;
    QTest::newRow("5 volume 0 dB") << 5 << 0 << 60 << "" << " 0" << " 0dB" << false;
    QTest::newRow("5 volume -10") << 5 << 0 << 50 << "" << "-10" << "-10dB" << false;
    // Gate rows follow value - 120 dB: 60 gives -60, and 0 edits as -120 with the off label on
    // display.
    QTest::newRow("6 gate -60") << 6 << 0 << 60 << "" << "-60" << "-60dB" << false;
    QTest::newRow("6 gate off") << 6 << 1 << 0 << "" << "-120" << "關閉" << false;
    // Value 2 gives 11.250°. The 0x102 row edits from the shown text (0.000) but displays 11.250°,
    // so only the low byte of the value picks the phase.
    QTest::newRow("7 phase") << 7 << 0 << 2 << "11.250°" << "11.250" << "11.250°" << false;
    QTest::newRow("7 phase, low byte") << 7 << 0 << 0x102 << "0.000°" << "0.000" << "11.250°" << false;
    QTest::newRow("7 phase, last step") << 7 << 0 << 200 << "" << "" << "354.375°" << false;
    // Step rows follow (value - 95) * 0.375 dB: 111 is 16 steps up, giving 6.000, and 79 gives
    // -6.000. This type also gets a border style sheet while focused.
    QTest::newRow("8 step 0 dB") << 8 << 0 << 95 << "" << "0.000" << "0.000dB" << true;
    QTest::newRow("8 step +6 dB") << 8 << 0 << 111 << "" << "6.000" << "6.000dB" << true;
    QTest::newRow("8 step -6 dB") << 8 << 0 << 79 << "" << "-6.000" << "-6.000dB" << true;
}

void LineEditTest::textsByValueType()
{
    QFETCH(int, type);
    QFETCH(int, language);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(QString, editing);
    QFETCH(QString, display);
    QFETCH(bool, framed);

    LanguageIndex = language;
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->valueType = type;
    // The second argument comes back as the first RetValue argument (3 here), which lets an owner
    // tell its edits apart.
    f.edit->setValue(value, 3);
    // Set after setValue so the text before focus is exactly the row's shown text, whatever the
    // value would produce.
    f.edit->setText(shown);
    // The spy is created after setup, so only focus-driven reports are counted.
    QSignalSpy ret(f.edit, &DLineEdit::RetValue);

    f.edit->setFocus(Qt::TabFocusReason);
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->text(), editing);
    QCOMPARE(!f.edit->styleSheet().isEmpty(), framed);
    // Gaining the focus alone reports nothing.
    QCOMPARE(ret.count(), 0);

    f.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.edit->text(), display);
    QVERIFY(f.edit->styleSheet().isEmpty());
    QCOMPARE(ret.count(), 1);
    // A plain focus loss reports the unchanged value with false as the third argument, whereas
    // wheel and key steps report true.
    QCOMPARE(ret.at(0), (QList<QVariant>{3, value, false}));
}

void LineEditTest::steps_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("expected");

    QTest::newRow("wheel away") << "wheel up" << false << 11;
    QTest::newRow("wheel toward") << "wheel down" << false << 9;
    QTest::newRow("wheel away, inverted") << "wheel up" << true << 9;
    QTest::newRow("key up") << "Up" << false << 11;
    QTest::newRow("key down") << "Down" << false << 9;
    QTest::newRow("key up, inverted") << "Up" << true << 9;
    QTest::newRow("key down, inverted") << "Down" << true << 11;
}

void LineEditTest::steps()
{
    QFETCH(QString, input);
    QFETCH(bool, inverted);
    QFETCH(int, expected);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->valueType = EditHertz;
    f.edit->setValue(10, 4);
    f.edit->setText(QStringLiteral("10Hz"));
    f.edit->inverted = inverted;
    f.edit->setFocus(Qt::TabFocusReason);
    QSignalSpy ret(f.edit, &DLineEdit::RetValue);

    if (input.startsWith(QLatin1String("wheel"))) {
        const int angle = input.endsWith(QLatin1String("up")) ? 120 : -120;
        // An angle delta of 120 is one standard wheel notch; a positive y means a turn away from
        // the user.
        QWheelEvent turn(QPointF(5, 5), QPointF(f.edit->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, angle),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.edit, &turn);
        // The edit steps its value yet leaves the event unaccepted.
        QVERIFY(!turn.isAccepted());   // goes on to the parent as well
    } else {
        QTest::keyClick(f.edit, input == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(ret.count(), 1);
    // The index 4 from setValue comes back first. Inverted swaps the directions, so Up gives 9
    // instead of 11.
    QCOMPARE(ret.at(0), (QList<QVariant>{4, expected, true}));
    QCOMPARE(f.edit->currentValue(), expected);
    QCOMPARE(f.edit->text(), QStringLiteral("10"));   // the owner shows the new value
    QVERIFY(f.edit->hasFocus());

    // With keysOff the arrow keys are plain line-edit keys.
    f.edit->keysOff = true;
    // Cleared so that only reports from the keysOff presses are counted.
    ret.clear();
    QTest::keyClick(f.edit, Qt::Key_Up);
    QTest::keyClick(f.edit, Qt::Key_Down);
    QCOMPARE(ret.count(), 0);
    QCOMPARE(f.edit->currentValue(), expected);
}

void LineEditTest::wheelWithoutFocusGoesToTheParent()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->setValue(10, 1);
    f.other->setFocus();
    QSignalSpy ret(f.edit, &DLineEdit::RetValue);

    // Without the focus, the edit neither steps nor reports, and the window counts the turn once.
    realWheel(f.edit, QPoint(5, 5), 120);
    QCOMPARE(ret.count(), 0);
    QCOMPARE(f.edit->currentValue(), 10);
    QCOMPARE(f.window.turns, 1);
}

void LineEditTest::leftAndRightAskForFocusMoves()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Index 6 is what SwitchLineEdit reports as its first argument.
    f.edit->setValue(0, 6);
    f.edit->setText(QStringLiteral("abc"));
    f.edit->setFocus();
    f.edit->setCursorPosition(1);
    QSignalSpy moves(f.edit, &DLineEdit::SwitchLineEdit);
    int cursorAtSignal = -1;
    // A direct connection runs the lambda during the emission, so it records the cursor at the
    // moment the signal fires.
    connect(f.edit, &DLineEdit::SwitchLineEdit, this, [&] { cursorAtSignal = f.edit->cursorPosition(); });

    QTest::keyClick(f.edit, Qt::Key_Left);
    QCOMPARE(moves.count(), 1);
    // false means Left and true means Right.
    QCOMPARE(moves.at(0), (QList<QVariant>{6, false}));
    QCOMPARE(cursorAtSignal, 1);   // reported before the cursor moves
    QCOMPARE(f.edit->cursorPosition(), 0);

    QTest::keyClick(f.edit, Qt::Key_Right);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(moves.at(1), (QList<QVariant>{6, true}));

    // With keysOff, Left raises no SwitchLineEdit.
    f.edit->keysOff = true;
    QTest::keyClick(f.edit, Qt::Key_Left);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(f.edit->cursorPosition(), 0);
}

void LineEditTest::returnAppliesTypedTextFocusLossRestores_data()
{
    QTest::addColumn<int>("key");   // 0: the focus leaves instead
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("display");

    // Return and Enter both apply the typed 2000. A bare focus loss drops it and keeps the stored
    // 1000.
    QTest::newRow("Return") << int(Qt::Key_Return) << 2000 << "2000Hz";
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 2000 << "2000Hz";
    QTest::newRow("focus lost") << 0 << 1000 << "1000Hz";
}

void LineEditTest::returnAppliesTypedTextFocusLossRestores()
{
    QFETCH(int, key);
    QFETCH(int, stored);
    QFETCH(QString, display);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->valueType = EditHertz;
    f.edit->setValue(1000, 0);
    f.edit->setText(QStringLiteral("1000Hz"));

    // The owner's way: typed text counts only while the edit has the focus.
    QStringList seen;
    // Like an owner, this parses the typed text as hertz, stores it and writes it back with Hz,
    // but only while the edit still has the focus. At focus loss hasFocus is already false, so the
    // typed text is ignored there.
    connect(f.edit, &QLineEdit::editingFinished, this, [&] {
        seen << f.edit->text();
        if (!f.edit->hasFocus())
            return;
        const int hz = f.edit->text().toInt();
        f.edit->setValue(hz, 0);
        f.edit->setText(QStringLiteral("%1Hz").arg(hz));
    });
    QSignalSpy ret(f.edit, &DLineEdit::RetValue);

    f.edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.edit->text(), QStringLiteral("1000"));
    f.edit->selectAll();
    // With all text selected, typing replaces 1000 by 2000.
    QTest::keyClicks(f.edit, QStringLiteral("2000"));
    if (key != 0)
        QTest::keyClick(f.edit, Qt::Key(key));
    // This focus loss always happens, so each row ends with exactly one loss; in the focus-lost
    // row it is the only way the editing ends.
    f.other->setFocus(Qt::TabFocusReason);

    QCOMPARE(f.edit->currentValue(), stored);
    QCOMPARE(f.edit->text(), display);
    // The single report comes from the focus loss and carries whatever value is stored then: 2000
    // after Return or Enter, 1000 otherwise.
    QCOMPARE(ret.count(), 1);
    QCOMPARE(ret.at(0), (QList<QVariant>{0, stored, false}));
    // editingFinished at focus loss comes after the text was rewritten from the value.
    QCOMPARE(seen.last(), display);
}

void LineEditTest::contextMenuKeepsTypedText()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->valueType = EditHertz;
    f.edit->setValue(1000, 0);
    f.edit->setText(QStringLiteral("1000Hz"));
    f.edit->setFocus(Qt::TabFocusReason);
    f.edit->selectAll();
    QTest::keyClicks(f.edit, QStringLiteral("2500"));
    QSignalSpy ret(f.edit, &DLineEdit::RetValue);

    QString textWhileOpen;
    bool menuSeen = false;
    int tries = 0;
    // A zero-delay timer starts polling for the popup; retries every 10 ms, up to 100 tries, cover
    // a menu that appears later. The menu is closed from inside the timer once it is seen.
    std::function<void()> closeMenu = [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuSeen = true;
            textWhileOpen = f.edit->text();
            popup->close();
        } else if (++tries < 100) {
            QTimer::singleShot(10, closeMenu);
        }
    };
    QTimer::singleShot(0, closeMenu);
    // Installed before the menu opens, so the first non-popup focus loss after it is captured.
    FocusLossWatch watch(f.edit, &ret);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.edit, &event);

    QVERIFY(menuSeen);
    QCOMPARE(textWhileOpen, QStringLiteral("2500"));
    // Some platforms deactivate the window as the menu closes: judge the state
    // the edit had when that next focus loss began.
    QCOMPARE(watch.seen ? watch.text : f.edit->text(), QStringLiteral("2500"));
    // Opening and closing the menu raises no RetValue, whichever path the focus took.
    QCOMPARE(watch.seen ? watch.reports : ret.count(), 0);

    // A real focus loss still restores the stored value.
    f.other->setFocus(Qt::TabFocusReason);
    // The typed 2500 is discarded and the stored 1000 is shown with its unit again.
    QCOMPARE(f.edit->text(), QStringLiteral("1000Hz"));
    QCOMPARE(ret.count(), 1);
}

void LineEditTest::firstClickSelectsAll()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.edit->setText(QStringLiteral("12345"));
    f.other->setFocus();

    // Clicking at x 5, half-height, lands inside the text while another widget holds the focus.
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.edit->height() / 2));
    QCOMPARE(f.edit->selectedText(), QStringLiteral("12345"));
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.edit->height() / 2));
    // A second click on the focused edit behaves like a normal click and clears the selection.
    QVERIFY(!f.edit->hasSelectedText());

    // After the edit lost the focus the first click selects everything again.
    f.other->setFocus();
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.edit->height() / 2));
    QCOMPARE(f.edit->selectedText(), QStringLiteral("12345"));
}

void LineEditTest::contextMenuLabels_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("simplified") << 0
        << QStringList{"撤销", "重做", "剪切", "复制", "粘贴", "删除", "全选"};
    QTest::newRow("traditional") << 1
        << QStringList{"撤銷", "重做", "剪切", "複製", "粘貼", "删除", "全選"};
    // The English labels keep their & mnemonic markers, because menuLabels strips only the text
    // after a tab.
    QTest::newRow("english") << 2
        << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
}

void LineEditTest::contextMenuLabels()
{
    QFETCH(int, language);
    QFETCH(QStringList, labels);

    LanguageIndex = language;
    DLineEdit edit;
    // createContextMenu hands back a menu that this case owns through unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createContextMenu());
    QCOMPARE(menuLabels(*menu), labels);
}

void LineEditTest::passwordMenuHasNoCopyOrCut()
{
    DLineEdit edit;
    edit.setText(QStringLiteral("123456"));
    edit.selectAll();
    // Languages 0 and 2 cover one Chinese and the English label set.
    for (int language : {0, 2}) {
        LanguageIndex = language;
        edit.setEchoMode(QLineEdit::Normal);
        const std::unique_ptr<QMenu> plain(edit.createContextMenu());
        edit.setEchoMode(QLineEdit::Password);
        const std::unique_ptr<QMenu> hidden(edit.createContextMenu());

        QStringList expected = menuLabels(*plain);
        // The expected list is the Normal-mode menu minus Cut and Copy, so the password menu must
        // match it otherwise entry for entry, in the same order.
        const QStringList removed = language == 0 ? QStringList{"剪切", "复制"} : QStringList{"Cu&t", "&Copy"};
        for (const QString &label : removed) {
            // Guards against a label that was never there, which would make the removal prove
            // nothing.
            QVERIFY(expected.contains(label));
            expected.removeAll(label);
        }
        QCOMPARE(menuLabels(*hidden), expected);
    }
}

void LineEditTest::unitLabel()
{
    Fixture f;
    f.edit->setUnitFont(QFont(QStringLiteral("Sans"), 9));
    const QMargins before = f.edit->textMargins();
    // An empty unit text leaves the margins as they were.
    f.edit->setUnitText(QString());
    QCOMPARE(f.edit->unitText(), QString());
    QCOMPARE(f.edit->textMargins(), before);

    f.edit->setUnitText(QStringLiteral("ms"));
    f.edit->setUnitVisible(true);
    // The unit label is a QPushButton child of the edit.
    auto *label = f.edit->findChild<QPushButton *>();
    QVERIFY(label);
    QCOMPARE(f.edit->unitText(), QStringLiteral("ms"));
    QVERIFY(label->isVisible());
    // Transparent to the mouse, so clicks over the label still reach the edit.
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Typed text never runs under the label.
    QCOMPARE(f.edit->textMargins(), QMargins(0, 0, 2 + label->width(), 0));
    // A positive width shows the margin is more than the fixed 2 px gap.
    QVERIFY(label->width() > 0);
}

// Returns the result of QTest::qExec, which is 0 when every test passes and non-zero otherwise.
int runLineEditTests(int argc, char **argv)
{
    LineEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lineedit.moc"
