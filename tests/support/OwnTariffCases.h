#pragma once
// The cases of every own tariff part, tests/data/own_tariff_parts.tsv, for
// the core's, the desktop's and (in JavaScript) the page's tests alike.
// Plain C++: the core's tests read it without Qt.

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELMORA_TEST_DATA
#error "VELMORA_TEST_DATA names the folder of tests/data"
#endif

struct OwnTariffCase {
    std::string part;  // the roster's name
    std::string text;
    std::optional<std::int64_t> units;  // none: rejected, or the entry ignored
    std::string shown;                  // typed cases: the core's text with ","
    std::string name;
};

struct OwnTariffCases {
    std::map<std::string, std::string> messages;  // by part
    std::vector<OwnTariffCase> typed;
    std::vector<OwnTariffCase> stored;
};

// Empty when the file cannot be read, so that a test finds no rows and says so.
inline OwnTariffCases ReadOwnTariffCases() {
    OwnTariffCases cases;
    std::ifstream file(VELMORA_TEST_DATA "/own_tariff_parts.tsv");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        if (fields[0] == "message" && fields.size() == 3) {
            cases.messages[fields[1]] = fields[2];
            continue;
        }
        const bool typed = fields[0] == "typed";
        if (fields.size() != (typed ? 6u : 5u)) continue;
        OwnTariffCase c{fields[1], fields[2], std::nullopt, typed ? fields[4] : "", fields.back()};
        if (fields[3] != "rejected" && fields[3] != "ignored") c.units = std::stoll(fields[3]);
        (typed ? cases.typed : cases.stored).push_back(std::move(c));
    }
    return cases;
}
