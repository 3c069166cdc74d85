#ifndef CHANNELWINDOWS_H
#define CHANNELWINDOWS_H

#include <QFont>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QDoubleValidator;
class QLabel;
class QMenu;

namespace Ui {
class ChannelWindows;
}

// The strip of one output in the main window: name, role menu, level, mute,
// phase, phase angle and sync. It edits the output's record and asks for
// every command through sigSenderData.
class ChannelWindows : public QWidget
{
    Q_OBJECT

public:
    explicit ChannelWindows(QWidget *parent = nullptr);
    ~ChannelWindows() override;

    void setChannel(int CH);
    void updateItem(int item);
    void setLocked(bool locked);
    void setBridge(bool bridged);
    // The argument is not looked at; callers may pass anything.
    void resizeCover(bool unused = false);
    void setSelected(bool selected);
    void setEditFocus(int which, bool isSwitch);
    void setFontSize();
    void setTextUI();

    void SetOutText(int type);
    void SetOutClick(int type, bool ticked);
    void SetOutEnabled(int type, int ch, bool enabled);
    void SetOutMenu(int CH);

    static bool hasPhaseAngle(int output);

    int output() const { return outputIndex; }
    // True while the lock or the bridge cover lies over the strip.
    bool isCovered() const;

signals:
    void SigSwitchWid(int CH);
    void SigOutPut(int CH);
    void SigLinkData(int CTL, int CH);
    void sigSwitchFocus(int num, bool isSwitch);
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    void onNullOutPut();
    void onByPass();
    void onPre_L_Higet();
    void onPre_L_Middle();
    void onPre_L_Below();
    void onPre_L_Crowning();
    void onPre_L_Midlow();
    void onPre_L_Full();
    void onPre_R_Higet();
    void onPre_R_Middle();
    void onPre_R_Below();
    void onPre_R_Crowning();
    void onPre_R_Midlow();
    void onPre_R_Full();
    void onPost_L_Higet();
    void onPost_L_Middle();
    void onPost_L_Below();
    void onPost_L_Full();
    void onPost_R_Higet();
    void onPost_R_Middle();
    void onPost_R_Below();
    void onPost_R_Full();
    void onMid_Higet();
    void onMid_Below();
    void onMid_Full();
    void onSub_L_Below();
    void onSub_R_Below();
    void onSub_Below();
    void onSur_L_Higet();
    void onSur_L_Middle();
    void onSur_L_Below();
    void onSur_L_Full();
    void onSur_R_Higet();
    void onSur_R_Middle();
    void onSur_R_Below();
    void onSur_R_Full();

    void onValue_Vol(int num, int V, bool isUpData = false);
    void onValue_Phaser(int num, int V, bool isUpData = false);
    void onMouseReleaseValue(int value);

    void on_toolButton_CH_clicked();
    void on_toolButton_Mute_clicked();
    void on_toolButton_Phaser_clicked();
    void on_toolButton_Sync_clicked();
    void on_verticalSlider_CH_Vol_valueChanged(int value);
    void on_lineEdit_Vol_editingFinished();
    void on_lineEdit_Phaser_Angle_editingFinished();

    void Sync_MaxMin();
    void Sync_UpData(int CTL, int Ste = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRoleMenu();
    void fillRoleMenu();
    QAction *roleAction(int type) const;
    void applyRole(int code);

    void setCoverShown(bool shown);
    int clampToSync(int V) const;
    void storeLevel(int V);
    void unmute();
    void showLevel(bool withUnit);
    void showMute();
    void showPhase();
    void showSync();
    void showRoleButtonState();
    void sendLevel();
    void sendMute();
    void sendPhaseAngle();
    QString levelText(int level) const;

    std::unique_ptr<Ui::ChannelWindows> ui;
    QPoint pressPos;
    QLabel *cover = nullptr;
    bool acceptEdits = false;
    int outputIndex = 0;
    // Why the cover lies over the strip: the data lock, the bridged output, or both.
    bool lockCovered = false;
    bool bridgeCovered = false;
    // Focus policies of the form's controls, taken away while the strip is covered.
    QVector<QPair<QWidget *, Qt::FocusPolicy>> focusPolicies;

    QMenu *roleMenu = nullptr;
    // Made when the role menu is first shown; until then their titles, width and font
    // wait here.
    std::array<QMenu *, 8> subMenus{};
    std::array<QString, 8> subMenuTitles;
    int subMenuWidth = 0;
    QFont subMenuFont;
    bool subMenuFontSet = false;
    QAction *actionOff = nullptr;
    QAction *actionBypass = nullptr;
    // Role actions by ChannelType code; entries 0 and 35 stay empty.
    std::array<QAction *, 35> roleActions{};

    QDoubleValidator *volValidator = nullptr;
    QDoubleValidator *phaseValidator = nullptr;
};

#endif // CHANNELWINDOWS_H
