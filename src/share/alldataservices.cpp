/*
 * Gathers services shared across the program: the language name table and its INI persistence,
 * small INI helpers, and the scene file key with AES-128 block encryption keyed by that key's MD5
 * digest. It also covers GBK decoding, file writes, folder creation, DPI scaling and a wait that
 * keeps the event loop running. loadNameTables depends on LanguageIndex, which readLanguage can
 * supply from the same INI file and key that loadNameTables writes.
 */
#include "alldata.h"

#include "dlog.h"
#include "qaesencryption.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>

namespace {

// Text of one NameTables entry in each supported language, as UTF-8 literals.
struct Words {
    const char *zhCN;
    const char *zhTW;
    const char *en;
};

// NameTables entries 0..63 in the three languages.
const Words nameWords[NameTableSize] = {
    {"错误", "錯誤", "Error"},
    {"提示", "提示", "Prompted"},
    {"警告", "警告", "Warning"},
    {"取消", "取消", "Cancel"},
    {"确认", "確認", "OK"},
    {"输出", "輸出", "OUT"},
    {"同步", "同步", "Sync"},
    {"正相", "正相", "0°"},
    {"反相", "反相", "180°"},
    {"桥接", "橋接", "Bridging"},
    {"立体声", "立體聲", "Stereo"},
    {"参量", "參量", "PEQ"},
    {"图示", "圖示", "GEQ"},
    {"处理器模式", "處理器模式", "Processor"},
    {"功放+处理器模式", "功放+處理器模式", "AMP+Processor"},
    {"关闭", "關閉", "OFF"},
    {"直通", "直通", "Bypass"},
    {"前置", "前置", "Front"},
    {"后置", "後置", "Rear"},
    {"中置", "中置", "Center"},
    {"超低", "超低", "Subwoofer"},
    {"环绕", "環繞", "Surround"},
    {"左", "左", "L"},
    {"右", "右", "R"},
    {"高频", "高頻", "High"},
    {"中频", "中頻", "Mid"},
    {"低频", "低頻", "Low"},
    {"中高频", "中高頻", "Mid-High"},
    {"中低频", "中低頻", "Mid-Low"},
    {"全频", "全頻", "All"},
    // Role names of ChannelType codes 1..34.
    {"前左高频", "前左高頻", "FL-H"},
    {"前左中频", "前左中頻", "FL-M"},
    {"前左低频", "前左低頻", "FL-L"},
    {"前左中高", "前左中高", "FL-MH"},
    {"前左中低", "前左中低", "FL-ML"},
    {"前左全频", "前左全頻", "FL"},
    {"前右高频", "前右高頻", "FR-H"},
    {"前右中频", "前右中頻", "FR-M"},
    {"前右低频", "前右低頻", "FR-L"},
    {"前右中高", "前右中高", "FR-MH"},
    {"前右中低", "前右中低", "FR-ML"},
    {"前右全频", "前右全頻", "FR"},
    {"后左高频", "後左高頻", "RL-H"},
    {"后左低频", "後左低頻", "RL-L"},
    {"后左全频", "後左全頻", "RL"},
    {"后右高频", "後右高頻", "RR-H"},
    {"后右低频", "後右低頻", "RR-L"},
    {"后右全频", "後右全頻", "RR"},
    {"中置高频", "中置高頻", "C-H"},
    {"中置低频", "中置低頻", "C-L"},
    {"中置全频", "中置全頻", "C"},
    {"左超低频", "左超低頻", "SWL"},
    {"右超低频", "右超低頻", "SWR"},
    {"超低频", "超低頻", "SW"},
    {"后左中频", "後左中頻", "RL-M"},
    {"后右中频", "後右中頻", "RR-M"},
    {"环左高频", "環左高頻", "SL-H"},
    {"环左中频", "環左中頻", "SL-M"},
    {"环左低频", "環左低頻", "SL-L"},
    {"环左全频", "環左全頻", "SL"},
    {"环右高频", "環右高頻", "SR-H"},
    {"环右中频", "環右中頻", "SR-M"},
    {"环右低频", "環右低頻", "SR-L"},
    {"环右全频", "環右全頻", "SR"},
};

QByteArray sceneKeyDigest(const QString &keyText)
{
    // MD5 yields 16 bytes, the key size AES_128 takes.
    return QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Md5);
}

} // namespace

// Fills NameTables from nameWords for LanguageIndex. An index outside the three languages leaves
// NameTables as it was, but is still saved to the INI file.
void AllData::loadNameTables()
{
    if (LanguageIndex >= Language::SimplifiedChinese && LanguageIndex <= Language::English) {
        for (int i = 0; i < NameTableSize; ++i) {
            const Words &w = nameWords[i];
            const char *text = LanguageIndex == Language::SimplifiedChinese ? w.zhCN
                               : LanguageIndex == Language::TraditionalChinese ? w.zhTW
                                                                               : w.en;
            NameTables[i] = QString::fromUtf8(text);
        }
    }
    writeIni(QString::fromLatin1(LanguageIniFile), QString::fromLatin1(LanguageIniKey),
             QString::number(LanguageIndex));
}

// Returns true whenever file and key are non-empty, even when the key is absent, in which case
// value is empty. Keys are read from the config group.
bool AllData::readIni(const QString &file, const QString &key, QString &value)
{
    value.clear();
    if (file.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    value = settings.value(QStringLiteral("config/") + key).toString();
    return true;
}

// Writes under the config group; QSettings saves the change when it is destroyed.
bool AllData::writeIni(const QString &file, const QString &key, const QString &value)
{
    if (file.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("config"));
    settings.setValue(key, value);
    settings.endGroup();
    return true;
}

// readIni fails only for an empty file or key name, which is when the default is written. Missing,
// non-numeric or out-of-range values fall back to SimplifiedChinese without rewriting the file.
int AllData::readLanguage()
{
    const QString file = QString::fromLatin1(LanguageIniFile);
    QString text;
    if (!readIni(file, QString::fromLatin1(LanguageIniKey), text)) {
        writeIni(file, QString::fromLatin1(LanguageIniKey), QStringLiteral("0"));
        return Language::SimplifiedChinese;
    }
    bool ok = false;
    const int language = text.trimmed().toInt(&ok);
    if (!ok || language < Language::SimplifiedChinese || language > Language::English)
        return Language::SimplifiedChinese;
    return language;
}

QString AllData::sceneFileKey()
{
    // Kept apart from the per-user settings of the program, which start-up clears.
    QSettings settings(QSettings::UserScope, QString::fromLatin1(SceneKeyOrganization),
                       QString::fromLatin1(SceneKeyApplication));
    return settings
        .value(QString::fromLatin1(SceneKeyName), QString::fromLatin1(SceneKeyDefault))
        .toString();
}

// A zero or negative wait returns at once.
void AllData::waitMs(int ms)
{
    if (ms <= 0)
        return;
    // A nested event loop: slots, timers and queued signals run during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes the first count bytes (none for a negative count) and removes every zero byte, not only
// trailing ones, before decoding as GBK.
QString AllData::gbkToString(const QByteArray &bytes, int count)
{
    QByteArray text = bytes.left(qMax(0, count));
    text.replace('\0', QByteArray());
    const QString result = QTextCodec::codecForName("GBK")->toUnicode(text);
    DLOG << bytes.left(qMax(0, count)).toHex() << "转成中文：" << result;
    return result;
}

void AllData::writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // Failure is only logged, and the caller gets no result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DLOG << "打开文件" << path << "失败";
        return;
    }
    file.write(data);
    file.close();
}

void AllData::writeTextFile(const QString &path, const QString &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        DLOG << "打开文件" << path << "失败";
        return;
    }
    QTextStream stream(&file);
    // The text is always written as UTF-8; Text mode converts line endings where the platform
    // needs it.
    stream.setCodec("UTF-8");
    stream << content;
    stream.flush();
    file.close();
}

bool AllData::makeDir(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    // mkpath(".") creates the folder together with any missing parents.
    return dir.mkpath(QStringLiteral("."));
}

int AllData::dpiScale(int px)
{
    // Falls back to px when no GUI application or primary screen exists.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return px;
    // Scales against 96 dpi and truncates; e.g. at 144 dpi, 10 px becomes 15.
    return int(px * (screen->logicalDotsPerInch() / 96.0));
}

QByteArray AllData::encryptBlock(const QByteArray &block, const QString &keyText)
{
    // AES-128 in ECB mode with ISO padding; decryptBlock needs the same key text to reverse it.
    QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ISO);
    return aes.encode(block, sceneKeyDigest(keyText));
}

QByteArray AllData::decryptBlock(const QByteArray &block, const QString &keyText)
{
    QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ISO);
    return aes.decode(block, sceneKeyDigest(keyText));
}
