#pragma once
// The user's own tariffs and the tariff in force at start-up, kept in Qt's INI
// settings of organisation and application "Velmora":
// $XDG_CONFIG_HOME/Velmora/Velmora.conf, by default ~/.config/Velmora/Velmora.conf.
//
//   [General]
//   StartupTariff=Own1
//   [Tariffs]
//   1\<a part's settings key>=<its text>
//   ...
//   size=1
//
// Each entry holds one key per part of kOwnTariffParts, its text with ".".
// The parts that are not required may be missing, as in a file written before
// there were any: the part then takes its default or the part it follows.
// What cannot be used is ignored and left in the file as it stands; reading
// never fails and never waits. The file is written only by add(), replace()
// and remove().

#include <QString>
#include <QVariantMap>
#include <optional>
#include <variant>
#include <vector>

#include "calc/Commission.h"
#include "calc/OwnTariff.h"
#include "ui/roster/FixedTexts.h"

namespace velmora::ui {

// One of the four options, or an own tariff by its place in the array, from 1.
using StartupChoice = std::variant<CommissionItem, int>;

class Settings {
  public:
    static constexpr int kMaxOwnTariffs = kOwnTariffLimit;
    // A file this large is no settings file of ours: it is neither read nor written.
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

    // One place of the array as the file holds it; no tariff when its texts are bad.
    struct Place {
        QVariantMap keys;
        std::optional<OwnTariff> tariff;
    };

    static QString defaultPath();
    explicit Settings(QString path = defaultPath());

    // Reads the file and reports what it ignored in one line on stderr.
    void load();
    // The line load() wrote, empty when everything was usable.
    const QString& problems() const { return m_problems; }

    const QString& path() const { return m_path; }
    const std::vector<Place>& places() const { return m_places; }
    // kStartCommission when the key is missing or names nothing usable.
    StartupChoice startup() const;

    bool canAdd() const { return int(m_places.size()) < kMaxOwnTariffs; }
    // Appends a tariff and writes the file; returns its place, or 0 when all
    // kMaxOwnTariffs places are taken.
    int add(const OwnTariff& tariff, bool atStartup);
    // Puts another tariff in a place that holds a usable one and writes the
    // file; the start-up choice is set to the place, or cleared when it named
    // the place and atStartup is false. False when there is no such tariff.
    bool replace(int place, const OwnTariff& tariff, bool atStartup);
    // The own tariff's place that the start-up key names, usable or not.
    std::optional<int> startupPlace() const;
    // Removes a place; later places move up one, and a start-up choice of the
    // removed place goes back to kStartCommission. Writes the file.
    void remove(int place);

    // The key's text for a choice: "N0091", "Own3".
    static QString startupKeyText(const StartupChoice& choice);
    static std::optional<StartupChoice> parseStartupKey(const QString& text);

  private:
    void save();
    void report(const QStringList& problems);

    QString m_path;
    std::vector<Place> m_places;
    QVariant m_startupKey;
    // Places of the file's array that a write must clear.
    int m_placesInFile = 0;
    // A file that did not read cleanly is never written over.
    bool m_leaveFileAlone = false;
    QString m_problems;
};

}  // namespace velmora::ui
