#include "dcombobox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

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
    view()->setItemDelegate(new CenterAlignedDelegate(this));
}

DComboBox::~DComboBox() = default;

void DComboBox::setItemGray(int index, bool gray)
{
    if (gray) {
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
