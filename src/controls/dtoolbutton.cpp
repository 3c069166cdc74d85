/*
 * Turns the pointer entering and leaving the button into the hovered() and left() signals.
 */
#include "dtoolbutton.h"

DToolButton::DToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

DToolButton::~DToolButton() = default;

void DToolButton::enterEvent(QEvent *)
{
    emit hovered();
}

void DToolButton::leaveEvent(QEvent *)
{
    emit left();
}
