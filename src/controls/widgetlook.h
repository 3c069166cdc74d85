#ifndef WIDGETLOOK_H
#define WIDGETLOOK_H

#include <QString>
#include <QWidget>

// Sets a widget's style sheet only when it differs: every setting re-polishes the widget
// and all below it, even when the text is the same.
inline void setLook(QWidget *widget, const QString &look)
{
    if (widget->styleSheet() != look)
        widget->setStyleSheet(look);
}

#endif // WIDGETLOOK_H
