// The preset dialog and the preset name dialog on their own: texts, choice, refusals,
// the delete question, name checks and keys, and what a confirmed name does.

#include "presettests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "enterdialog.h"
#include "modalanswer.h"
#include "scenewindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using communication::CommunicationThread;

namespace {

// The mark a preset button carries when a load-mode dialog opens on the current preset. Once the
// user clicks a button, ChosenStyle takes over on that button alone.
const char PreselectedStyle[] = "QToolButton{border: 1px solid rgb(77, 126, 237);}";
const char ChosenStyle[] = "border: 2px solid rgb(77, 126, 237);";

// Looks a child up by object name and returns null when there is none. answerMessage checks for
// that null before touching any widget.
template <typename W>
W *child(QWidget *dialog, const QString &name)
{
    return dialog->findChild<W *>(name);
}

// Button names count from toolButton_Mode1, so preset index i maps to i + 1. For example, index 5
// is toolButton_Mode6, which the delete question then calls Preset6.
QToolButton *presetButton(QWidget *dialog, int i)
{
    return child<QToolButton>(dialog, QStringLiteral("toolButton_Mode%1").arg(i + 1));
}

// Scales the resource image to the size of the pixmap the box showed, ignoring aspect ratio and
// smoothing. The refusals test compares the two images pixel for pixel, so this has to match how
// the box scaled its own icon.
QImage scaledIcon(const QString &path, const QSize &size)
{
    return QPixmap(path).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
}

// What a message box showed; it is closed with its first button.
struct Shown {
    QString title;
    QString text;
    QString button;
    QImage icon;
};

// The answer first checks for all three child widgets, so a dialog without them is reported as an
// error instead of being clicked. Title, texts and icon are read before the click, because the
// click closes the box.
kemrtest::ModalAnswerPtr answerMessage(Shown *shown)
{
    return kemrtest::answerModal([shown](QDialog *box) {
        auto *button = child<QPushButton>(box, QStringLiteral("pushButton_1"));
        auto *icon = child<QLabel>(box, QStringLiteral("label_icon"));
        auto *text = child<QLabel>(box, QStringLiteral("label_text"));
        if (!button || !icon || !text)
            return QStringLiteral("not a message box");
        shown->title = box->windowTitle();
        shown->text = text->text();
        shown->button = button->text();
        // If the label has no pixmap, this gives a null image, which refusals catches with isNull
        // before comparing.
        shown->icon = icon->pixmap(Qt::ReturnByValue).toImage();
        button->click();
        return QString();
    });
}

} // namespace

class PresetDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sceneTexts_data();
    void sceneTexts();
    void choice_data();
    void choice();
    void refusals_data();
    void refusals();
    void loadEmits();
    void deleteQuestion_data();
    void deleteQuestion();
    void nameCheck_data();
    void nameCheck();
    void nameKeys_data();
    void nameKeys();
    void confirmedName_data();
    void confirmedName();
};

// Every test function starts from a reset model with no link, because refusals and the load and
// delete paths behave differently depending on CommunicationThread::isConnected.
void PresetDialogTest::init()
{
    presettests::resetModel();
    CommunicationThread::isConnected = false;
}

// Clears the link flag that several tests set to true, so it does not carry over into the next
// test function.
void PresetDialogTest::cleanup()
{
    CommunicationThread::isConnected = false;
}

void PresetDialogTest::sceneTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("unnamed");

    // Language 0 is Simplified Chinese, 1 Traditional and 2 English; mode 0 loads and mode 1
    // saves. The unnamed pattern takes the one-based preset number.
    QTest::newRow("zh-CN load") << 0 << 0 << "场景调用" << "调用" << "删除" << "预置%1";
    QTest::newRow("zh-TW save") << 1 << 1 << "場景保存" << "保存" << "刪除" << "預置%1";
    QTest::newRow("en load") << 2 << 0 << "Load scene" << "Load" << "Delete" << "Preset%1";
    QTest::newRow("en save") << 2 << 1 << "Save scene" << "Save" << "Delete" << "Preset%1";
}

void PresetDialogTest::sceneTexts()
{
    QFETCH(int, language);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, ok);
    QFETCH(QString, remove);
    QFETCH(QString, unnamed);

    LanguageIndex = language;
    PresetNames[1] = QStringLiteral("Jazz");
    PresetNames[4] = QStringLiteral("音乐");
    SceneWindows dialog;
    dialog.setSceneUI(mode);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("label_tip"))->text(), title);
    QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("pushButton_OK"))->text(), ok);
    QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("pushButton_Delete"))->text(), remove);
    // Indexes 1 and 4 carry stored names, and every other button shows the default pattern. For
    // example, index 0 in English reads Preset1.
    for (int i = 0; i < PresetCount; ++i) {
        const QString expected = i == 1 ? QStringLiteral("Jazz")
                                 : i == 4 ? QStringLiteral("音乐")
                                          : unnamed.arg(i + 1);
        QCOMPARE(presetButton(&dialog, i)->text(), expected);
    }
    // A language outside the three keeps every text.
    LanguageIndex = 7;
    PresetNames[1].clear();
    dialog.setSceneUI(1 - mode);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(presetButton(&dialog, 1)->text(), QStringLiteral("Jazz"));
}

void PresetDialogTest::choice_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("marked");

    // 40 is no preset index, so the dialog opens with no choice (-1) and no marked button. In save
    // mode the current preset is chosen but left unmarked.
    QTest::newRow("load marks the current preset") << 2 << 0 << 2 << 2;
    QTest::newRow("save chooses it unmarked") << 2 << 1 << 2 << -1;
    QTest::newRow("no current preset") << 40 << 0 << -1 << -1;
}

void PresetDialogTest::choice()
{
    QFETCH(int, current);
    QFETCH(int, mode);
    QFETCH(int, chosen);
    QFETCH(int, marked);

    CurrentPreset = current;
    SceneWindows dialog;
    dialog.setSceneUI(mode);
    QCOMPARE(dialog.chosenPreset(), chosen);
    for (int i = 0; i < PresetCount; ++i)
        QCOMPARE(presetButton(&dialog, i)->styleSheet(),
                 i == marked ? QString::fromLatin1(PreselectedStyle) : QString());

    // Clicks move the choice and its 2-pixel mark.
    presetButton(&dialog, 3)->click();
    presetButton(&dialog, 0)->click();
    QCOMPARE(dialog.chosenPreset(), 0);
    for (int i = 0; i < PresetCount; ++i)
        QCOMPARE(presetButton(&dialog, i)->styleSheet(), i == 0 ? QString::fromLatin1(ChosenStyle) : QString());
    // The choice outlives the opening when no preset is current.
    CurrentPreset = 40;
    dialog.setSceneUI(mode);
    QCOMPARE(dialog.chosenPreset(), 0);
    QCOMPARE(dialog.getButtonObj(9), presetButton(&dialog, 0));
}

void PresetDialogTest::refusals_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    const QString notConnected = QStringLiteral(":/prefix/image/not_connected.png");
    const QString warn = QStringLiteral(":/prefix/image/warn.png");
    // Without a link, both buttons refuse with "Device not connect" and the not_connected icon.
    // With a link but no chosen preset, they refuse with "Please select a scene" and the warn
    // icon.
    QTest::newRow("OK without device") << false << 2 << "pushButton_OK" << "Device not connect" << notConnected;
    QTest::newRow("Delete without device") << false << 2 << "pushButton_Delete" << "Device not connect"
                                           << notConnected;
    QTest::newRow("OK without choice") << true << 40 << "pushButton_OK" << "Please select a scene" << warn;
    QTest::newRow("Delete without choice") << true << 40 << "pushButton_Delete" << "Please select a scene"
                                           << warn;
}

void PresetDialogTest::refusals()
{
    QFETCH(bool, connected);
    QFETCH(int, current);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    CurrentPreset = current;
    CommunicationThread::isConnected = connected;
    SceneWindows dialog;
    // The dialog is shown so the test can check afterwards that a refusal leaves it visible.
    dialog.setSceneUI(1);
    dialog.show();
    QSignalSpy load(&dialog, &SceneWindows::sigLoadMode);
    QSignalSpy save(&dialog, &SceneWindows::sigSaveMode);
    QSignalSpy remove(&dialog, &SceneWindows::sigDeleteMode);
    Shown shown;
    auto answer = answerMessage(&shown);
    child<QPushButton>(&dialog, button)->click();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.title, QStringLiteral("Warning"));
    QCOMPARE(shown.button, QStringLiteral("OK"));
    QVERIFY(!shown.icon.isNull());
    QCOMPARE(shown.icon, scaledIcon(icon, shown.icon.size()));
    QVERIFY(dialog.isVisible());
    // A refusal emits none of the three action signals.
    QCOMPARE(load.count() + save.count() + remove.count(), 0);
}

// With a link and preset 2 chosen, OK in load mode emits sigLoadMode exactly once, carrying the
// index. The slot samples visibility while the signal is being emitted, which proves the dialog
// hid first. Its result is then -1, neither Accepted nor Rejected.
void PresetDialogTest::loadEmits()
{
    CurrentPreset = 2;
    CommunicationThread::isConnected = true;
    SceneWindows dialog;
    dialog.setSceneUI(0);
    dialog.show();
    QSignalSpy load(&dialog, &SceneWindows::sigLoadMode);
    bool hiddenFirst = false;
    connect(&dialog, &SceneWindows::sigLoadMode, this, [&] { hiddenFirst = !dialog.isVisible(); });
    child<QPushButton>(&dialog, QStringLiteral("pushButton_OK"))->click();
    QCOMPARE(load.count(), 1);
    QCOMPARE(load.first().first().toInt(), 2);
    QVERIFY(hiddenFirst);
    QCOMPARE(dialog.result(), -1);
}

void PresetDialogTest::deleteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("emitted");

    // The answer codes follow the row names: 1 clicks OK, 0 Cancel and -1 closes the question.
    // Only OK emits the delete.
    QTest::newRow("OK") << 1 << 1;
    QTest::newRow("Cancel") << 0 << 0;
    QTest::newRow("closed") << -1 << 0;
}

void PresetDialogTest::deleteQuestion()
{
    QFETCH(int, answer);
    QFETCH(int, emitted);

    CommunicationThread::isConnected = true;
    SceneWindows dialog;
    dialog.setSceneUI(0);
    dialog.show();
    presetButton(&dialog, 5)->click();
    QSignalSpy remove(&dialog, &SceneWindows::sigDeleteMode);
    auto reply = kemrtest::answerTip(answer);
    child<QPushButton>(&dialog, QStringLiteral("pushButton_Delete"))->click();
    QVERIFY2(reply->answered, qPrintable(reply->error));
    QCOMPARE(reply->text, QStringLiteral("Are you sure to delete the built-in sound Preset6?"));
    QCOMPARE(reply->title, QStringLiteral("Warning"));
    QCOMPARE(remove.count(), emitted);
    // For the preset at index 5, the delete signal carries 0x55 rather than the plain index that
    // sigLoadMode carries.
    if (emitted)
        QCOMPARE(remove.first().first().toInt(), 0x55);
    // Whatever the answer, the preset dialog stays open.
    QVERIFY(dialog.isVisible());
}

void PresetDialogTest::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");

    // The limit is 14 bytes in GBK. ASCII takes one byte per character and these Chinese
    // characters two, so seven of them fit and eight (16 bytes) do not. The empty name fits.
    QTest::newRow("14 ASCII") << "ABCDEFGHIJKLMN" << true;
    QTest::newRow("seven Chinese, 14 bytes") << "一二三四五六七" << true;
    QTest::newRow("eight Chinese, 16 bytes") << "一二三四五六七八" << false;
    QTest::newRow("empty") << "" << true;
    // Characters that GBK has no code for.
    QTest::newRow("Hangul") << "한국" << false;
    QTest::newRow("emoji") << "A😀" << false;
    QTest::newRow("sharp s") << "ß" << false;
}

void PresetDialogTest::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);

    EnterDialog dialog;
    // setTextUI fills the edit with the name, selects all of it and checks it at once. A name that
    // does not fit, whether too long or not encodable, disables Yes and shows "Name too long".
    dialog.setTextUI(name);
    auto *edit = child<QLineEdit>(&dialog, QStringLiteral("lineEdit"));
    auto *error = child<QLabel>(&dialog, QStringLiteral("label"));
    auto *yes = child<QPushButton>(&dialog, QStringLiteral("pushButton_2"));
    QCOMPARE(edit->text(), name);
    QCOMPARE(edit->selectedText(), name);
    QCOMPARE(yes->isEnabled(), fits);
    QCOMPARE(error->text(), fits ? QString() : QStringLiteral("Name too long"));
    QCOMPARE(EnterDialog::nameFits(name), fits);

    // Back to a name that fits: the error line clears, OK comes back.
    edit->setText(QStringLiteral("Live"));
    QVERIFY(yes->isEnabled());
    QCOMPARE(error->text(), QString());

    // The edit takes no fifteenth character.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMNO"));
    QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKLMN"));
}

void PresetDialogTest::nameKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<bool>("visible");

    // Return, Enter and Space confirm a fitting name and close the dialog. A name that is too long
    // emits nothing and stays open, Escape closes without emitting, and F2 does nothing. The codes
    // -1 and -2 stand for the Cancel button and the window's close.
    QTest::newRow("Return") << "Live" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter") << "Live" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Space") << "Live" << int(Qt::Key_Space) << true << false;
    QTest::newRow("Return, too long") << "一二三四五六七八" << int(Qt::Key_Return) << false << true;
    QTest::newRow("Escape") << "Live" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("other key") << "Live" << int(Qt::Key_F2) << false << true;
    QTest::newRow("Cancel") << "Live" << -1 << false << false;
    QTest::newRow("window close") << "Live" << -2 << false << false;
}

void PresetDialogTest::nameKeys()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, emitted);
    QFETCH(bool, visible);

    EnterDialog dialog;
    // The language is changed after construction, and each setTextUI call sets the title again for
    // the current language.
    LanguageIndex = Language::TraditionalChinese;
    dialog.setTextUI(name);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("預設重命名"));
    LanguageIndex = Language::English;
    dialog.setTextUI(name);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preset rename"));
    QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("pushButton_1"))->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("pushButton_2"))->text(), QStringLiteral("Yes"));
    dialog.show();
    QSignalSpy names(&dialog, &EnterDialog::sigEnterName);
    if (key == -1)
        child<QPushButton>(&dialog, QStringLiteral("pushButton_1"))->click();
    else if (key == -2)
        dialog.close();
    else
        QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(names.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(names.first().first().toString(), name);
    QCOMPARE(dialog.isVisible(), visible);
}

void PresetDialogTest::confirmedName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("sent");

    // Columns: the stored name, what is typed, what PresetNames[2] keeps, and the name sigSaveMode
    // carries. Only a name that is new and not empty gets stored and sent. An empty or unchanged
    // entry sends an empty name, and so does the untouched default label.
    QTest::newRow("unchanged default label") << "" << "Preset3" << "" << "";
    QTest::newRow("empty name keeps the old") << "Old" << "" << "Old" << "";
    QTest::newRow("empty name, no name before") << "" << "" << "" << "";
    QTest::newRow("unchanged name") << "Old" << "Old" << "Old" << "";
    QTest::newRow("new name") << "Old" << "夜晚" << "夜晚" << "夜晚";
    QTest::newRow("name for an unnamed preset") << "" << "Live" << "Live" << "Live";
}

void PresetDialogTest::confirmedName()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, sent);

    PresetNames[2] = stored;
    CurrentPreset = 2;
    CommunicationThread::isConnected = true;
    SceneWindows dialog;
    dialog.setSceneUI(1);
    dialog.show();
    QSignalSpy save(&dialog, &SceneWindows::sigSaveMode);
    QString offered;
    // OK in save mode opens the name dialog. This step records what the dialog offers, types the
    // row's name and confirms with Yes.
    auto script = presettests::runModalScript({{QStringLiteral("EnterDialog"), [&](QDialog *names) {
        auto *edit = child<QLineEdit>(names, QStringLiteral("lineEdit"));
        offered = edit->text();
        edit->setText(typed);
        child<QPushButton>(names, QStringLiteral("pushButton_2"))->click();
        return QString();
    }}});
    child<QPushButton>(&dialog, QStringLiteral("pushButton_OK"))->click();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));
    // The name dialog offers the stored name or, when there is none, the default label for index
    // 2, which is Preset3.
    QCOMPARE(offered, stored.isEmpty() ? QStringLiteral("Preset3") : stored);
    // Once a name is confirmed, the preset dialog hides and emits sigSaveMode once, with index 2
    // and the name that was sent.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(PresetNames[2], kept);
    QCOMPARE(save.count(), 1);
    QCOMPARE(save.first().at(0).toInt(), 2);
    QCOMPARE(save.first().at(1).toString(), sent);
}

// Runs every test function of this class on its own object and returns QTest::qExec's result,
// which is 0 only when no test failed.
int runPresetDialogTests(int argc, char **argv)
{
    PresetDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presetdialogs.moc"
