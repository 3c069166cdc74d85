#include "peripherytests.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

class ResourceTest : public QObject
{
    Q_OBJECT

private slots:
    void namedImagesOpen_data();
    void namedImagesOpen();
};

// Every resource path written in a form or a source file of the program, found when the test
// runs, so forms added later are covered as well.
void ResourceTest::namedImagesOpen_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("namedIn");

    const QRegularExpression resourcePath(QStringLiteral(":/prefix/[^\"'<>()\\s]*"));
    QMap<QString, QString> found;
    QDirIterator files(QStringLiteral(KEMR_SOURCE_DIR "/src"), {"*.ui", "*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = resourcePath.globalMatch(text);
        while (matches.hasNext()) {
            const QString path = matches.next().captured();
            // A bare folder or a "%1" pattern is a path built in code.
            if (!path.endsWith(QLatin1Char('/')) && !path.contains(QLatin1Char('%')) && !found.contains(path))
                found.insert(path, file.fileName().mid(int(qstrlen(KEMR_SOURCE_DIR)) + 1));
        }
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
    if (found.isEmpty())
        QTest::newRow("no resource path found") << QString() << QString();
}

void ResourceTest::namedImagesOpen()
{
    QFETCH(QString, path);
    QFETCH(QString, namedIn);

    QVERIFY(!path.isEmpty());
    QVERIFY2(QFile::exists(path), qPrintable(namedIn));
    QVERIFY2(!QImage(path).isNull(), qPrintable(namedIn));
}

int runResourceTests(int argc, char **argv)
{
    ResourceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
