/*
 * Provides a line edit that holds an integer value and an index for its owner. Arrow keys and the
 * wheel step the value and report it through RetValue, while left and right keys ask the owner to
 * switch to a neighbouring edit. Focus changes swap between editable text and a formatted display
 * chosen by valueType. A unit label can be laid over the right end. The context menu is relabelled
 * by language and loses cut and copy for hidden text.
 */
#include "dlineedit.h"

#include "alldata.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

namespace {
const char *const FocusFrame = "QLineEdit{border: 1px solid rgb(60,166,250);}";

// Drops count characters from the end, so "50%" with 1 gives "50".
QString chopped(QString text, int count)
{
    text.chop(count);
    return text;
}

struct MenuLabel {
    const char *standard;     // label of the standard menu, before the tab
    const char *simplified;
    const char *traditional;
};

// Each standard label, passed through tr(), is compared with the part of an action's text before
// its tab.
const MenuLabel MenuLabels[] = {
    {"&Undo", "撤销", "撤銷"},
    {"&Redo", "重做", "重做"},
    {"Cu&t", "剪切", "剪切"},
    {"&Copy", "复制", "複製"},
    {"&Paste", "粘贴", "粘貼"},
    {"Select All", "全选", "全選"},
    {"Delete", "删除", "删除"},
};
}

DLineEdit::DLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

DLineEdit::~DLineEdit() = default;

void DLineEdit::setValue(int newValue, int newIndex)
{
    value = newValue;
    index = newIndex;
}

// The unit label and its layout are made for the first edit that shows a unit: most
// edits never do.
QPushButton *DLineEdit::unitLabel()
{
    if (unitButton)
        return unitButton;
    unitButton = new QPushButton(this);
    unitButton->setFlat(true);
    unitButton->setStyleSheet(QStringLiteral("QPushButton{border-style:solid;color: rgba(77, 155, 213, 1);}"));
    // Transparent to the mouse and never focused, the label never takes clicks or keys from the
    // edit.
    unitButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    unitButton->setFocusPolicy(Qt::NoFocus);
    unitButton->hide();

    // The stretch in this layout on the edit pushes the label to the right end.
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(unitButton);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 0, 10, 0);
    return unitButton;
}

void DLineEdit::setUnitText(const QString &text)
{
    if (text.isEmpty())
        return;
    unitLabel()->setText(text);
    const int width = QFontMetrics(unitButton->font()).boundingRect(text).width();
    unitButton->setFixedWidth(width);
    unitButton->setFixedHeight(height());
    // The cast relies on unitLabel having installed the edit's layout, which the call just above
    // ensures.
    auto *box = static_cast<QHBoxLayout *>(layout());
    box->setContentsMargins(0, 0, 2, 0);
    box->setAlignment(unitButton, Qt::AlignHCenter);
    // The right text margin reserves the label width plus 2, so a 20-pixel unit leaves 22 pixels
    // and typed text stays clear of it.
    setTextMargins(0, 0, 2 + width, 0);
}

void DLineEdit::setUnitVisible(bool visible)
{
    unitLabel()->setVisible(visible);
}

void DLineEdit::setUnitFont(const QFont &font)
{
    unitLabel()->setFont(font);
}

QString DLineEdit::unitText() const
{
    return unitButton ? unitButton->text() : QString();
}

void DLineEdit::step(int delta)
{
    // inverted flips the direction, so Up lowers the value; RetValue carries true here and false
    // from a focus-out.
    value += inverted ? -delta : delta;
    emit RetValue(index, value, true);
}

void DLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The first press after gaining focus selects everything, and later presses clear the
    // selection until focus-out resets selectAllDone.
    if (!selectAllDone) {
        selectAll();
        selectAllDone = true;
    } else {
        deselect();
    }
}

void DLineEdit::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel passes on to the parent, so scrolling over the edit leaves its value
    // alone.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // Each wheel event gives one step whatever its delta, and the event is still ignored so the
    // parent may also scroll.
    step(event->angleDelta().y() > 0 ? 1 : -1);
    event->ignore();
    setFocus(Qt::OtherFocusReason);
}

void DLineEdit::keyPressEvent(QKeyEvent *event)
{
    // keysOff turns off stepping and switching, but the key still reaches QLineEdit for cursor
    // movement.
    if (!keysOff) {
        switch (event->key()) {
        case Qt::Key_Up:
            step(1);
            break;
        case Qt::Key_Down:
            step(-1);
            break;
        case Qt::Key_Left:
            emit SwitchLineEdit(index, false);
            break;
        case Qt::Key_Right:
            emit SwitchLineEdit(index, true);
            break;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DLineEdit::focusInEvent(QFocusEvent *event)
{
    // Back from the edit's own context menu: the text is what the user was typing.
    if (event->reason() != Qt::PopupFocusReason) {
        // Focus-in strips the display suffix for editing, so "50%" becomes "50" and "1000Hz"
        // becomes "1000". Level, volume and gate texts are rebuilt from value and lose their last
        // two characters, and value 0 gets a fixed text instead.
        switch (valueType) {
        case EditNumber:
            setStyleSheet(QLatin1String(FocusFrame));
            break;
        case EditPercent:
            setText(chopped(text(), 1));
            break;
        case EditHertz:
            setText(chopped(text(), 2));
            break;
        case EditLevel:
            setText(value == 0 ? QStringLiteral("-60.0") : chopped(AllData::levelToText(value), 2));
            break;
        case EditVolume:
            setText(value == 0 ? QStringLiteral("-60") : chopped(AllData::volumeToText(value), 2));
            break;
        case EditGate:
            setText(value == 0 ? QStringLiteral("-120") : chopped(AllData::gateToText(value), 2));
            break;
        case EditPhase:
            setText(chopped(text(), 1));
            break;
        case EditStep:
            setStyleSheet(QLatin1String(FocusFrame));
            setText(chopped(AllData::stepToText(value), 2));
            break;
        default:
            break;
        }
    }
    QLineEdit::focusInEvent(event);
}

void DLineEdit::focusOutEvent(QFocusEvent *event)
{
    // The edit's own context menu takes the focus only for a moment: keep the
    // typed text and report nothing.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    selectAllDone = false;
    // The display is rebuilt from value rather than from the typed text; for example, EditHertz
    // with value 1000 shows "1000Hz".
    switch (valueType) {
    case EditNumber:
        setStyleSheet(QString());
        break;
    case EditPercent:
        setText(QStringLiteral("%1%").arg(value));
        break;
    case EditHertz:
        setText(QStringLiteral("%1Hz").arg(value));
        break;
    case EditLevel:
        setText(AllData::levelToText(value));
        break;
    case EditVolume:
        setText(AllData::volumeToText(value));
        break;
    case EditGate:
        setText(AllData::gateToText(value));
        break;
    case EditPhase:
        // Only the low byte of value is formatted as a phase.
        setText(AllData::phaseToText(value & 0xFF));
        break;
    case EditStep:
        setStyleSheet(QString());
        setText(AllData::stepToText(value));
        break;
    default:
        // Type 0 holds names and passwords: never rewritten.
        break;
    }
    // The owner hears of every focus-out except the context menu's, after the text has been
    // redisplayed.
    emit RetValue(index, value, false);
    QLineEdit::focusOutEvent(event);
}

QMenu *DLineEdit::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    // Any echo mode other than Normal counts as hidden text.
    const bool hidden = echoMode() != QLineEdit::Normal;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        const QString text = action->text();
        const int tab = text.indexOf(QLatin1Char('\t'));
        const QString label = tab < 0 ? text : text.left(tab);
        // The accelerator part from the tab onward is kept and appended to the translated label.
        const QString accel = tab < 0 ? QString() : text.mid(tab);
        for (const MenuLabel &entry : MenuLabels) {
            if (label != tr(entry.standard))
                continue;
            // A hidden text must not reach the clipboard.
            if (hidden && (qstrcmp(entry.standard, "Cu&t") == 0 || qstrcmp(entry.standard, "&Copy") == 0)) {
                menu->removeAction(action);
                delete action;
                // The break leaves the inner loop, so the deleted action is never touched again.
                break;
            }
            // LanguageIndex 0 picks the simplified label and 1 the traditional one; any other
            // value leaves the standard text.
            if (LanguageIndex == 0)
                action->setText(QString::fromUtf8(entry.simplified) + accel);
            else if (LanguageIndex == 1)
                action->setText(QString::fromUtf8(entry.traditional) + accel);
            break;
        }
    }
    return menu;
}

void DLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QPointer<QMenu> menu = createContextMenu();
    menu->exec(event->globalPos());
    delete menu.data();   // null when the edit went away while the menu was open
}
