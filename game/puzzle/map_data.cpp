/*
 * Turns the JSON text of a map file into a MapData, or throws a MapLoadError at the first fault
 * that makes it unusable. LoadMapData reads the whole file and hands the text to ParseMapData,
 * which checks the head, then the groups, then the regions, because each region must name a known
 * group. A Reader does the field checks and remembers the current region, so that a fault deep in
 * a ring still reports where it was found. Regions are sorted by id at the end, and MapData::Find
 * depends on that order.
 */
#include "game/puzzle/map_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

using Json = nlohmann::json;

// The base class is initialised before the members, so the message is built while the three
// strings are still whole; only then are they moved. A fault in region 13 of a.json reads "a.json:
// region 13: duplicate id", and a file-level one leaves out the region part.
MapLoadError::MapLoadError(std::string file, std::string region, std::string reason)
    : std::runtime_error(file + (region.empty() ? "" : ": region " + region) + ": " + reason),
      file_(std::move(file)),
      region_(std::move(region)),
      reason_(std::move(reason)) {}

// The static empty entry keeps the returned reference valid when even English is absent, as in a
// region that did not come from the parser. Otherwise the reference points into Names and lives as
// long as that entry.
const MapNames& MapRegion::NamesIn(std::string_view language) const {
    auto it = Names.find(language);
    if (it == Names.end()) it = Names.find("en");
    static const MapNames kNone;
    return it == Names.end() ? kNone : it->second;
}

// Counts holes too, and the repeated closing point of each ring, so a plain square adds 5 points.
std::size_t MapRegion::PointCount() const {
    std::size_t n = 0;
    for (const auto& p : Polygons)
        for (const auto& r : p.Rings) n += r.size();
    return n;
}

// A binary search, so Regions must stay sorted by ascending id. The pointer refers to an element
// of Regions and is lost when that vector reallocates.
const MapRegion* MapData::Find(int id) const {
    auto it = std::lower_bound(Regions.begin(), Regions.end(), id,
                               [](const MapRegion& r, int v) { return r.Id < v; });
    return it != Regions.end() && it->Id == id ? &*it : nullptr;
}

const MapGroup* MapData::FindGroup(std::string_view id) const {
    for (const auto& g : Groups)
        if (g.Id == id) return &g;
    return nullptr;
}

namespace {

// Reads one region or the head; every fault becomes a MapLoadError with the place it was found.
class Reader {
  public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Being noreturn, it lets callers use a value right after its check without an else branch.
    [[noreturn]] void Fail(const std::string& reason) const { throw MapLoadError(file_, region_, reason); }

    // The result refers into the parsed document, so it is valid only while that document lives. A
    // value that is no object has no fields, so it too ends as a missing field.
    const Json& Field(const Json& object, const char* key, Json::value_t type) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(std::string("missing field \"") + key + "\"");
        // The JSON library stores 7 as unsigned, -7 as signed and 7.5 as float, so comparing types
        // alone would be too strict. A float field takes any number, and an integer field takes
        // both integer kinds but not 7.0.
        bool ok = it->type() == type ||
                  (type == Json::value_t::number_float && it->is_number()) ||
                  (type == Json::value_t::number_integer && it->is_number_integer());
        if (!ok) Fail(std::string("field \"") + key + "\" should be " + TypeName(type));
        return *it;
    }
    std::string String(const Json& o, const char* key) const {
        return Field(o, key, Json::value_t::string).get<std::string>();
    }
    float Number(const Json& v, const char* what) const {
        if (!v.is_number()) Fail(std::string(what) + " should be a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) Fail(std::string(what) + " is not finite");
        return static_cast<float>(d);
    }
    engine::Vector2 Point(const Json& o, const char* key) const {
        const Json& a = Field(o, key, Json::value_t::array);
        if (a.size() != 2) Fail(std::string("field \"") + key + "\" should be [x, y]");
        return {Number(a[0], key), Number(a[1], key)};
    }
    // Stays in force for every later Fail until the next call; while it is empty, faults count as
    // file-level.
    void SetRegion(std::string region) { region_ = std::move(region); }

  private:
    static const char* TypeName(Json::value_t t) {
        switch (t) {
            case Json::value_t::string: return "a string";
            case Json::value_t::array: return "an array";
            case Json::value_t::object: return "an object";
            case Json::value_t::boolean: return "true or false";
            case Json::value_t::number_integer: return "an integer";
            default: return "a number";
        }
    }
    // Only a reference: the file name passed in must outlive the Reader.
    const std::string& file_;
    std::string region_;
};

// The size checks come before the loop, which reads coordinates in pairs and relies on an even
// count. The smallest ring is a triangle with its first point repeated: 0,0, 4,0, 4,3, 0,0 makes 8
// numbers, hence 4 points.
MapRing ReadRing(const Reader& in, const Json& flat, std::size_t polygon, std::size_t ring) {
    std::string where = "polygon " + std::to_string(polygon) + " ring " + std::to_string(ring);
    if (!flat.is_array()) in.Fail(where + " should be a list of coordinates");
    if (flat.size() % 2 != 0) in.Fail(where + " has an odd number of coordinates");
    if (flat.size() < 8) in.Fail(where + " has fewer than 4 points");
    MapRing out;
    out.reserve(flat.size() / 2);
    for (std::size_t i = 0; i < flat.size(); i += 2)
        out.push_back({in.Number(flat[i], "a coordinate"), in.Number(flat[i + 1], "a coordinate")});
    if (!(out.front() == out.back())) in.Fail(where + " is not closed");
    return out;
}

// Only the main name is required. A reading or sub name that is absent or not a string is left
// empty without an error.
MapNames ReadNames(const Reader& in, const Json& n) {
    if (!n.is_object()) in.Fail("names should be objects");
    MapNames out;
    out.Main = in.String(n, "main");
    if (out.Main.empty()) in.Fail("empty main name");
    if (auto it = n.find("reading"); it != n.end() && it->is_string()) out.Reading = it->get<std::string>();
    if (auto it = n.find("sub"); it != n.end() && it->is_string()) out.Sub = it->get<std::string>();
    return out;
}

}  // namespace

MapData ParseMapData(std::string_view text, const std::string& file) {
    Reader in(file);
    // With exceptions switched off, a syntax error yields a discarded value, which the next line
    // turns into a MapLoadError like every other fault.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) in.Fail("not valid JSON");
    if (!root.is_object()) in.Fail("the file should hold one object");
    if (in.String(root, "format") != "quorrel-map") in.Fail("not a map file (format)");
    if (in.Field(root, "version", Json::value_t::number_integer).get<int>() != 1)
        in.Fail("unsupported version " + root["version"].dump());

    MapData map;
    map.Name = in.String(root, "map");
    map.Size = in.Point(root, "size");
    map.MinTouchSize = in.Number(in.Field(root, "minTouchSize", Json::value_t::number_float), "minTouchSize");
    for (const Json& l : in.Field(root, "languages", Json::value_t::array)) {
        if (!l.is_string()) in.Fail("languages should be strings");
        map.Languages.push_back(l.get<std::string>());
    }
    // English is what missing names fall back to, so the map has to list it, and each region must
    // supply it below.
    if (std::find(map.Languages.begin(), map.Languages.end(), "en") == map.Languages.end())
        in.Fail("languages should include \"en\"");
    for (const Json& g : in.Field(root, "groups", Json::value_t::array)) {
        MapGroup group;
        group.Id = in.String(g, "id");
        for (const auto& [lang, name] : in.Field(g, "names", Json::value_t::object).items())
            if (name.is_string()) group.Names[lang] = name.get<std::string>();
        map.Groups.push_back(std::move(group));
    }

    const Json& regions = in.Field(root, "regions", Json::value_t::array);
    map.Regions.reserve(regions.size());
    std::set<int> ids;
    std::vector<std::string> fellBack;
    for (std::size_t index = 0; index < regions.size(); ++index) {
        const Json& r = regions[index];
        // Until the id has been read, the region goes by its position: the third one without an id
        // is reported as region #2.
        in.SetRegion("#" + std::to_string(index));
        if (!r.is_object()) in.Fail("should be an object");
        MapRegion region;
        region.Id = in.Field(r, "id", Json::value_t::number_integer).get<int>();
        in.SetRegion(std::to_string(region.Id));
        if (!ids.insert(region.Id).second) in.Fail("duplicate id");
        region.Code = in.String(r, "code");
        region.Group = in.String(r, "group");
        if (!map.FindGroup(region.Group)) in.Fail("unknown group \"" + region.Group + "\"");
        region.Layer = in.Field(r, "layer", Json::value_t::number_integer).get<int>();
        if (region.Layer < 0 || region.Layer > 255) in.Fail("layer outside 0..255");
        if (auto it = r.find("small"); it != r.end() && it->is_boolean()) region.Small = it->get<bool>();

        const Json& names = in.Field(r, "names", Json::value_t::object);
        // Keeps every language the region names, including those the map does not list.
        for (const auto& [lang, n] : names.items()) region.Names[lang] = ReadNames(in, n);
        if (!region.Names.count("en")) in.Fail("no English name");
        for (const auto& lang : map.Languages) {
            if (region.Names.count(lang)) continue;
            // Copies the English entry, so later lookups in a listed language find a name
            // directly. Inserting into a std::map leaves its other entries in place, so reading
            // one while adding another is fine.
            region.Names[lang] = region.Names["en"];
            fellBack.push_back(std::to_string(region.Id) + " (" + lang + ")");
        }

        // The whole reference is optional: parts that are absent or of another type keep their
        // defaults.
        if (auto ref = r.find("ref"); ref != r.end() && ref->is_object()) {
            if (auto q = ref->find("wikidata"); q != ref->end() && q->is_string()) region.Wikidata = q->get<std::string>();
            if (auto w = ref->find("wikipedia"); w != ref->end() && w->is_object())
                for (const auto& [lang, title] : w->items())
                    if (title.is_string()) region.Wikipedia[lang] = title.get<std::string>();
            if (auto g = ref->find("geonames"); g != ref->end() && g->is_number_integer()) region.Geonames = g->get<std::int64_t>();
        }

        region.Label = in.Point(r, "label");
        const Json& polygons = in.Field(r, "polygons", Json::value_t::array);
        if (polygons.empty()) in.Fail("no polygon");
        // Starting from opposite infinities lets the first point set both corners. The box is
        // computed here, not read from the file, and from outer rings only: points (2,3), (6,3)
        // and (6,8) give (2,3) to (6,8).
        engine::Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
        for (std::size_t p = 0; p < polygons.size(); ++p) {
            if (!polygons[p].is_array() || polygons[p].empty()) in.Fail("polygon " + std::to_string(p) + " has no ring");
            MapPolygon polygon;
            for (std::size_t k = 0; k < polygons[p].size(); ++k) polygon.Rings.push_back(ReadRing(in, polygons[p][k], p, k));
            for (const auto& v : polygon.Rings[0]) {
                mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
                mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
            }
            region.Polygons.push_back(std::move(polygon));
        }
        region.Box = engine::Rect::MinMax(mn, mx);
        map.Regions.push_back(std::move(region));
    }
    // Ids are unique by now, so the order is fully determined whatever the order in the file.
    std::sort(map.Regions.begin(), map.Regions.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    // Gathers all fallbacks into one log line, with entries such as "5 (ja), 9 (ja)", instead of
    // one warning per name.
    if (!fellBack.empty()) {
        std::string list;
        for (const auto& f : fellBack) list += (list.empty() ? "" : ", ") + f;
        engine::Log::Warning(file + ": " + std::to_string(fellBack.size()) +
                             " region name(s) missing, English used: " + list);
    }
    return map;
}

MapData LoadMapData(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapLoadError(file.string(), "", "cannot open the file");
    std::ostringstream text;
    // An empty file gives empty text here, which the parser then rejects as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) throw MapLoadError(file.string(), "", "cannot read the file");
    return ParseMapData(text.str(), file.string());
}

}  // namespace game
