/*
 * Loads and saves the own tariffs and the start-up key in an INI file through QSettings. load()
 * reads each array entry into a Place, keeping the raw keys beside the parsed tariff, so save()
 * writes an unusable entry back as it was found. Any sign that the file is not wholly plain INI of
 * the expected shape sets m_leaveFileAlone: unreadable, too large, foreign lines or a bad array
 * size. After that, changes live only in memory. add(), replace() and remove() first change
 * m_places and the start-up key, then call save(); problems go to stderr as one line.
 */
#include "ui/tariffs/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "ui/tariffs/TariffRoster.h"

namespace velmora::ui {
namespace {

const QString kTariffs = QStringLiteral("Tariffs");
const QString kStartup = QStringLiteral("StartupTariff");

// A share as the file holds it. Qt reads an unquoted "0,25" as a list of two
// texts; joined again it is what the user wrote.
std::optional<std::string> shareTextOf(const QVariant& value) {
    // Only text counts; any other kind of value read for a part makes the entry unusable.
    if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
    if (value.typeId() == QMetaType::QStringList) {
        // An unquoted 0,25 arrives as the list "0", "25" and is joined back into "0,25".
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return std::nullopt;
}

QString keyOf(const OwnTariffPart& part) {
    return QString::fromLatin1(part.settingsKey.data(), qsizetype(part.settingsKey.size()));
}

// The parts a file written before them lacks read as their defaults (the
// exit as the entry, nothing per order); a part that is there must read.
std::optional<OwnTariff> tariffOf(const QVariantMap& keys) {
    OwnTariffTexts texts;
    for (const OwnTariffPart& part : kOwnTariffParts) {
        const QString key = keyOf(part);
        // A missing required part rejects the whole entry; a missing optional one just leaves its
        // text unset.
        if (!keys.contains(key)) {
            if (part.required) return std::nullopt;
            continue;
        }
        auto text = shareTextOf(keys.value(key));
        // A part that is present but not text, such as a subgroup, rejects the entry rather than
        // falling back to a default.
        if (!text) return std::nullopt;
        texts[std::size_t(part.field)] = std::move(text);
    }
    // The parse error itself is dropped; load() reports only the entry's number.
    const auto parsed = ParseOwnTariff(texts);
    if (const auto* tariff = std::get_if<OwnTariff>(&parsed)) return *tariff;
    return std::nullopt;
}

// Every part is written, so that the file says what is in force.
void writeKeys(QVariantMap& keys, const OwnTariff& tariff) {
    for (const OwnTariffPart& part : kOwnTariffParts) {
        // Keys are inserted into the Place's own map, so any other keys the entry held in the file
        // survive into the next write.
        keys.insert(keyOf(part), QString::fromStdString(PartText(tariff, part, '.')));
    }
}

// Qt skips lines it cannot read, and would drop them on the next write.
bool hasForeignLines(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as foreign, which keeps it from ever being written.
    if (!file.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = file.readAll();
    // A nul byte marks a binary file.
    if (text.contains('\0')) return true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line may lack a newline; it then ends at the text's end.
        if (end < 0) end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        // A line opening with '[' must close it to be a section header; any other line needs '='
        // to be a key. So "[Tariffs" or "size 1" alone make the whole file foreign.
        if (line.startsWith('[') ? line.endsWith(']') : line.contains('=')) continue;
        return true;
    }
    return false;
}

void writeLine(const QString& line) {
    // Converted with toLocal8Bit so the path shows in the terminal's encoding.
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

}  // namespace

QString Settings::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/Velmora.conf");
}

Settings::Settings(QString path) : m_path(std::move(path)) {}

QString Settings::startupKeyText(const StartupChoice& choice) {
    // A place of 3 gives "Own3".
    if (const int* place = std::get_if<int>(&choice)) return QStringLiteral("Own%1").arg(*place);
    return QString::fromLatin1(tariffRow(std::get<CommissionItem>(choice)).key);
}

std::optional<StartupChoice> Settings::parseStartupKey(const QString& text) {
    for (const TariffRow& row : kTariffRoster) {
        if (text == QLatin1String(row.key)) return row.item;
    }
    // Accepts exactly "Own" plus one digit from '1' to '0' + kMaxOwnTariffs; "Own0" and a
    // two-digit "Own12" give nullopt.
    if (text.size() == 4 && text.startsWith(QLatin1String("Own")) && text[3] >= QLatin1Char('1') &&
        text[3] <= QLatin1Char('0' + kMaxOwnTariffs)) {
        return text[3].unicode() - '0';
    }
    return std::nullopt;
}

void Settings::load() {
    // Everything is reset first, so a second load() never mixes with what the last one read.
    m_places.clear();
    m_startupKey = QVariant();
    m_placesInFile = 0;
    m_leaveFileAlone = false;
    QStringList problems;
    const QFileInfo info(m_path);
    // A missing file is no problem: QSettings reads it as empty, and the first save creates it.
    if (info.exists()) {
        // A pipe or a device would block the read; a huge file would slow the start.
        if (!info.isFile() || !info.isReadable() || info.size() > kMaxFileSize) {
            m_leaveFileAlone = true;
            // kMaxFileSize >> 20 is the limit in MiB: 8 * 1024 * 1024 gives 8.
            report({info.isFile() && info.isReadable()
                        ? QStringLiteral("larger than %1 MiB, not read").arg(kMaxFileSize >> 20)
                        : QStringLiteral("not a readable file")});
            // Returns with no places, so startup() falls back to kStartCommission and save() only
            // prints.
            return;
        }
    }
    QSettings file(m_path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError || (info.exists() && hasForeignLines(m_path))) {
        m_leaveFileAlone = true;
        problems << QStringLiteral(
            "not all of it is INI; what could be read is used, the file is never written");
    }
    // A size that is no count hides where the array ends: a write could lose entries.
    const QVariant sizeKey = file.value(kTariffs + QStringLiteral("/size"));
    bool isCount = false;
    // A missing size key means an empty array and is fine; "-1" or "two" is not.
    if (sizeKey.isValid() && (sizeKey.toInt(&isCount) < 0 || !isCount)) {
        m_leaveFileAlone = true;
        problems << QStringLiteral("%1/size is no count; the file is never written").arg(kTariffs);
    }
    const int size = file.beginReadArray(kTariffs);
    // A bad size gives no entries here, and a size over kMaxOwnTariffs reads only the first
    // kMaxOwnTariffs.
    const int readable = std::clamp(size, 0, kMaxOwnTariffs);
    for (int i = 0; i < readable; ++i) {
        file.setArrayIndex(i);
        Place place;
        // Every key of the entry is kept, parsed or not, so save() writes it back as found.
        for (const QString& key : file.childKeys()) place.keys.insert(key, file.value(key));
        place.tariff = tariffOf(place.keys);
        if (!place.tariff) problems << QStringLiteral("tariff %1 ignored").arg(i + 1);
        // An unusable entry still takes its place, so later places keep their numbers.
        m_places.push_back(std::move(place));
    }
    file.endArray();
    if (size > kMaxOwnTariffs) {
        problems << QStringLiteral("tariffs past the %1th ignored").arg(kMaxOwnTariffs);
    }
    // save() clears places up to this count; entries past the limit are not among them.
    m_placesInFile = readable;
    m_startupKey = file.value(kStartup);
    if (m_startupKey.isValid()) {
        // A value that is not text is reported the same way as an unknown name.
        const auto choice = m_startupKey.typeId() == QMetaType::QString
                                ? parseStartupKey(m_startupKey.toString())
                                : std::nullopt;
        const int* place = choice ? std::get_if<int>(&*choice) : nullptr;
        // A named own tariff must exist and be usable: "Own3" with two places is reported. place
        // is never below 1, since parseStartupKey gives no smaller number.
        const bool usable = choice && (!place || (*place <= int(m_places.size()) &&
                                                  m_places[std::size_t(*place - 1)].tariff));
        if (!usable)
            problems << QStringLiteral("%1 names no tariff, %2 used")
                            .arg(kStartup, QLatin1String(tariffRow(kStartCommission).key));
    }
    // Runs even with no problems, so m_problems is cleared.
    report(problems);
}

void Settings::report(const QStringList& problems) {
    m_problems.clear();
    if (problems.isEmpty()) return;
    m_problems = QStringLiteral("velmora: %1: %2").arg(m_path, problems.join(QStringLiteral("; ")));
    writeLine(m_problems);
}

StartupChoice Settings::startup() const {
    const auto fallback = StartupChoice(kStartCommission);
    // Applies the same tests as load(), so exactly the reported cases fall back.
    if (m_startupKey.typeId() != QMetaType::QString) return fallback;
    const auto choice = parseStartupKey(m_startupKey.toString());
    if (!choice) return fallback;
    if (const int* place = std::get_if<int>(&*choice)) {
        if (*place > int(m_places.size()) || !m_places[std::size_t(*place - 1)].tariff) {
            return fallback;
        }
    }
    return *choice;
}

int Settings::add(const OwnTariff& tariff, bool atStartup) {
    // Nothing is written when full; 0 cannot be a place, since places count from 1.
    if (!canAdd()) return 0;
    Place place;
    writeKeys(place.keys, tariff);
    place.tariff = tariff;
    m_places.push_back(std::move(place));
    const int added = int(m_places.size());
    // Without atStartup the key is left as it was; adding a third tariff at start-up sets "Own3".
    if (atStartup) m_startupKey = startupKeyText(added);
    save();
    return added;
}

bool Settings::replace(int place, const OwnTariff& tariff, bool atStartup) {
    // An unusable entry is refused, so replace never overwrites it; it can only be removed.
    if (place < 1 || place > int(m_places.size()) || !m_places[std::size_t(place - 1)].tariff) {
        return false;
    }
    Place& entry = m_places[std::size_t(place - 1)];
    writeKeys(entry.keys, tariff);
    entry.tariff = tariff;
    if (atStartup) {
        m_startupKey = startupKeyText(place);
    } else if (startupPlace() == place) {
        m_startupKey = QVariant();
    }
    save();
    return true;
}

std::optional<int> Settings::startupPlace() const {
    const auto choice = m_startupKey.typeId() == QMetaType::QString
                            ? parseStartupKey(m_startupKey.toString())
                            : std::nullopt;
    if (const int* named = choice ? std::get_if<int>(&*choice) : nullptr) return *named;
    return std::nullopt;
}

void Settings::remove(int place) {
    if (place < 1 || place > int(m_places.size())) return;
    m_places.erase(m_places.begin() + (place - 1));
    // Keeps the key on the same tariff after the shift: with Own3 named and place 2 removed, the
    // key becomes Own2; removing place 3 itself clears it.
    if (const auto named = startupPlace()) {
        if (*named == place) {
            m_startupKey = QVariant();
        } else if (*named > place) {
            m_startupKey = startupKeyText(*named - 1);
        }
    }
    save();
}

void Settings::save() {
    // The change stays in m_places only; the next load() would lose it.
    if (m_leaveFileAlone) {
        writeLine(
            QStringLiteral("velmora: %1 is left as it is; the change lasts until Velmora ends")
                .arg(m_path));
        return;
    }
    // QSettings writes through a temporary file and renames it over the old one.
    QSettings file(m_path, QSettings::IniFormat);
    const int count = int(m_places.size());
    file.beginWriteArray(kTariffs, count);
    // Old places past the new count are cleared too: after removing one of three, index 2 is
    // emptied so its keys do not linger past the size.
    for (int i = 0; i < std::max(count, m_placesInFile); ++i) {
        file.setArrayIndex(i);
        // An empty key removes every key of the current entry, so keys dropped from the map do not
        // survive.
        file.remove(QString());
        if (i >= count) continue;
        const QVariantMap& keys = m_places[std::size_t(i)].keys;
        for (auto it = keys.begin(); it != keys.end(); ++it) file.setValue(it.key(), it.value());
    }
    file.endArray();
    // Set explicitly, so the next load() reads exactly the kept places and not the cleared ones
    // after them.
    file.setValue(kTariffs + QStringLiteral("/size"), count);
    if (m_startupKey.isValid()) {
        file.setValue(kStartup, m_startupKey);
    } else {
        file.remove(kStartup);
    }
    // Flushed now so that status() tells whether the write succeeded.
    file.sync();
    if (file.status() != QSettings::NoError) {
        writeLine(QStringLiteral("velmora: could not write %1; the change lasts until Velmora ends")
                      .arg(m_path));
        return;
    }
    // Updated only after a good write; after a failure the old count stays, so the next save still
    // clears the old places.
    m_placesInFile = count;
}

}  // namespace velmora::ui
