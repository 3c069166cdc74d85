#ifndef DCOMBOBOX_H
#define DCOMBOBOX_H

#include <QComboBox>
#include <QStyledItemDelegate>

// Item delegate that draws every popup item centred.
class CenterAlignedDelegate : public QStyledItemDelegate
{
public:
    explicit CenterAlignedDelegate(QObject *parent = nullptr);
    ~CenterAlignedDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// Combo box with centred items and current text; single items can be greyed out.
class DComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DComboBox(QWidget *parent = nullptr);
    ~DComboBox() override;

    void setItemGray(int index, bool gray);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // DCOMBOBOX_H
