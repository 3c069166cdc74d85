/*
 * Draws a combo box whose closed field and popup items are centred and whose items can be greyed
 * out. Until QComboBox has made the popup list, a font change is handled here without reaching
 * QComboBox. The pending font is given to the popup once it exists, and the size hint is measured
 * here by QComboBox's rules and cached. adoptPopup runs from showPopup and after each change event
 * passed to QComboBox, and does its work only once.
 */
#include "dcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <QtMath>

namespace {
// The flags role of the combo box's standard item model.
const int ItemFlagsRole = Qt::UserRole - 1;
}

CenterAlignedDelegate::CenterAlignedDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CenterAlignedDelegate::~CenterAlignedDelegate() = default;

void CenterAlignedDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QStyleOptionViewItem centred(option);
    centred.displayAlignment = Qt::AlignCenter;
    QStyledItemDelegate::paint(painter, centred, index);
}

DComboBox::DComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

DComboBox::~DComboBox() = default;

void DComboBox::setItemGray(int index, bool gray)
{
    if (gray) {
        // A flags value of 0 makes the item neither selectable nor enabled, and the grey brush
        // shows that state.
        setItemData(index, 0, ItemFlagsRole);
        setItemData(index, QBrush(QColor(120, 120, 120)), Qt::ForegroundRole);
    } else {
        setItemData(index, int(Qt::ItemIsSelectable | Qt::ItemIsEnabled), ItemFlagsRole);
        setItemData(index, QBrush(QColor(220, 220, 220)), Qt::ForegroundRole);
    }
}

void DComboBox::paintEvent(QPaintEvent *)
{
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // CC_ComboBox draws the frame and arrow but no text, so the only label is the centred one
        // drawn below.
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, this);
    }

    // The current text, centred in the edit field like a push-button label.
    QPainter painter(this);
    QStyleOptionComboBox comboOpt;
    initStyleOption(&comboOpt);
    QStyleOptionButton label;
    label.initFrom(this);
    label.rect = style()->subControlRect(QStyle::CC_ComboBox, &comboOpt, QStyle::SC_ComboBoxEditField, this);
    label.text = currentText();
    style()->drawControl(QStyle::CE_PushButtonLabel, &label, &painter, this);
}

// The popup list's window, once QComboBox has made it; never makes it.
QWidget *DComboBox::builtPopup() const
{
    for (QObject *child : children()) {
        // The first child that is a window is taken to be the popup container.
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow())
            return static_cast<QWidget *>(child);
    }
    return nullptr;
}

// The popup list, made by QComboBox, gets the centred items and the font changes it missed.
void DComboBox::adoptPopup()
{
    QWidget *popup = builtPopup();
    if (popupAdopted || !popup)
        return;
    popupAdopted = true;
    // The delegate is parented to the box, so it lives as long as the box does.
    view()->setItemDelegate(new CenterAlignedDelegate(this));
    if (fontPending) {
        popup->setFont(font());
        // doItemsLayout lays the items out again for the new font.
        view()->doItemsLayout();
    }
}

void DComboBox::showPopup()
{
    // The discarded view() call lets QComboBox make the popup if it does not yet exist, so
    // adoptPopup finds it before the popup opens.
    view();
    adoptPopup();
    QComboBox::showPopup();
}

void DComboBox::changeEvent(QEvent *event)
{
    // Only a box without a line edit and without a popup takes this path. QWidget::changeEvent is
    // called instead of QComboBox's, and the cached hint is cleared so that it is measured again
    // with the new font.
    if (event->type() == QEvent::FontChange && !lineEdit() && !builtPopup()) {
        // 1. What QComboBox does on a font change, less the popup list.
        fontPending = true;
        ownSizeHint = true;
        keptSizeHint = QSize();
        QWidget::changeEvent(event);
        return;
    }
    // 2. From here on QComboBox measures its size hint again itself.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ownSizeHint = false;
    QComboBox::changeEvent(event);
    adoptPopup();
}

void DComboBox::showEvent(QShowEvent *event)
{
    // QComboBox measures its items again on the first show.
    if (!shownOnce && sizeAdjustPolicy() == AdjustToContentsOnFirstShow)
        keptSizeHint = QSize();
    shownOnce = true;
    QComboBox::showEvent(event);
}

QSize DComboBox::sizeHint() const
{
    if (!ownSizeHint)
        return QComboBox::sizeHint();
    // The hint is measured on the first call after it was cleared, which is why keptSizeHint is
    // mutable in this const method.
    if (!keptSizeHint.isValid())
        keptSizeHint = measuredSizeHint();
    return keptSizeHint;
}

// QComboBox's own measure of its size hint (the global strut, which this program never
// sets, left out).
QSize DComboBox::measuredSizeHint() const
{
    const SizeAdjustPolicy policy = sizeAdjustPolicy();
    bool hasIcon = policy == AdjustToMinimumContentsLengthWithIcon;
    const QSize icon = iconSize();
    const QFontMetrics &metrics = fontMetrics();
    QSize hint;
    if (policy == AdjustToContents || policy == AdjustToContentsOnFirstShow) {
        // With no items the width is seven 'x' advances; otherwise it is the widest item text,
        // plus the icon width and 4 pixels for an item with an icon.
        if (count() == 0)
            hint.rwidth() = 7 * metrics.horizontalAdvance(QLatin1Char('x'));
        for (int i = 0; i < count(); ++i) {
            int width = metrics.boundingRect(itemText(i)).width();
            if (!itemIcon(i).isNull()) {
                hasIcon = true;
                width += icon.width() + 4;
            }
            hint.setWidth(qMax(hint.width(), width));
        }
    } else if (policy != AdjustToMinimumContentsLengthWithIcon) {
        for (int i = 0; i < count() && !hasIcon; ++i)
            hasIcon = !itemIcon(i).isNull();
    }
    if (minimumContentsLength() > 0)
        hint.setWidth(qMax(hint.width(), minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X'))
                                             + (hasIcon ? icon.width() + 4 : 0)));
    if (!placeholderText().isEmpty())
        hint.setWidth(qMax(hint.width(), metrics.boundingRect(placeholderText()).width()));
    // The height is the font height rounded up, at least 14, plus 2, so a 13.2-pixel font gives
    // 16.
    hint.setHeight(qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    if (hasIcon)
        hint.setHeight(qMax(hint.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style then adds room for the frame and the arrow around the content size.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
}
