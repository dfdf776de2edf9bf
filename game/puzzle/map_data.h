#pragma once
// A map's regions as stored under assets/maps/<map>/map.json (written by tools/content/).
//
// File format, version 1 (one JSON object):
//   format      "quorrel-map"; version 1
//   map         the map's name ("japan")
//   size        [width, height] of the map in map units; x grows right, y grows DOWN (the
//               sources' screen convention); the scene flips y when it places pieces
//   minTouchSize  regions smaller than this (map units) get a touch area of this size
//   digits      decimals of every coordinate
//   languages   language codes every region should name, "en" first ("en", "ja")
//   groups      [{id, names: {lang: text}}]: Japan's eight regions, continents, census regions
//   sources     the packages the file was built from
//   regions     one object per region, by ascending id:
//     id        int, unique: the piece's node name (JIS code, ISO 3166 numeric, FIPS)
//     code      "JP-13", "AU", "US-NV"
//     group     one of the groups' ids
//     layer     0 for ordinary regions; 1.. for small ones stacked over others, so that taps at
//               one point can step through them
//     small     the region is below minTouchSize
//     names     {lang: {main, reading (Japanese only: hiragana), sub}}; "en" is required, any
//               other language missing falls back to English (logged once per map)
//     ref       encyclopedia reference: {wikidata: "Q17"} or {wikipedia: {lang: title},
//               geonames: id}
//     label     [x, y]: a point inside the region where its name sits
//     box       [xmin, ymin, xmax, ymax] of its outer rings
//     polygons  [[outer ring, hole, ...], ...]; a ring is a flat [x0, y0, x1, y1, ...] list,
//               closed (the first point repeated last), at least 4 points
//
// A damaged file is rejected with a MapLoadError naming the file, the region and the reason.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct MapNames {
    std::string Main;
    std::string Reading;  // the main name's reading (hiragana), empty when it has none
    std::string Sub;
};

// One ring: closed, so Points.front() == Points.back().
using MapRing = std::vector<engine::Vector2>;

struct MapPolygon {
    std::vector<MapRing> Rings;  // Rings[0] is the outline, the rest are holes
};

struct MapRegion {
    int Id = 0;
    std::string Code;
    std::string Group;
    int Layer = 0;
    bool Small = false;
    std::map<std::string, MapNames, std::less<>> Names;  // every language of the map
    std::string Wikidata;
    std::map<std::string, std::string, std::less<>> Wikipedia;  // language → article title
    std::int64_t Geonames = 0;
    engine::Vector2 Label;
    engine::Rect Box;  // map units, y down
    std::vector<MapPolygon> Polygons;

    // The names in `language`, or the English ones when the map has none in it.
    const MapNames& NamesIn(std::string_view language) const;
    std::size_t PointCount() const;
};

struct MapGroup {
    std::string Id;
    std::map<std::string, std::string, std::less<>> Names;
};

struct MapData {
    std::string Name;
    engine::Vector2 Size;
    float MinTouchSize = 0;
    std::vector<std::string> Languages;
    std::vector<MapGroup> Groups;
    std::vector<MapRegion> Regions;  // by ascending id

    const MapRegion* Find(int id) const;
    const MapGroup* FindGroup(std::string_view id) const;
};

class MapLoadError : public std::runtime_error {
  public:
    MapLoadError(std::string file, std::string region, std::string reason);
    const std::string& File() const { return file_; }
    // The region's id (or its position when it has none), empty for file-level faults.
    const std::string& Region() const { return region_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string file_, region_, reason_;
};

// Throws MapLoadError. `file` names the source in errors and in the fallback log line.
MapData ParseMapData(std::string_view json, const std::string& file);
MapData LoadMapData(const std::filesystem::path& file);

}  // namespace game
