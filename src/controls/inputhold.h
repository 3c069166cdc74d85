#ifndef INPUTHOLD_H
#define INPUTHOLD_H

#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// Holds back the user's input (mouse, wheel, keys, shortcuts, drops) to every window of the
// application but the exempt ones, while at least one hold is taken. The windows keep their
// look; nothing the user does reaches them until the last hold is released.
class InputHold : public QObject
{
    Q_OBJECT

public:
    explicit InputHold(QObject *parent = nullptr);
    ~InputHold() override;

    // Windows whose input always passes, such as a message box that must stay answerable.
    void exempt(QWidget *window);

    void take();
    void release();

    // Takes a hold for as long as it lives.
    class Scope
    {
    public:
        explicit Scope(InputHold &hold) : owner(hold) { owner.take(); }
        ~Scope() { owner.release(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        InputHold &owner;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int holds = 0;
    QList<QPointer<QWidget>> exempted;
};

#endif // INPUTHOLD_H
