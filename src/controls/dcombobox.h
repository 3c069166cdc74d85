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
// Its popup list is made when it is first shown: until then a font change is not passed
// on to the list (QComboBox would make the list for it), and the size hint that QComboBox
// would measure again is measured here.
class DComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DComboBox(QWidget *parent = nullptr);
    ~DComboBox() override;

    void setItemGray(int index, bool gray);

    QSize sizeHint() const override;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *builtPopup() const;
    void adoptPopup();
    QSize measuredSizeHint() const;

    bool popupAdopted = false;
    bool fontPending = false;      // the popup list has not had the box's font yet
    bool ownSizeHint = false;      // a font change bypassed QComboBox's own hint
    mutable QSize keptSizeHint;
    bool shownOnce = false;
};

#endif // DCOMBOBOX_H
