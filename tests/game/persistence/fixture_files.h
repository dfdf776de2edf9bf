/*
 * Reads tab-separated tables and hex text for the tests; a file that cannot be opened gives no
 * rows, so callers check the row count.
 */
#pragma once
// Reading the known-answer tables made by data/make_fixtures.py.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game::testing {

using Row = std::vector<std::string>;

// Tab-separated rows; lines starting with '#' are comments.
inline std::vector<Row> ReadTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Takes two digits at a time, so "0aF" gives the single byte 0A and the odd last digit is dropped.
// Other characters can make std::stoi throw.
inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace game::testing
