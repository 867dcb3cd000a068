// The settings file: what is written, what reads back, and what a damaged or
// hostile file does. Every file lies in a temporary XDG_CONFIG_HOME.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <optional>

#include "tests/support/OwnTariffCases.h"
#include "tests/support/TemporaryConfigHome.h"
#include "ui/tariffs/Settings.h"

using velmora::CommissionItem;
using velmora::OwnTariff;
using velmora::ui::Settings;
using velmora::ui::StartupChoice;

namespace {

// An empty result stands for both a file that could not be opened and an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent directories first; Truncate replaces whatever the file held before.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What a step writes on stderr, caught through a temporary file.
class StderrCapture {
  public:
    // Flushes first, so output already buffered goes to the real stderr; then saves descriptor 2
    // and points it at a temporary file.
    StderrCapture() {
        std::fflush(stderr);
        m_saved = dup(2);
        m_file = std::tmpfile();
        dup2(fileno(m_file), 2);
    }
    // Restores stderr even when text() was never called.
    ~StderrCapture() { restore(); }
    // Restores stderr before reading, so later output goes to the terminal again; then reads back
    // everything captured from the start.
    QByteArray text() {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char chunk[4096];
        // Reads in chunks until fread returns zero at the end of the file.
        while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, m_file)) {
            bytes.append(chunk, qsizetype(n));
        }
        return bytes;
    }

  private:
    void restore() {
        // A second call does nothing, so text() followed by the destructor restores only once.
        if (m_saved < 0) return;
        // Flushes what was written during the capture into the temporary file before descriptor 2
        // is switched back.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    // -1 while nothing is redirected.
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

// Keeps only the places whose tariff was read; ignored entries drop out, so the position of a
// tariff in the result can differ from its place number.
std::vector<OwnTariff> GoodTariffs(const Settings& settings) {
    std::vector<OwnTariff> good;
    for (const Settings::Place& place : settings.places()) {
        if (place.tariff) good.push_back(*place.tariff);
    }
    return good;
}

// 0.25 % and 0.03 % read as 2500 and 300 units, one unit being 0.0001 %.
const QByteArray kOneTariff = "[Tariffs]\n1\\BrokerPercent=0.25\n1\\ExchangePercent=0.03\nsize=1\n";
// The same tariff, chosen as the start-up tariff.
const QByteArray kOneGood = "[General]\nStartupTariff=Own1\n\n" + kOneTariff;

}  // namespace

// Every slot works under its own temporary configuration home; path is where Settings expects its
// file inside it.
class SettingsTest : public QObject {
    Q_OBJECT
    std::optional<TemporaryConfigHome> home;
    QString path;

  private slots:
    void init() {
        // emplace destroys the previous home before making a new one, so each test starts with no
        // file.
        home.emplace();
        QVERIFY(home->isValid());
        // Read after the new home exists, so the path lies inside it.
        path = Settings::defaultPath();
    }

    void theFileIsTheOneOfOrganisationAndApplicationVelmora() {
        QCOMPARE(path, home->path() + "/Velmora/Velmora.conf");
        // Qt's own file for the pair is named the same way; it keeps the first
        // XDG_CONFIG_HOME it saw, the one main() set.
        const QSettings qt(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora");
        // Only the last two parts of the path are compared, since Qt's own path is under a
        // different home.
        QCOMPARE(qt.fileName().section('/', -2), QString("Velmora/Velmora.conf"));
    }

    void noFileMeansTheFirstOptionAndNothingWritten() {
        Settings settings;
        StderrCapture err;
        // With no file, loading prints nothing and creates neither the file nor its directory.
        settings.load();
        QCOMPARE(err.text(), QByteArray());
        QVERIFY(settings.places().empty());
        QCOMPARE(settings.startup(), StartupChoice(CommissionItem::N0091));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(home->path() + "/Velmora"));
    }

    void addedTariffsAreWrittenInTheDocumentedKeys() {
        Settings settings;
        settings.load();
        // add returns the place it filled, counted from one; true makes that tariff the start-up
        // choice.
        QCOMPARE(settings.add({2500, 100}, false), 1);
        QCOMPARE(settings.add({12345, 300}, true), 2);
        const QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("Tariffs/size").toInt(), 2);
        // 2500 units are written as "0.25" and 12345 as "1.2345", always with a dot whatever the
        // locale.
        QCOMPARE(raw.value("Tariffs/1/BrokerPercent"), QVariant(QString("0.25")));
        QCOMPARE(raw.value("Tariffs/1/ExchangePercent"), QVariant(QString("0.01")));
        QCOMPARE(raw.value("Tariffs/2/BrokerPercent"), QVariant(QString("1.2345")));
        QCOMPARE(raw.value("Tariffs/2/ExchangePercent"), QVariant(QString("0.03")));
        QCOMPARE(raw.value("StartupTariff"), QVariant(QString("Own2")));
        const QByteArray text = ReadAll(path);
        // StartupTariff sits in the [General] section, as QSettings writes a key with no group.
        QVERIFY2(text.contains("[General]\nStartupTariff=Own2\n"), text);
        QVERIFY2(text.contains("1\\BrokerPercent=0.25\n"), text);

        Settings again;
        again.load();
        // A second instance, reading the file from scratch, gets back the same tariffs and choice.
        QCOMPARE(GoodTariffs(again), (std::vector<OwnTariff>{{2500, 100}, {12345, 300}}));
        QCOMPARE(again.startup(), StartupChoice(2));
        QVERIFY(again.problems().isEmpty());
    }

    void removalMovesLaterPlacesAndTheStartupChoiceUp() {
        Settings settings;
        settings.load();
        settings.add({100, 100}, false);
        settings.add({200, 100}, false);
        settings.add({300, 100}, true);
        // Removing place 1 moves places 2 and 3 up, and the start-up choice moves with its tariff
        // from 3 to 2.
        settings.remove(1);
        QCOMPARE(GoodTariffs(settings), (std::vector<OwnTariff>{{200, 100}, {300, 100}}));
        QCOMPARE(settings.startup(), StartupChoice(2));
        {
            Settings read;
            read.load();
            QCOMPARE(GoodTariffs(read), (std::vector<OwnTariff>{{200, 100}, {300, 100}}));
            QCOMPARE(read.startup(), StartupChoice(2));
        }
        const QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("Tariffs/size").toInt(), 2);
        // The array shrinks to two entries and no third entry is left behind in the file.
        QVERIFY(!raw.contains("Tariffs/3/BrokerPercent"));

        settings.remove(2);  // the start-up tariff itself
        // Removing the start-up tariff itself falls back to N0091 and drops the key from the file.
        QCOMPARE(settings.startup(), StartupChoice(CommissionItem::N0091));
        Settings read;
        read.load();
        QCOMPARE(GoodTariffs(read), (std::vector<OwnTariff>{{200, 100}}));
        QVERIFY(!QSettings(path, QSettings::IniFormat).contains("StartupTariff"));
        QCOMPARE(read.startup(), StartupChoice(CommissionItem::N0091));
    }

    // The eight place names are valid because eight tariffs are written below; each other row must
    // fall back to N0091 with one reported line.
    void eachStartupValue_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");  // as the key names it, N0091 when it names nothing
        QTest::addColumn<bool>("reported");
        QTest::newRow("N0091") << "N0091"
                               << "N0091" << false;
        QTest::newRow("N0051") << "N0051"
                               << "N0051" << false;
        QTest::newRow("N0031") << "N0031"
                               << "N0031" << false;
        QTest::newRow("N0001") << "N0001"
                               << "N0001" << false;
        for (int i = 1; i <= 8; ++i) {
            const QString own = QString("Own%1").arg(i);
            QTest::newRow(qPrintable(own)) << own << own << false;
        }
        QTest::newRow("the heading") << "N0011"
                                     << "N0091" << true;
        QTest::newRow("a ninth place") << "Own9"
                                       << "N0091" << true;
        QTest::newRow("place zero") << "Own0"
                                    << "N0091" << true;
        QTest::newRow("lower case") << "own1"
                                    << "N0091" << true;
        QTest::newRow("spaces") << " Own1"
                                << "N0091" << true;
        QTest::newRow("a list") << "Own1, Own2"
                                << "N0091" << true;
        QTest::newRow("empty") << ""
                               << "N0091" << true;
    }
    void eachStartupValue() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, reported);
        // Broker percents run 0.01 to 0.08, so all eight entries are good and distinct.
        QByteArray text = "[Tariffs]\nsize=8\n";
        for (int i = 1; i <= 8; ++i) {
            text += QByteArray::number(i) + "\\BrokerPercent=0.0" + QByteArray::number(i) + "\n" +
                    QByteArray::number(i) + "\\ExchangePercent=0.01\n";
        }
        {
            // QSettings writes the value as it stores any text, quoted or escaped as needed for "
            // Own1" or a list. The scope ends before the read, so the value is on disk by then.
            QSettings seed(path, QSettings::IniFormat);
            seed.setValue("StartupTariff", key);
        }
        // The tariffs are appended after the [General] section that QSettings wrote.
        WriteAll(path, ReadAll(path) + text);
        Settings settings;
        StderrCapture err;
        settings.load();
        const QByteArray said = err.text();
        QCOMPARE(Settings::startupKeyText(settings.startup()), expected);
        QCOMPARE(GoodTariffs(settings).size(), std::size_t(8));
        QCOMPARE(said.isEmpty(), !reported);
        // A rejected value produces exactly one line, no more.
        if (reported) QCOMPARE(said.count('\n'), 1);
    }

    // Each damaged file starts normally, keeps its good entries, says so in one
    // line and leaves the bad ones in the file, even after the user adds a tariff.
    void damagedFiles_data() {
        // kept must appear in the file after an add; an empty kept always matches.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("good");  // tariffs that read
        QTest::addColumn<QString>("startup");
        QTest::addColumn<QByteArray>("kept");  // still in the file after an add
        // false means an add leaves the file byte for byte as it was.
        QTest::addColumn<bool>("writable");    // an add reaches the file

        // 3000 bytes of a fixed pattern, followed by a section header that is never closed.
        QByteArray binary;
        for (int i = 0; i < 3000; ++i) binary += char((i * 7919) % 256);
        QTest::newRow("not INI") << binary + "\n[Tariffs\n" << 0 << "N0091" << binary << false;
        // Only entry 2 reads: entries 1 and 4 have out-of-range values, entry 3 is not a number,
        // and entry 5 has no ExchangePercent.
        QTest::newRow("out of range and unreadable")
            << QByteArray(
                   "[Tariffs]\n1\\BrokerPercent=7\n1\\ExchangePercent=0.01\n"
                   "2\\BrokerPercent=0.1\n2\\ExchangePercent=0.02\n"
                   "3\\BrokerPercent=abc\n3\\ExchangePercent=0.01\n"
                   "4\\BrokerPercent=0.1\n4\\ExchangePercent=1.5\n"
                   "5\\BrokerPercent=0.1\nsize=5\n")
            << 1 << "N0091" << QByteArray("1\\BrokerPercent=7\n") << true;
        // Own1 is ignored, so the choice falls back although Own2 reads.
        QTest::newRow("the start-up tariff is a bad entry")
            << QByteArray(
                   "[General]\nStartupTariff=Own1\n[Tariffs]\n1\\BrokerPercent=-1\n"
                   "1\\ExchangePercent=0.01\n2\\BrokerPercent=0.2\n"
                   "2\\ExchangePercent=0.01\nsize=2\n")
            << 1 << "N0091" << QByteArray("1\\BrokerPercent=-1\n") << true;
        QTest::newRow("StartupTariff naming nothing")
            << QByteArray("[General]\nStartupTariff=Own5\n") + kOneTariff << 1 << "N0091"
            << QByteArray("StartupTariff=Own5\n") << true;
        QTest::newRow("values that are not texts")
            << QByteArray(
                   "[Tariffs]\n1\\BrokerPercent=@ByteArray(0.1)\n"
                   "1\\ExchangePercent=@Rect(1 2 3 4)\nsize=1\n")
            << 0 << "N0091" << QByteArray("@ByteArray(0.1)") << true;
        // Entries 1 to 6 each break one of the newer parts; only entry 7 is whole. At 5000 units
        // for 50, 50.005 falls between two units.
        QTest::newRow("damaged new parts")
            << QByteArray(
                   "[Tariffs]\n1\\BrokerPercent=0.05\n1\\ExchangePercent=0\n"
                   "1\\ExchangeExitPercent=1.5\n"
                   "2\\BrokerPercent=0.05\n2\\ExchangePercent=0\n2\\MinimumPerOrder=abc\n"
                   "3\\BrokerPercent=0.05\n3\\ExchangePercent=0\n3\\FixedPerOrder=-1\n"
                   "4\\BrokerPercent=0.05\n4\\ExchangePercent=0\n4\\MinimumPerOrder=\n"
                   "5\\BrokerPercent=0.05\n5\\ExchangePercent=0\n"
                   "5\\FixedPerOrder=@ByteArray(1)\n"
                   "6\\BrokerPercent=0.05\n6\\ExchangePercent=0\n6\\MinimumPerOrder=50.005\n"
                   "7\\BrokerPercent=0.05\n7\\ExchangePercent=0\n7\\ExchangeExitPercent=0.03\n"
                   "7\\MinimumPerOrder=50\n7\\FixedPerOrder=0\nsize=7\n")
            << 1 << "N0091" << QByteArray("1\\ExchangeExitPercent=1.5\n") << true;
        // The size far exceeds the one entry present; the entry still reads, but no add reaches
        // the file.
        QTest::newRow("a huge array size")
            << QByteArray(
                   "[Tariffs]\n1\\BrokerPercent=0.1\n1\\ExchangePercent=0.01\n"
                   "size=2000000000\n")
            << 1 << "N0091" << QByteArray() << false;
        QTest::newRow("a negative array size")
            << QByteArray("[Tariffs]\n1\\BrokerPercent=0.1\n1\\ExchangePercent=0.01\nsize=-3\n")
            << 0 << "N0091" << QByteArray("size=-3") << false;
        QByteArray megabytes;
        for (int i = 0; i < 300000; ++i)
            megabytes += "no key, no value " + QByteArray::number(i) + "\n";
        // About 300000 lines with no key come before an otherwise good file; the tariff and the
        // choice must still read.
        QTest::newRow("several megabytes of lines that are not INI")
            << megabytes + kOneGood << 1 << "Own1" << QByteArray() << false;
        // Sound keys in a section of their own, which an add must keep.
        QByteArray bigButSound = "[Junk]\n";
        for (int i = 0; i < 300000; ++i) bigButSound += "key" + QByteArray::number(i) + "=v\n";
        QTest::newRow("several megabytes and a bad entry")
            << bigButSound +
                   "[General]\nStartupTariff=Own1\n[Tariffs]\n1\\BrokerPercent=0.25\n"
                   "1\\ExchangePercent=0.03\n2\\BrokerPercent=9\n"
                   "2\\ExchangePercent=0.01\nsize=2\n"
            << 1 << "Own1" << QByteArray("key299999=v") << true;
        // More than 9 MiB in all; nothing reads, even the good part at the start.
        QTest::newRow("too large to read")
            << kOneGood + "[Junk]\n" + QByteArray(9 * 1024 * 1024, 'x') + "=1\n"
            << 0 << "N0091" << QByteArray("x=1\n") << false;
        // sizeof minus one drops only the terminating null, keeping the nulls inside the text.
        static const char utf16[] = "\xFF\xFE[\0T\0a\0r\0i\0f\0f\0s\0]\0\n\0";
        QTest::newRow("UTF-16 text")
            << QByteArray(utf16, sizeof utf16 - 1) << 0 << "N0091" << QByteArray() << false;
        QTest::newRow("text without a single key")
            << QByteArray("Dear Velmora,\nplease keep my tariff.\n") << 0 << "N0091"
            << QByteArray("please keep") << false;
    }
    void damagedFiles() {
        QFETCH(QByteArray, content);
        QFETCH(int, good);
        QFETCH(QString, startup);
        QFETCH(QByteArray, kept);
        QFETCH(bool, writable);
        // Each row replaces the whole file before loading.
        WriteAll(path, content);
        Settings settings;
        StderrCapture err;
        QElapsedTimer clock;
        clock.start();
        // Timed only for the log; the test sets no limit on the time.
        settings.load();
        const qint64 readMs = clock.elapsed();
        const QByteArray said = err.text();
        QCOMPARE(said.count('\n'), 1);
        // The one line names the program and the file's path, encoded as the file system encodes
        // it.
        QVERIFY2(said.startsWith("velmora: " + QFile::encodeName(path) + ": "), said);
        QCOMPARE(int(GoodTariffs(settings).size()), good);
        QCOMPARE(Settings::startupKeyText(settings.startup()), startup);
        // Loading must leave even a damaged file untouched.
        QCOMPARE(ReadAll(path), content);  // reading never writes
        qInfo("read in %lld ms", readMs);

        // When adding is refused for this file, only the reading part of the row is checked.
        if (!settings.canAdd()) return;
        const int place = settings.add({4200, 100}, false);
        const QByteArray after = ReadAll(path);
        QVERIFY(after.contains(kept));
        if (!writable) {
            QCOMPARE(after, content);
            return;
        }
        Settings read;
        read.load();
        QCOMPARE(int(GoodTariffs(read).size()), good + 1);
        // place counts from one, and the new tariff is found in that place when the file is read
        // again.
        QVERIFY(read.places()[std::size_t(place - 1)].tariff == OwnTariff({4200, 100}));
    }

    void aListValueFromAHandEditedFileReadsAsTheDecimal() {
        // Qt reads an unquoted "0,25" as two texts.
        WriteAll(path, "[Tariffs]\n1\\BrokerPercent=0,25\n1\\ExchangePercent=0,01\nsize=1\n");
        Settings settings;
        settings.load();
        // "0,25" and "0,01" read as 2500 and 100 units.
        QCOMPARE(GoodTariffs(settings), (std::vector<OwnTariff>{{2500, 100}}));
    }

    void aPipeOrADirectoryInThePlaceOfTheFileNeverBlocks() {
        // One pass with a FIFO and one with a directory at the file's path; a read that waited on
        // the FIFO would stall here.
        for (const bool pipe : {true, false}) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (pipe) {
                QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else {
                QVERIFY(QDir().mkpath(path));
            }
            Settings settings;
            StderrCapture err;
            settings.load();
            // A failed read and a failed write each produce exactly one line.
            QCOMPARE(err.text().count('\n'), 1);
            QVERIFY(settings.places().empty());
            StderrCapture writeErr;
            settings.add({100, 100}, true);
            QCOMPARE(writeErr.text().count('\n'), 1);
            QCOMPARE(QFileInfo(path).isDir(), !pipe);
            // remove fails on a directory and rmdir on a FIFO, so calling both clears whichever
            // was made.
            QFile::remove(path);
            QDir().rmdir(path);
        }
    }

    void aMissingConfigDirectoryIsMadeOnTheFirstWrite() {
        // The nested directory does not exist yet, and defaultPath follows the variable as it is
        // now.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path() + "/not/yet"));
        Settings settings;
        settings.load();
        settings.add({100, 100}, false);
        QVERIFY(QFileInfo(home->path() + "/not/yet/Velmora/Velmora.conf").isFile());
    }

    void anUnwritableConfigDirectoryKeepsTheChangeForTheSession() {
        // A file where the directory should be stops even root from writing.
        WriteAll(home->path() + "/blocked", "");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path() + "/blocked"));
        Settings settings;
        settings.load();
        StderrCapture err;
        // The add still succeeds in memory and returns its place, even though nothing reaches the
        // disk.
        QCOMPARE(settings.add({100, 100}, true), 1);
        const QByteArray said = err.text();
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.contains("could not write"), said);
        QCOMPARE(settings.startup(), StartupChoice(1));
        // Root ignores mode bits, so the read-only part cannot be tested under root.
        if (geteuid() == 0) return;
        // A read-only directory, where permissions bind.
        const QString dir = home->path() + "/readonly";
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir));
        WriteAll(dir + "/Velmora/Velmora.conf", kOneGood);
        // With the directory read-only, the existing file cannot be replaced.
        QVERIFY(chmod(QFile::encodeName(dir + "/Velmora").constData(), 0555) == 0);
        Settings readOnly;
        readOnly.load();
        QCOMPARE(GoodTariffs(readOnly).size(), std::size_t(1));
        StderrCapture again;
        readOnly.add({100, 100}, false);
        QCOMPARE(again.text().count('\n'), 1);
        // The failed add leaves the file as it was written.
        QCOMPARE(ReadAll(dir + "/Velmora/Velmora.conf"), kOneGood);
        // Restores write permission, which deleting the temporary tree afterwards needs.
        chmod(QFile::encodeName(dir + "/Velmora").constData(), 0755);
    }

    void everyPartIsWrittenAndReadBack() {
        Settings settings;
        settings.load();
        // 500 units are 0.05 %, 300 are 0.03 %, 5000 are 50 and 150 are 1.5, as the checks below
        // read back.
        const OwnTariff tariff{500, 0, 300, 5000, 150};
        QCOMPARE(settings.add(tariff, true), 1);
        const QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("Tariffs/1/BrokerPercent"), QVariant(QString("0.05")));
        QCOMPARE(raw.value("Tariffs/1/ExchangePercent"), QVariant(QString("0")));
        QCOMPARE(raw.value("Tariffs/1/ExchangeExitPercent"), QVariant(QString("0.03")));
        QCOMPARE(raw.value("Tariffs/1/MinimumPerOrder"), QVariant(QString("50")));
        QCOMPARE(raw.value("Tariffs/1/FixedPerOrder"), QVariant(QString("1.5")));
        const QByteArray text = ReadAll(path);
        QVERIFY2(text.contains("1\\MinimumPerOrder=50\n"), text);
        QVERIFY2(text.contains("1\\FixedPerOrder=1.5\n"), text);

        Settings again;
        StderrCapture err;
        again.load();
        // A file written by the program reads back with nothing printed.
        QCOMPARE(err.text(), QByteArray());
        QCOMPARE(GoodTariffs(again), std::vector<OwnTariff>{tariff});
        QCOMPARE(again.startup(), StartupChoice(1));
    }

    void aFileFromBeforeTheNewPartsReadsAsBefore() {
        WriteAll(path, kOneGood);
        Settings settings;
        StderrCapture err;
        settings.load();
        QCOMPARE(err.text(), QByteArray());
        // With no ExchangeExitPercent, the exit part reads as the ExchangePercent value, 300, and
        // the minimum and fixed parts as zero.
        const OwnTariff before{2500, 300, 300, 0, 0};
        QCOMPARE(GoodTariffs(settings), std::vector<OwnTariff>{before});
        QCOMPARE(settings.startup(), StartupChoice(1));
        // Reading the older file does not rewrite it with the newer parts.
        QCOMPARE(ReadAll(path), kOneGood);
        // A write for another tariff leaves the old entry's keys as they were.
        settings.add({500, 0, 300, 5000, 0}, false);
        const QSettings raw(path, QSettings::IniFormat);
        QVERIFY(!raw.contains("Tariffs/1/ExchangeExitPercent"));
        QVERIFY(!raw.contains("Tariffs/1/MinimumPerOrder"));
        QVERIFY(!raw.contains("Tariffs/1/FixedPerOrder"));
        Settings read;
        read.load();
        QCOMPARE(GoodTariffs(read), (std::vector<OwnTariff>{before, {500, 0, 300, 5000, 0}}));
    }

    void handEditedCommasInTheNewParts() {
        WriteAll(path,
                 "[Tariffs]\n1\\BrokerPercent=0,05\n1\\ExchangePercent=0\n"
                 "1\\ExchangeExitPercent=0,03\n1\\MinimumPerOrder=50,00\n"
                 "1\\FixedPerOrder=1,5\nsize=1\n");
        Settings settings;
        settings.load();
        // Commas in each part read like the dots that everyPartIsWritten wrote.
        QCOMPARE(GoodTariffs(settings), (std::vector<OwnTariff>{{500, 0, 300, 5000, 150}}));
    }

    // Each part's value as an entry of the file holds it, beside the other
    // parts written as the program writes a default tariff: the value read, or
    // the entry ignored and the file left as it was.
    void everyPartsStoredCasesOfTheSharedTable_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");  // -1: the entry is ignored
        // The cases come from a table shared with other tests; an empty list fails rather than
        // passing with no rows.
        const OwnTariffCases cases = ReadOwnTariffCases();
        QVERIFY2(!cases.stored.empty(), "no cases read from tests/data/own_tariff_parts.tsv");
        for (const OwnTariffCase& c : cases.stored) {
            QTest::newRow((c.part + ": " + c.name).c_str())
                << QString::fromStdString(c.part) << QString::fromStdString(c.text)
                << qint64(c.units.value_or(-1));
        }
    }
    void everyPartsStoredCasesOfTheSharedTable() {
        QFETCH(QString, part);
        QFETCH(QString, text);
        QFETCH(qint64, units);
        const velmora::OwnTariffPart* named = velmora::OwnTariffPartNamed(part.toStdString());
        QVERIFY(named);
        QByteArray file = "[Tariffs]\n";
        // Writes every part, the row's part as the case's text and each other part as a default
        // tariff's value with a dot.
        for (const velmora::OwnTariffPart& other : velmora::kOwnTariffParts) {
            const QByteArray value =
                &other == named ? text.toUtf8()
                                : QByteArray::fromStdString(PartText(OwnTariff{}, other, '.'));
            file += "1\\" + QByteArray::fromStdString(std::string(other.settingsKey)) + "=" +
                    value + "\n";
        }
        file += "size=1\n";
        WriteAll(path, file);
        Settings settings;
        StderrCapture err;
        settings.load();
        // An ignored entry still keeps its place, so there is one place either way.
        QCOMPARE(settings.places().size(), std::size_t(1));
        const std::optional<OwnTariff>& tariff = settings.places()[0].tariff;
        if (units < 0) {
            QVERIFY2(!tariff, file.constData());
            QVERIFY(err.text().contains("tariff 1 ignored"));
            // An ignored entry is reported and left in the file unchanged.
            QCOMPARE(ReadAll(path), file);
            return;
        }
        QVERIFY2(tariff, file.constData());
        // The part named in the row reads as the expected number of units, and nothing is printed.
        QCOMPARE(velmora::PartUnits(*tariff, *named), units);
        QCOMPARE(err.text(), QByteArray());
    }

    void replacingKeepsThePlaceAndMovesTheStartupMark() {
        // Place 2 carries an extra Note key, and place 3 is ignored because of its broker value of
        // 9.
        WriteAll(path,
                 "[General]\nStartupTariff=Own2\n[Tariffs]\n1\\BrokerPercent=0.1\n"
                 "1\\ExchangePercent=0.01\n2\\BrokerPercent=0.2\n2\\ExchangePercent=0.01\n"
                 "2\\Note=my broker\n3\\BrokerPercent=9\n3\\ExchangePercent=0.01\nsize=3\n");
        Settings settings;
        settings.load();
        const OwnTariff edited{500, 0, 300, 5000, 0};
        // Replacing place 2 rewrites its parts but keeps Note and the size. Because place 2 was
        // the start-up tariff and false was passed, the choice falls back.
        QVERIFY(settings.replace(2, edited, false));
        {
            const QSettings raw(path, QSettings::IniFormat);
            QCOMPARE(raw.value("Tariffs/size").toInt(), 3);
            QCOMPARE(raw.value("Tariffs/2/BrokerPercent"), QVariant(QString("0.05")));
            QCOMPARE(raw.value("Tariffs/2/ExchangeExitPercent"), QVariant(QString("0.03")));
            QCOMPARE(raw.value("Tariffs/2/MinimumPerOrder"), QVariant(QString("50")));
            QCOMPARE(raw.value("Tariffs/2/Note"), QVariant(QString("my broker")));
            QCOMPARE(raw.value("Tariffs/3/BrokerPercent"), QVariant(QString("9")));
            QVERIFY2(!raw.contains("StartupTariff"), "the edited one was the start-up tariff");
        }
        QCOMPARE(settings.startup(), StartupChoice(CommissionItem::N0091));
        // A replace with true makes that place the start-up tariff.
        QVERIFY(settings.replace(1, {1500, 100}, true));
        Settings read;
        read.load();
        QCOMPARE(GoodTariffs(read), (std::vector<OwnTariff>{{1500, 100}, edited}));
        QCOMPARE(read.startup(), StartupChoice(1));
        // The ignored entry in place 3 keeps its keys.
        QVERIFY(read.places()[2].keys.contains("BrokerPercent"));

        // No usable tariff in the place: nothing changes, nothing is written.
        const QByteArray written = ReadAll(path);
        // Refused for the ignored place 3 and for places 0 and 4, which do not exist; none of them
        // writes the file or changes the choice.
        QVERIFY(!read.replace(3, edited, true));
        QVERIFY(!read.replace(0, edited, true));
        QVERIFY(!read.replace(4, edited, true));
        QCOMPARE(ReadAll(path), written);
        QCOMPARE(read.startup(), StartupChoice(1));
    }

    void atMostEightTariffs() {
        Settings settings;
        settings.load();
        for (int i = 1; i <= Settings::kMaxOwnTariffs; ++i) {
            QVERIFY(settings.canAdd());
            // Places are filled in order, and each add returns the number of the place it filled.
            QCOMPARE(settings.add({i, 100}, false), i);
        }
        QVERIFY(!settings.canAdd());
        // A ninth add returns 0, and its true does not make it the start-up tariff.
        QCOMPARE(settings.add({9, 100}, true), 0);
        Settings read;
        read.load();
        QCOMPARE(read.places().size(), std::size_t(Settings::kMaxOwnTariffs));
        QCOMPARE(read.startup(), StartupChoice(CommissionItem::N0091));
    }
};

int main(int argc, char** argv) {
    // Before anything of Qt reads it: never the real ~/.config.
    const TemporaryConfigHome home;
    // The home above lives until main returns, so it outlasts every test.
    QCoreApplication app(argc, argv);
    SettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsTest.moc"
