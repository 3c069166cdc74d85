/*
 * An output strip that shows and edits the ChannelData record at outputIndex: name, role menu,
 * level edit and slider, mute, phase, phase angle and sync. setChannel binds the strip and redraws
 * it with acceptEdits down, so the slider's change slot ignores those writes. User changes are
 * stored, sent through sigSenderData and, for outputs in the sync set, copied by Sync_UpData,
 * which names each changed output through SigLinkData. A cover label blocks the strip while it is
 * locked or bridged. The role menu's sub-menus are built on first measurement.
 */
#include "channelwindows.h"
#include "ui_channelwindows.h"

#include "alldata.h"
#include "dlog.h"
#include "protocol.h"
#include "widgetlook.h"

#include <QAction>
#include <QDoubleValidator>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Levels run from 0 to 600 in tenths of a dB, with 600 as 0 dB. For example, -30 dB is 300, and
// the scale labels 0 as OFF. The phase angle is a step index, and 354.375 is the largest angle in
// degrees that can be typed.
constexpr int LevelMax = 600;
constexpr int PhaseAngleMax = 64;
constexpr double PhaseDegreesMax = 354.375;
// Item codes of updateItem and SigLinkData.
constexpr int ItemLevel = 0;
// These item codes are shared by updateItem, Sync_UpData and SigLinkData.
constexpr int ItemMute = 1;
constexpr int ItemPhase = 2;
constexpr int ItemDelay = 5;
constexpr int ItemRole = 6;
constexpr int ItemRoleButton = 36;

// The active looks are a red gradient. The White variant also makes the text white and is used for
// phase and sync. An empty look passed to setLook clears the button.
const char ActiveLook[] =
    "QToolButton{border: 0px;background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 rgba(243, 73, 73, 255), stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), "
    "stop: 0.75 rgba(196, 46, 46, 255), stop: 1 rgba(179, 36, 36, 255));}";
const char ActiveLookWhite[] =
    "QToolButton{border: 0px;color: rgb(255, 255, 255);background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 rgba(243, 73, 73, 255), stop: 0.25 rgba(226, 63, 63, 255), stop: 0.5 rgba(213, 56, 56, 255), "
    "stop: 0.75 rgba(196, 46, 46, 255), stop: 1 rgba(179, 36, 36, 255));}";
const char DisabledRoleLook[] = "QPushButton{background-color: rgb(16, 17, 18);color: rgb(120, 120, 120);}";
// The cover is a translucent black layer over the whole strip.
const char CoverLook[] = "background-color: rgba(0, 0, 0, 100);";
const char SelectedLook[] =
    "#toolButton_CH{border: none;border-left: 1px solid rgb(128, 128, 128);border-top: 1px solid rgb(128, 128, 128);"
    "border-right: 1px solid rgb(128, 128, 128);border-top-left-radius: 6px;border-top-right-radius: 6px;"
    "color: rgb(220, 220, 220);background-color: rgb(255, 107, 107);}\n"
    "#pushButton_Menu{border: none;border-left: 1px solid rgb(128, 128, 128);"
    "border-bottom: 1px solid rgb(128, 128, 128);border-right: 1px solid rgb(128, 128, 128);"
    "border-bottom-left-radius: 6px;border-bottom-right-radius: 6px;color: rgb(220, 220, 220);"
    "background-color: rgb(255, 53, 53);}";
const char MenuLook[] =
    "QMenu{background-color: rgb(0, 0, 0);color: rgb(230, 230, 230);}\n"
    "QMenu::item:selected{background-color: rgb(0,135,250);}\n"
    "QMenu::separator{height: 4px;background-color: rgb(0, 0, 0);}\n"
    "QMenu::item:disabled{background-color: rgb(0,0,0);color: rgb(128, 128, 128);}";
const char MuteOnIcon[] = ":/prefix/image/mute_ON.png";
const char MuteOffIcon[] = ":/prefix/image/mute_OFF.png";
const char TickIcon[] = ":/prefix/image/tick.png";
const char TickOffIcon[] = ":/prefix/image/tick_OFF.png";

// An icon of the image set: the image is decoded once, then it comes from the pixmap cache.
QIcon imageIcon(const char *path)
{
    return QIcon(QPixmap(QString::fromLatin1(path)));
}

QString word(int entry)
{
    return NameTables[entry];
}

// Name of a role for the role button: OFF, the 34 role names, Bypass.
QString roleWord(int type)
{
    // Off and Bypass have their own words. Every other code is 1-based, so code 1 is
    // Name::RoleFirst.
    if (type == ChannelType::Off)
        return word(Name::Off);
    if (type == ChannelType::Bypass)
        return word(Name::Bypass);
    return word(Name::RoleFirst + type - 1);
}

// Roles whose range overlaps the given role on the same position.
QVector<int> conflictSet(int type)
{
    using namespace ChannelType;
    // Front roles use codes FL_H..FR: six left codes, then six right codes, each group ordered by
    // the offsets below. For example, FL_M (offset 2) conflicts with FL_MH, FL_ML and FL. The
    // full-range FL conflicts with all five of its parts.
    if (type >= FL_H && type <= FR) {
        // Offsets within one front side: 1 H, 2 M, 3 L, 4 MH, 5 ML, 6 full range.
        static const QVector<int> front[7] = {{}, {4, 6}, {4, 5, 6}, {5, 6}, {1, 2, 5, 6}, {2, 3, 4, 6},
                                              {1, 2, 3, 4, 5}};
        // Right-front codes follow the six left ones, so FL is the base that turns a right offset
        // into a code. For example, FR_L is FL + 3, and its conflicts are FL + 5 and FL + 6.
        const int base = type <= FL ? 0 : FL;
        QVector<int> out;
        for (int offset : front[type - base])
            out << base + offset;
        return out;
    }
    struct Position {
        QVector<int> parts;
        int full;
    };
    // For the other positions, the full-range role conflicts with each of its parts, and each part
    // conflicts only with the full role. Parts of the same position can coexist: RL_M gives {RL},
    // and RL gives {RL_H, RL_M, RL_L}.
    static const Position positions[] = {{{RL_H, RL_M, RL_L}, RL}, {{RR_H, RR_M, RR_L}, RR},
                                         {{C_H, C_L}, C},         {{SWL, SWR}, SW},
                                         {{SL_H, SL_M, SL_L}, SL}, {{SR_H, SR_M, SR_L}, SR}};
    for (const Position &p : positions) {
        if (type == p.full)
            return p.parts;
        if (p.parts.contains(type))
            return {p.full};
    }
    // Off, Bypass and any code outside these positions have no conflicts.
    return {};
}

void setPixelFont(QWidget *widget, QFont font, int px)
{
    // A zero size (no main window measured yet) keeps the current font.
    if (px <= 0)
        return;
    font.setPixelSize(px);
    widget->setFont(font);
}

} // namespace

ChannelWindows::ChannelWindows(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ChannelWindows>())
{
    ui->setupUi(this);
    // The strip shows output 0 until setChannel binds it to another output.
    outputIndex = 0;

    buildRoleMenu();
    connect(ui->lineEdit_Vol, &DLineEdit::RetValue, this, &ChannelWindows::onValue_Vol);
    connect(ui->lineEdit_Phaser_Angle, &DLineEdit::RetValue, this, &ChannelWindows::onValue_Phaser);

    cover = new QLabel(this);
    cover->hide();

    volValidator = new QDoubleValidator(this);
    volValidator->setRange(-99999, 99999, 1);
    volValidator->setNotation(QDoubleValidator::StandardNotation);
    volValidator->setLocale(QLocale::c());
    ui->lineEdit_Vol->setValidator(volValidator);
    ui->lineEdit_Vol->valueType = EditLevel;

    phaseValidator = new QDoubleValidator(this);
    // Three decimals allow typed angles such as 354.375.
    phaseValidator->setRange(0, 99999, 3);
    phaseValidator->setNotation(QDoubleValidator::StandardNotation);
    phaseValidator->setLocale(QLocale::c());
    ui->lineEdit_Phaser_Angle->setValidator(phaseValidator);
    ui->lineEdit_Phaser_Angle->valueType = EditPhase;

    CS_Slider *slider = ui->verticalSlider_CH_Vol;
    // Slider positions 0..600 are labelled in dB every 100 steps, with 0 shown as OFF.
    slider->setScale({0, 100, 200, 300, 400, 500, 600}, {"OFF", "-50", "-40", "-30", "-20", "-10", " 0"});
    slider->scaleStyle = 0;
    slider->showScaleLabels = false;

    connect(ui->lineEdit_Vol, &DLineEdit::SwitchLineEdit, this, &ChannelWindows::sigSwitchFocus);
    connect(ui->lineEdit_Phaser_Angle, &DLineEdit::SwitchLineEdit, this, &ChannelWindows::sigSwitchFocus);
    connect(slider, &CS_Slider::sigReleaseValue, this, &ChannelWindows::onMouseReleaseValue);

    const QList<QWidget *> controls = {ui->toolButton_CH,   ui->pushButton_Menu,       ui->lineEdit_Vol,
                                       ui->toolButton_Mute, ui->toolButton_Phaser,     ui->lineEdit_Phaser_Angle,
                                       ui->toolButton_Sync, ui->verticalSlider_CH_Vol};
    // Each control's focus policy is recorded so that setCoverShown can restore it after setting
    // NoFocus.
    for (QWidget *w : controls)
        focusPolicies.append({w, w->focusPolicy()});
}

ChannelWindows::~ChannelWindows()
{
    // The form's widgets outlive this part of the object: a focused edit reports its
    // focus loss while they are deleted, and that must not reach this object's slots.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

// ---- role menu ----

namespace {

// The role menu. Its sub-menus and entries are laid out the first time it is measured,
// which the button and the menu itself do before it is shown.
class RoleMenu : public QMenu
{
public:
    RoleMenu(std::function<void()> fill, QWidget *parent)
        : QMenu(parent)
        , fillEntries(std::move(fill))
    {
    }

    QSize sizeHint() const override
    {
        // The callback is moved out and cleared before it runs, so a size request made while the
        // entries are being added finds it empty and does not fill the menu twice. Later calls go
        // straight to QMenu.
        if (fillEntries) {
            const std::function<void()> fill = std::move(fillEntries);
            fillEntries = nullptr;
            fill();
        }
        return QMenu::sizeHint();
    }

private:
    // It is mutable because the one-time fill happens inside the const sizeHint.
    mutable std::function<void()> fillEntries;
};

using RoleSlot = void (ChannelWindows::*)();
struct RoleEntry {
    // menu is the sub-menu index 0..7, code is the ChannelType role, and slot is the member that
    // applies it.
    int menu;
    int code;
    RoleSlot slot;
};

// The role entries in menu order: sub-menu, role code, slot.
const std::array<RoleEntry, 34> &roleEntries()
{
    using namespace ChannelType;
    // The entries are grouped by sub-menu in display order; fillRoleMenu relies on each sub-menu's
    // entries being consecutive.
    static const std::array<RoleEntry, 34> entries = {{
        {0, FL_H, &ChannelWindows::onPre_L_Higet},     {0, FL_M, &ChannelWindows::onPre_L_Middle},
        {0, FL_L, &ChannelWindows::onPre_L_Below},     {0, FL_MH, &ChannelWindows::onPre_L_Crowning},
        {0, FL_ML, &ChannelWindows::onPre_L_Midlow},   {0, FL, &ChannelWindows::onPre_L_Full},
        {1, FR_H, &ChannelWindows::onPre_R_Higet},     {1, FR_M, &ChannelWindows::onPre_R_Middle},
        {1, FR_L, &ChannelWindows::onPre_R_Below},     {1, FR_MH, &ChannelWindows::onPre_R_Crowning},
        {1, FR_ML, &ChannelWindows::onPre_R_Midlow},   {1, FR, &ChannelWindows::onPre_R_Full},
        {2, RL_H, &ChannelWindows::onPost_L_Higet},    {2, RL_M, &ChannelWindows::onPost_L_Middle},
        {2, RL_L, &ChannelWindows::onPost_L_Below},    {2, RL, &ChannelWindows::onPost_L_Full},
        {3, RR_H, &ChannelWindows::onPost_R_Higet},    {3, RR_M, &ChannelWindows::onPost_R_Middle},
        {3, RR_L, &ChannelWindows::onPost_R_Below},    {3, RR, &ChannelWindows::onPost_R_Full},
        {4, C_H, &ChannelWindows::onMid_Higet},        {4, C_L, &ChannelWindows::onMid_Below},
        {4, C, &ChannelWindows::onMid_Full},           {5, SWL, &ChannelWindows::onSub_L_Below},
        {5, SWR, &ChannelWindows::onSub_R_Below},      {5, SW, &ChannelWindows::onSub_Below},
        {6, SL_H, &ChannelWindows::onSur_L_Higet},     {6, SL_M, &ChannelWindows::onSur_L_Middle},
        {6, SL_L, &ChannelWindows::onSur_L_Below},     {6, SL, &ChannelWindows::onSur_L_Full},
        {7, SR_H, &ChannelWindows::onSur_R_Higet},     {7, SR_M, &ChannelWindows::onSur_R_Middle},
        {7, SR_L, &ChannelWindows::onSur_R_Below},     {7, SR, &ChannelWindows::onSur_R_Full},
    }};
    return entries;
}

} // namespace

// The menu and its actions exist from the start: the strip keeps their texts, ticks and
// enabled states up to date. The eight sub-menus are made when the menu is first shown.
void ChannelWindows::buildRoleMenu()
{
    // The lambda captures this; the menu is a child of the strip and is deleted with it.
    roleMenu = new RoleMenu([this] { fillRoleMenu(); }, this);
    roleMenu->setWindowFlags(roleMenu->windowFlags() | Qt::FramelessWindowHint);
    // The minimum width comes from the strip's width at construction.
    roleMenu->setMinimumWidth(int(0.8 * width()));
    roleMenu->setStyleSheet(MenuLook);

    subMenuTitles = {word(Name::Front) + word(Name::Left), word(Name::Front) + word(Name::Right),
                     word(Name::Rear) + word(Name::Left),  word(Name::Rear) + word(Name::Right),
                     word(Name::Center),                   word(Name::Subwoofer),
                     word(Name::Surround),                 word(Name::Surround)};
    subMenuWidth = width();

    actionOff = new QAction(word(Name::Off), roleMenu);
    actionOff->setObjectName("actionOff");
    actionBypass = new QAction(word(Name::Bypass), roleMenu);
    actionBypass->setObjectName("actionBypass");
    for (const RoleEntry &e : roleEntries()) {
        QAction *action = new QAction(roleMenu);
        action->setObjectName(QString("actionRole_%1").arg(e.code));
        // The 34 role actions are indexed by role code and made without text; setTextUI gives them
        // their words.
        roleActions[e.code] = action;
    }

    // The button now opens roleMenu, and measuring it before the first show runs fillRoleMenu.
    ui->pushButton_Menu->setMenu(roleMenu);

    // The triggers are connected now, so the actions work once fillRoleMenu places them in their
    // sub-menus.
    for (const RoleEntry &e : roleEntries())
        connect(roleActions[e.code], &QAction::triggered, this, e.slot);
    connect(actionOff, &QAction::triggered, this, &ChannelWindows::onNullOutPut);
    connect(actionBypass, &QAction::triggered, this, &ChannelWindows::onByPass);
}

void ChannelWindows::fillRoleMenu()
{
    // The top level holds eight sub-menus, each followed by a separator, then Bypass, a separator
    // and Off.
    for (int i = 0; i < 8; ++i) {
        subMenus[i] = new QMenu(subMenuTitles[i], roleMenu);
        roleMenu->addMenu(subMenus[i]);
        roleMenu->addSeparator();
    }
    roleMenu->addAction(actionBypass);
    roleMenu->addSeparator();
    roleMenu->addAction(actionOff);

    int lastMenu = -1;
    for (const RoleEntry &e : roleEntries()) {
        QMenu *menu = subMenus[e.menu];
        // Every entry after the first in a sub-menu gets a separator above it. For example, FL_H
        // is followed by a separator and then FL_M.
        if (e.menu == lastMenu)
            menu->addSeparator();
        lastMenu = e.menu;
        // The actions are reparented from roleMenu to their sub-menu.
        roleActions[e.code]->setParent(menu);
        menu->addAction(roleActions[e.code]);
    }
    subMenus[0]->addSeparator();
    for (QMenu *menu : subMenus) {
        menu->setMinimumWidth(subMenuWidth);
        // If setFontSize ran before the menu was first shown, the sub-menus take the font it kept.
        if (subMenuFontSet)
            menu->setFont(subMenuFont);
    }
}

QAction *ChannelWindows::roleAction(int type) const
{
    if (type == ChannelType::Off)
        return actionOff;
    if (type == ChannelType::Bypass)
        return actionBypass;
    // The result is roleActions indexed by code, so callers pass only codes already checked
    // against ChannelType::Count.
    return roleActions[type];
}

void ChannelWindows::applyRole(int code)
{
    // A covered strip changes no role and sends nothing.
    if (isCovered()) {
        DLOG << "ChannelWindows::applyRole refused while covered:" << outputIndex;
        return;
    }
    ChannelData[outputIndex].channelType = quint8(code);
    // The main window rebinds every strip here, with sending suppressed.
    emit SigOutPut(outputIndex);
    // The role is sent with its top two bits set: code | 0xC0. For example, role 6 gives 0xC6
    // (198).
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldRole, outputIndex,
                       (ChannelData[outputIndex].channelType | 0xC0) & 0xFF, 255, 255);
}

// Each menu slot applies one fixed role code.
void ChannelWindows::onNullOutPut() { applyRole(ChannelType::Off); }
void ChannelWindows::onByPass() { applyRole(ChannelType::Bypass); }
void ChannelWindows::onPre_L_Higet() { applyRole(ChannelType::FL_H); }
void ChannelWindows::onPre_L_Middle() { applyRole(ChannelType::FL_M); }
void ChannelWindows::onPre_L_Below() { applyRole(ChannelType::FL_L); }
void ChannelWindows::onPre_L_Crowning() { applyRole(ChannelType::FL_MH); }
void ChannelWindows::onPre_L_Midlow() { applyRole(ChannelType::FL_ML); }
void ChannelWindows::onPre_L_Full() { applyRole(ChannelType::FL); }
void ChannelWindows::onPre_R_Higet() { applyRole(ChannelType::FR_H); }
void ChannelWindows::onPre_R_Middle() { applyRole(ChannelType::FR_M); }
void ChannelWindows::onPre_R_Below() { applyRole(ChannelType::FR_L); }
void ChannelWindows::onPre_R_Crowning() { applyRole(ChannelType::FR_MH); }
void ChannelWindows::onPre_R_Midlow() { applyRole(ChannelType::FR_ML); }
void ChannelWindows::onPre_R_Full() { applyRole(ChannelType::FR); }
void ChannelWindows::onPost_L_Higet() { applyRole(ChannelType::RL_H); }
void ChannelWindows::onPost_L_Middle() { applyRole(ChannelType::RL_M); }
void ChannelWindows::onPost_L_Below() { applyRole(ChannelType::RL_L); }
void ChannelWindows::onPost_L_Full() { applyRole(ChannelType::RL); }
void ChannelWindows::onPost_R_Higet() { applyRole(ChannelType::RR_H); }
void ChannelWindows::onPost_R_Middle() { applyRole(ChannelType::RR_M); }
void ChannelWindows::onPost_R_Below() { applyRole(ChannelType::RR_L); }
void ChannelWindows::onPost_R_Full() { applyRole(ChannelType::RR); }
void ChannelWindows::onMid_Higet() { applyRole(ChannelType::C_H); }
void ChannelWindows::onMid_Below() { applyRole(ChannelType::C_L); }
void ChannelWindows::onMid_Full() { applyRole(ChannelType::C); }
void ChannelWindows::onSub_L_Below() { applyRole(ChannelType::SWL); }
void ChannelWindows::onSub_R_Below() { applyRole(ChannelType::SWR); }
void ChannelWindows::onSub_Below() { applyRole(ChannelType::SW); }
void ChannelWindows::onSur_L_Higet() { applyRole(ChannelType::SL_H); }
void ChannelWindows::onSur_L_Middle() { applyRole(ChannelType::SL_M); }
void ChannelWindows::onSur_L_Below() { applyRole(ChannelType::SL_L); }
void ChannelWindows::onSur_L_Full() { applyRole(ChannelType::SL); }
void ChannelWindows::onSur_R_Higet() { applyRole(ChannelType::SR_H); }
void ChannelWindows::onSur_R_Middle() { applyRole(ChannelType::SR_M); }
void ChannelWindows::onSur_R_Below() { applyRole(ChannelType::SR_L); }
void ChannelWindows::onSur_R_Full() { applyRole(ChannelType::SR); }

void ChannelWindows::SetOutText(int type)
{
    if (type < 0 || type >= ChannelType::Count) {
        DLOG << "ChannelWindows::SetOutText Error:" << type;
        return;
    }
    ui->pushButton_Menu->setText(roleWord(type));
}

void ChannelWindows::SetOutClick(int type, bool ticked)
{
    if (type < 0 || type >= ChannelType::Count) {
        DLOG << "ChannelWindows::SetOutClick Error:" << type;
        return;
    }
    // A ticked role shows the tick icon; unticking clears the icon.
    roleAction(type)->setIcon(ticked ? imageIcon(TickIcon) : QIcon());
}

void ChannelWindows::SetOutEnabled(int type, int ch, bool enabled)
{
    Q_UNUSED(ch)
    if (type < 0 || type >= ChannelType::Count) {
        DLOG << "ChannelWindows::SetOutEnabled Error:" << type;
        return;
    }
    // Off and Bypass are never disabled.
    if (type == ChannelType::Off || type == ChannelType::Bypass)
        return;
    // Enabling or disabling a role also applies to every conflicting role. This is why SetOutMenu
    // first enables everything and only then disables the roles in use.
    roleActions[type]->setIcon(enabled ? QIcon() : imageIcon(TickOffIcon));
    roleActions[type]->setEnabled(enabled);
    for (int other : conflictSet(type))
        roleActions[other]->setEnabled(enabled);
}

void ChannelWindows::SetOutMenu(int CH)
{
    // The menu is reset to all roles unticked and enabled, then rebuilt from every output's role.
    SetOutText(ChannelType::Off);
    for (int type = 0; type < ChannelType::Count; ++type) {
        SetOutClick(type, false);
        SetOutEnabled(type, 100, true);
    }
    for (int i = 0; i < OutputCount && i < OutputMax; ++i) {
        const int role = ChannelData[i].channelType;
        if (role == ChannelType::Off)
            continue;
        // The bound output's role is ticked and shown on the button. A role used by another output
        // (other than Bypass) is disabled together with its conflicts. For example, if output 0 is
        // FL, strip 3 greys out FL and FL_H..FL_ML.
        if (i == CH) {
            SetOutText(role);
            SetOutClick(role, true);
        } else if (role != ChannelType::Bypass) {
            SetOutClick(role, false);
            SetOutEnabled(role, i, false);
        }
    }
}

// ---- cover ----

bool ChannelWindows::isCovered() const
{
    // The two cover reasons are independent, and each is cleared on its own.
    return lockCovered || bridgeCovered;
}

void ChannelWindows::setCoverShown(bool shown)
{
    if (shown) {
        cover->setStyleSheet(CoverLook);
        // The cover fills the strip and is raised above every control.
        cover->setGeometry(0, 0, width(), height());
        cover->show();
        cover->raise();
        // Keyboard input stops too: the edits give up the focus and no control takes it.
        // The window's focus widget counts even while another window is active, since the
        // window gives the focus back to it when it is activated again.
        QWidget *focused = window()->focusWidget();
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
        // While the cover is shown, each recorded control takes no focus. Hiding the cover
        // restores the saved policies.
        for (const auto &entry : qAsConst(focusPolicies))
            entry.first->setFocusPolicy(Qt::NoFocus);
    } else {
        cover->hide();
        for (const auto &entry : qAsConst(focusPolicies))
            entry.first->setFocusPolicy(entry.second);
    }
}

void ChannelWindows::setLocked(bool locked)
{
    // Locking shows zero values without touching ChannelData. acceptEdits is down so that setting
    // the slider to 0 stores nothing. Unlocking removes the cover only if the strip is not
    // bridged, then redraws from the data.
    lockCovered = locked;
    if (locked) {
        setCoverShown(true);
        SetOutText(ChannelType::Off);
        acceptEdits = false;
        ui->lineEdit_Vol->setText(levelText(0));
        ui->verticalSlider_CH_Vol->setValue(0);
        ui->toolButton_Mute->setStyleSheet(QString());
        ui->toolButton_Mute->setIcon(imageIcon(MuteOffIcon));
        ui->toolButton_Phaser->setText(word(Name::Phase0));
        ui->toolButton_Phaser->setStyleSheet(QString());
        ui->toolButton_Sync->setStyleSheet(QString());
        acceptEdits = true;
    } else {
        setCoverShown(bridgeCovered);
        setChannel(outputIndex);
    }
}

void ChannelWindows::setBridge(bool bridged)
{
    // The cover stays if either reason holds. The name shows 160 W under BridgeMode and 90 W
    // otherwise.
    bridgeCovered = bridged;
    setCoverShown(isCovered());
    ui->toolButton_CH->setText(QString("OUT%1(%2W)").arg(outputIndex + 1).arg(BridgeMode ? 160 : 90));
}

void ChannelWindows::resizeCover(bool unused)
{
    Q_UNUSED(unused)
    cover->setGeometry(0, 0, width(), height());
}

void ChannelWindows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    cover->setGeometry(0, 0, width(), height());
}

bool ChannelWindows::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (event->type() == QEvent::MouseButtonPress) {
        // A press is recorded and consumed, and a release is consumed too; all other events pass
        // on.
        pressPos = static_cast<QMouseEvent *>(event)->globalPos();
        return true;
    }
    return event->type() == QEvent::MouseButtonRelease;
}

// ---- showing values ----

QString ChannelWindows::levelText(int level) const
{
    return AllData::levelToText(level);
}

void ChannelWindows::showLevel(bool withUnit)
{
    const int level = ChannelData[outputIndex].level;
    QString text = levelText(level);
    // Without the unit, the last two characters are dropped, except at level 0, whose text is kept
    // whole.
    if (!withUnit && level != 0)
        text.chop(2);
    ui->lineEdit_Vol->setText(text);
}

void ChannelWindows::showMute()
{
    const bool muted = ChannelData[outputIndex].mute;
    // An empty look clears the active style.
    setLook(ui->toolButton_Mute, muted ? ActiveLook : "");
    ui->toolButton_Mute->setIcon(imageIcon(muted ? MuteOnIcon : MuteOffIcon));
}

void ChannelWindows::showPhase()
{
    const bool inverted = ChannelData[outputIndex].phase;
    ui->toolButton_Phaser->setText(word(inverted ? Name::Phase180 : Name::Phase0));
    setLook(ui->toolButton_Phaser, inverted ? ActiveLookWhite : "");
}

void ChannelWindows::showSync()
{
    setLook(ui->toolButton_Sync, ChannelData[outputIndex].sync ? ActiveLookWhite : "");
}

void ChannelWindows::showRoleButtonState()
{
    // In link mode, the role button is disabled and greyed.
    const bool linked = LinkMode != 0;
    ui->pushButton_Menu->setEnabled(!linked);
    setLook(ui->pushButton_Menu, linked ? DisabledRoleLook : "");
}

void ChannelWindows::setChannel(int CH)
{
    if (CH < 0 || CH >= OutputMax) {
        DLOG << "ChannelWindows::setChannel Error:" << CH;
        return;
    }
    acceptEdits = false;
    outputIndex = CH;

    QString name;
    bool angleEdit = false;
    // Outputs 0..15 are named OUTn with their power. 14 and 15 follow BridgeMode (160 or 90 W),
    // and 16 onwards are lettered, so 16 is "OUT A". The angle edit is enabled for 0..5 and
    // 10..15.
    if (CH <= 5) {
        name = QString("OUT%1(25W)").arg(CH + 1);
        angleEdit = true;
    } else if (CH <= 7) {
        name = QString("OUT%1(25W)").arg(CH + 1);
    } else if (CH <= 9) {
        name = QString("OUT%1(50W)").arg(CH + 1);
    } else if (CH <= 11) {
        name = QString("OUT%1(50W)").arg(CH + 1);
        angleEdit = true;
    } else if (CH <= 13) {
        name = QString("OUT%1(90W)").arg(CH + 1);
        angleEdit = true;
    } else if (CH <= 15) {
        name = QString("OUT%1(%2W)").arg(CH + 1).arg(BridgeMode ? 160 : 90);
        angleEdit = true;
    } else {
        name = QString("OUT %1").arg(QChar('A' + CH - 16));
    }
    ui->toolButton_CH->setText(name);
    ui->lineEdit_Phaser_Angle->setEnabled(angleEdit);

    const ChannelRecord &r = ChannelData[CH];
    // The edit value, the text and the slider all come from the record. acceptEdits is down, so
    // the slider's change slot returns.
    ui->lineEdit_Vol->setValue(r.level, 0);
    showLevel(true);
    ui->verticalSlider_CH_Vol->setValue(r.level);

    showRoleButtonState();
    SetOutMenu(CH);

    // Here the icon is 80% of the button height; setFontSize uses 70%.
    const int side = int(0.8 * ui->toolButton_Mute->height());
    ui->toolButton_Mute->setIconSize(QSize(side, side));
    showMute();
    showPhase();
    showSync();
    // The sync bounds of every output are recomputed whenever a strip is bound.
    Sync_MaxMin();

    // The text comes from the angle's low byte, and the edit value from the whole angle.
    ui->lineEdit_Phaser_Angle->setText(AllData::phaseToText(PhaseAngle[CH] & 0xFF));
    ui->lineEdit_Phaser_Angle->setValue(PhaseAngle[CH], 1);
    acceptEdits = true;
}

void ChannelWindows::updateItem(int item)
{
    // This redraws one item after a change made elsewhere, such as a synced strip. Nothing is
    // stored or sent, and ItemDelay has no display here.
    acceptEdits = false;
    switch (item) {
    case ItemLevel:
        showLevel(true);
        ui->lineEdit_Vol->setValue(ChannelData[outputIndex].level, 0);
        ui->verticalSlider_CH_Vol->setValue(ChannelData[outputIndex].level);
        break;
    case ItemMute:
        showMute();
        break;
    case ItemPhase:
        showPhase();
        break;
    case ItemRole:
        SetOutMenu(outputIndex);
        break;
    case ItemRoleButton:
        showRoleButtonState();
        break;
    default:
        break;
    }
    acceptEdits = true;
}

void ChannelWindows::setSelected(bool selected)
{
    setLook(ui->widget_CH, selected ? SelectedLook : "");
}

bool ChannelWindows::hasPhaseAngle(int output)
{
    if (output < 0 || output >= OutputMax)
        return false;
    // Only the mid-low front roles and the three subwoofer roles have a phase angle.
    switch (ChannelData[output].channelType) {
    case ChannelType::FL_ML:
    case ChannelType::FR_ML:
    case ChannelType::SWL:
    case ChannelType::SWR:
    case ChannelType::SW:
        return true;
    default:
        return false;
    }
}

void ChannelWindows::setEditFocus(int which, bool isSwitch)
{
    // 0 is the level edit and 1 is the phase-angle edit; anything else is ignored.
    if (which != 0 && which != 1)
        return;
    DLineEdit *edit = which == 0 ? ui->lineEdit_Vol : ui->lineEdit_Phaser_Angle;
    // A covered strip, and a phase-angle edit of an output without a phase role,
    // pass the request on to the neighbouring strip.
    if (isCovered() || (which == 1 && !hasPhaseAngle(outputIndex))) {
        // Re-emitting the edit's SwitchLineEdit reaches sigSwitchFocus through the constructor's
        // connection.
        emit edit->SwitchLineEdit(which, isSwitch);
        return;
    }
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void ChannelWindows::setFontSize()
{
    const QFont base("Microsoft YaHei");
    // The menu font is 70% of the button height. Before layout that is 0, and setPixelFont then
    // keeps the current font.
    const int menuPx = int(0.7 * ui->pushButton_Menu->height());
    setPixelFont(ui->pushButton_Menu, base, menuPx);
    setPixelFont(roleMenu, base, menuPx);
    // The font is kept so that sub-menus built later by fillRoleMenu get it too.
    if (menuPx > 0) {
        subMenuFont = base;
        subMenuFont.setPixelSize(menuPx);
        subMenuFontSet = true;
        for (QMenu *menu : subMenus) {
            if (menu)
                menu->setFont(subMenuFont);
        }
    }
    // The edits are sized from the FontBaseHeight global rather than from their own height.
    setPixelFont(ui->lineEdit_Vol, base, int(0.5 * FontBaseHeight));
    setPixelFont(ui->lineEdit_Phaser_Angle, base, int(0.5 * FontBaseHeight));
    setPixelFont(ui->toolButton_CH, base, int(0.7 * ui->toolButton_CH->height()));
    setPixelFont(ui->toolButton_Phaser, base, int(0.5 * ui->toolButton_Phaser->height()));
    setPixelFont(ui->toolButton_Sync, base, int(0.5 * ui->toolButton_Sync->height()));
    const int side = int(0.7 * ui->toolButton_Mute->height());
    ui->toolButton_Mute->setIconSize(QSize(side, side));
}

void ChannelWindows::setTextUI()
{
    const ChannelRecord &r = ChannelData[outputIndex];
    // While DataLock holds anything, the strip shows zero level, phase 0 and OFF instead of the
    // record.
    if (!DataLock.isEmpty()) {
        acceptEdits = false;
        ui->lineEdit_Vol->setText(levelText(0));
        ui->verticalSlider_CH_Vol->setValue(0);
        acceptEdits = true;
        ui->toolButton_Phaser->setText(word(Name::Phase0));
        ui->toolButton_Phaser->setStyleSheet(QString());
        SetOutText(ChannelType::Off);
    } else {
        showLevel(true);
        ui->toolButton_Phaser->setText(word(r.phase ? Name::Phase180 : Name::Phase0));
        SetOutText(r.channelType);
    }
    ui->toolButton_Sync->setText(word(Name::Sync));

    actionOff->setText(word(Name::Off));
    actionBypass->setText(word(Name::Bypass));
    subMenuTitles = {word(Name::Front) + word(Name::Left), word(Name::Front) + word(Name::Right),
                     word(Name::Rear) + word(Name::Left),  word(Name::Rear) + word(Name::Right),
                     word(Name::Center),                   word(Name::Subwoofer),
                     word(Name::Surround) + word(Name::Left), word(Name::Surround) + word(Name::Right)};
    for (int i = 0; i < 8; ++i) {
        if (subMenus[i])
            subMenus[i]->setTitle(subMenuTitles[i]);
    }

    using namespace ChannelType;
    // A four-space indent sets the entry texts in from the sub-menu edge.
    const QString indent(4, QChar(' '));
    // This relies on the front codes being consecutive in the order High, Mid, Low, MidHigh,
    // MidLow, All, as conflictSet also assumes.
    const int frontWords[6] = {Name::High, Name::Mid, Name::Low, Name::MidHigh, Name::MidLow, Name::All};
    for (int k = 0; k < 6; ++k) {
        roleActions[FL_H + k]->setText(indent + word(frontWords[k]));
        roleActions[FR_H + k]->setText(indent + word(frontWords[k]));
    }
    const struct {
        int code;
        int entry;
    } others[] = {{RL_H, Name::High}, {RL_M, Name::Mid},  {RL_L, Name::Low},  {RL, Name::All},
                  {RR_H, Name::High}, {RR_M, Name::Mid},  {RR_L, Name::Low},  {RR, Name::All},
                  {C_H, Name::High},  {C_L, Name::Low},   {C, Name::All},     {SL_H, Name::High},
                  {SL_M, Name::Mid},  {SL_L, Name::Low},  {SL, Name::All},    {SR_H, Name::High},
                  {SR_M, Name::Mid},  {SR_L, Name::Low},  {SR, Name::All}};
    for (const auto &o : others)
        roleActions[o.code]->setText(indent + word(o.entry));
    // The subwoofer entries use the full role names rather than a band word.
    roleActions[SWL]->setText(indent + roleWord(SWL));
    roleActions[SWR]->setText(indent + roleWord(SWR));
    roleActions[SW]->setText(indent + roleWord(SW));
}

// ---- level ----

int ChannelWindows::clampToSync(int V) const
{
    // The bounds apply only in the direction of movement: a rise is capped at syncMax and a fall
    // is floored at syncMin. Outputs outside the sync set are not limited.
    const ChannelRecord &r = ChannelData[outputIndex];
    if (!r.sync)
        return V;
    if (V > r.level && V > r.syncMax)
        return r.syncMax;
    if (V < r.level && V < r.syncMin)
        return r.syncMin;
    return V;
}

void ChannelWindows::storeLevel(int V)
{
    ChannelRecord &r = ChannelData[outputIndex];
    // The change is passed as a delta so that synced outputs move by the same amount.
    const int delta = V - r.level;
    r.level = V;
    Sync_UpData(ItemLevel, delta);
}

void ChannelWindows::sendLevel()
{
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldLevel, outputIndex,
                       ChannelData[outputIndex].level, 255, 255);
}

void ChannelWindows::sendMute()
{
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldMute, outputIndex,
                       ChannelData[outputIndex].mute * 64 + 63, 255, 255);
}

void ChannelWindows::sendPhaseAngle()
{
    // The angle itself is not in the arguments; the frame takes it from PhaseAngle.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutputExtra, protocol::FieldPhaseAngle, outputIndex,
                       255, 255, 255);
}

void ChannelWindows::unmute()
{
    ChannelRecord &r = ChannelData[outputIndex];
    // A level change clears the mute, but only sends when the output was muted.
    if (!r.mute)
        return;
    r.mute = 0;
    showMute();
    sendMute();
}

void ChannelWindows::onValue_Vol(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    ChannelRecord &r = ChannelData[outputIndex];
    if (isCovered()) {
        ui->lineEdit_Vol->setValue(ui->verticalSlider_CH_Vol->value(), 0);
        return;
    }
    // Comparing as unsigned also rejects negative values, which become very large.
    if (uint(V) > uint(LevelMax)) {
        ui->lineEdit_Vol->setValue(r.level, 0);
        return;
    }
    V = clampToSync(V);
    if (V == r.level) {
        // A step held back by the sync bounds: the edit keeps showing the level.
        ui->lineEdit_Vol->setValue(r.level, 0);
        return;
    }
    storeLevel(V);
    ui->lineEdit_Vol->setValue(r.level, 0);
    // A focus-out report only stores the value. A step also moves the slider, shows the level
    // without the unit, selects the text, sends and unmutes.
    if (!isUpData)
        return;
    acceptEdits = false;
    ui->verticalSlider_CH_Vol->setValue(r.level);
    acceptEdits = true;
    showLevel(false);
    ui->lineEdit_Vol->selectAll();
    sendLevel();
    unmute();
}

void ChannelWindows::on_verticalSlider_CH_Vol_valueChanged(int value)
{
    // acceptEdits is down while the strip moves its own slider.
    if (!acceptEdits)
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    if (isCovered()) {
        acceptEdits = false;
        // On a covered strip, the slider snaps back to 0 when locked, or else to the stored level.
        ui->verticalSlider_CH_Vol->setValue(lockCovered ? 0 : r.level);
        acceptEdits = true;
        return;
    }
    storeLevel(clampToSync(value));
    acceptEdits = false;
    // The slider is moved to the clamped level, so it cannot run past the sync bounds.
    ui->verticalSlider_CH_Vol->setValue(r.level);
    acceptEdits = true;
    showLevel(true);
    ui->lineEdit_Vol->setValue(r.level, 0);
    sendLevel();
    unmute();
}

void ChannelWindows::onMouseReleaseValue(int value)
{
    if (isCovered())
        return;
    // A release stores and sends the level but does not unmute.
    storeLevel(clampToSync(value));
    showLevel(true);
    ui->lineEdit_Vol->setValue(ChannelData[outputIndex].level, 0);
    sendLevel();
}

void ChannelWindows::on_lineEdit_Vol_editingFinished()
{
    if (!ui->lineEdit_Vol->hasFocus()) {
        DLOG << "焦点不存在";
        // acceptEdits is raised again even when the focus is gone.
        acceptEdits = true;
        return;
    }
    ChannelRecord &r = ChannelData[outputIndex];
    if (isCovered())
        return;
    bool ok = false;
    double x = ui->lineEdit_Vol->text().toDouble(&ok);
    if (!ok)
        x = 0;
    // Text that does not parse counts as 0 dB. Above 0 dB gives 600, below -60 dB gives 0, and
    // anything else is rounded. For example, -12.34 gives floor(-123.4 + 600.5) = 477.
    int V;
    if (x > 0)
        V = LevelMax;
    else if (x < -60)
        V = 0;
    else
        V = int(std::floor(x * 10 + LevelMax + 0.5));
    storeLevel(clampToSync(V));

    acceptEdits = false;
    ui->verticalSlider_CH_Vol->setValue(r.level);
    showLevel(true);
    ui->lineEdit_Vol->setValue(r.level, 0);
    ui->lineEdit_Vol->selectAll();
    acceptEdits = true;
    sendLevel();
    unmute();
}

// ---- buttons ----

void ChannelWindows::on_toolButton_CH_clicked()
{
    emit SigSwitchWid(outputIndex);
}

void ChannelWindows::on_toolButton_Mute_clicked()
{
    if (isCovered())
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    // The toggle is sent, then repeated on each synced output, so outputs that started in
    // different states stay different.
    r.mute = r.mute == 0 ? 1 : 0;
    showMute();
    sendMute();
    Sync_UpData(ItemMute, 0);
}

void ChannelWindows::on_toolButton_Phaser_clicked()
{
    if (isCovered())
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    r.phase = r.phase == 0 ? 1 : 0;
    showPhase();
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutput, protocol::FieldPhase, outputIndex, r.phase,
                       255, 255);
    Sync_UpData(ItemPhase, 0);
}

void ChannelWindows::on_toolButton_Sync_clicked()
{
    if (isCovered())
        return;
    ChannelRecord &r = ChannelData[outputIndex];
    r.sync = r.sync == 0 ? 1 : 0;
    // The bounds are recomputed as soon as this output joins or leaves the sync set.
    showSync();
    Sync_MaxMin();
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOutputExtra, protocol::FieldLevelSync, outputIndex,
                       r.sync, 255, 255);
}

// ---- phase angle ----

void ChannelWindows::onValue_Phaser(int num, int V, bool isUpData)
{
    Q_UNUSED(num)
    qint16 &angle = PhaseAngle[outputIndex];
    // A covered strip, or a step outside 0..64, resets the edit to the stored angle.
    if (isCovered() || uint(V) > uint(PhaseAngleMax)) {
        ui->lineEdit_Phaser_Angle->setValue(angle, 1);
        return;
    }
    angle = qint16(V);
    ui->lineEdit_Phaser_Angle->setValue(V, 1);
    if (!isUpData)
        return;
    ui->lineEdit_Phaser_Angle->setText(AllData::phaseToText(angle & 0xFF));
    ui->lineEdit_Phaser_Angle->selectAll();
    sendPhaseAngle();
}

void ChannelWindows::on_lineEdit_Phaser_Angle_editingFinished()
{
    if (!ui->lineEdit_Phaser_Angle->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    if (isCovered())
        return;
    bool ok = false;
    double x = ui->lineEdit_Phaser_Angle->text().toDouble(&ok);
    if (!ok)
        x = 0;
    // Typed degrees are clamped to 0..354.375, then textToPhase turns them into the stored index.
    x = qBound(0.0, x, PhaseDegreesMax);
    const int index = AllData::textToPhase(x);
    PhaseAngle[outputIndex] = qint16(index);
    acceptEdits = false;
    ui->lineEdit_Phaser_Angle->setText(AllData::phaseToText(index));
    ui->lineEdit_Phaser_Angle->setValue(index, 1);
    ui->lineEdit_Phaser_Angle->selectAll();
    acceptEdits = true;
    sendPhaseAngle();
}

// ---- sync set ----

void ChannelWindows::Sync_MaxMin()
{
    // The highest and lowest levels in the sync set give every synced output its room to move. For
    // example, with synced levels 500 and 300, the group can rise 100 and fall 300. The 500 output
    // gets max 600 and min 200; the 300 output gets max 400 and min 0.
    const int count = qMin(OutputCount, OutputMax);
    if (count < 1)
        return;
    bool any = false;
    int high = 0;
    int low = 0;
    for (int i = 0; i < count; ++i) {
        if (!ChannelData[i].sync)
            continue;
        const int level = ChannelData[i].level;
        high = any ? qMax(high, level) : level;
        low = any ? qMin(low, level) : level;
        any = true;
    }
    for (int i = 0; i < count; ++i) {
        ChannelRecord &r = ChannelData[i];
        if (r.sync) {
            r.syncMax = r.level + LevelMax - high;
            r.syncMin = r.level - low;
        } else {
            // Outputs outside the sync set get the full 0..600 range.
            r.syncMax = LevelMax;
            r.syncMin = 0;
        }
    }
}

void ChannelWindows::Sync_UpData(int CTL, int Ste)
{
    // This does nothing unless the bound output is itself in the sync set.
    if (!ChannelData[outputIndex].sync)
        return;
    const int count = qMin(OutputCount, OutputMax);
    for (int i = 0; i < count; ++i) {
        if (i == outputIndex || !ChannelData[i].sync)
            continue;
        ChannelRecord &r = ChannelData[i];
        switch (CTL) {
        case ItemLevel:
            // Each synced output moves by the same delta. A muted one is also unmuted, and each
            // change is reported through SigLinkData.
            r.level += Ste;
            emit SigLinkData(ItemLevel, i);
            if (r.mute) {
                r.mute = 0;
                emit SigLinkData(ItemMute, i);
            }
            break;
        case ItemMute:
            r.mute = r.mute == 0 ? 1 : 0;
            emit SigLinkData(ItemMute, i);
            break;
        case ItemPhase:
            r.phase = r.phase == 0 ? 1 : 0;
            emit SigLinkData(ItemPhase, i);
            break;
        case ItemDelay:
            // The delay wraps within 16 bits when the delta is added.
            r.delay = quint16(r.delay + Ste);
            emit SigLinkData(ItemDelay, i);
            break;
        default:
            break;
        }
    }
}
