#ifndef ONESHOTTIMER_H
#define ONESHOTTIMER_H

#include <QObject>
#include <QString>
#include <QTimer>

// Runs action once, ms milliseconds from now, on a named single-shot timer owned by owner.
// Each call has its own timer, so nothing cancels an earlier one; the timer goes away after
// it has fired, or with its owner. The name tells the timer apart among the owner's children.
template <typename Action>
QTimer *startOneShot(QObject *owner, int ms, const QString &name, Action action)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, action);
    QObject::connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start(ms);
    return timer;
}

#endif // ONESHOTTIMER_H
