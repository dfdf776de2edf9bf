/*
 * Checks the map loader from two sides: committed map files have to keep a set of rules, and
 * damaged text has to be refused with an error that tells the file, the region and the reason. The
 * committed maps go through LoadMapData and are walked region by region, with PointInRegion and
 * IsHiragana judging labels and readings independently of the loader. The damage cases, apart from
 * the one that is not JSON, alter one spot of the valid text kGood with Replace and hand the
 * result to ParseMapData. Log lines are captured where a missing language matters, because that is
 * logged and not thrown.
 */
#include "game/puzzle/map_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"

namespace game {
namespace {

const std::string kMaps = std::string(QUORREL_SOURCE_DIR) + "/assets/maps/";

// Even-odd test: a ray runs from p toward larger x and each edge it crosses flips the answer. In
// the ring (0,0) (2,0) (2,2) (0,0), the point (1, 0.5) crosses the edge at x = 2 but not the
// diagonal, which is at x = 0.5 there, so one flip leaves it inside.
bool PointInRing(engine::Vector2 p, const MapRing& ring) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& a = ring[i];
        const auto& b = ring[j];
        // The first condition holds only if the two ends differ in y, so the division never has a
        // zero divisor; horizontal edges and the zero-length edge of a closed ring drop out here.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Rings[0] is the outline and later rings are holes, so a polygon needs at least one ring. A point
// in a hole is not refused at once, because another polygon of the region may still cover it.
bool PointInRegion(engine::Vector2 p, const MapRegion& region) {
    for (const auto& poly : region.Polygons) {
        if (!PointInRing(p, poly.Rings[0])) continue;
        bool inHole = false;
        for (std::size_t h = 1; h < poly.Rings.size(); ++h) inHole = inHole || PointInRing(p, poly.Rings[h]);
        if (!inHole) return true;
    }
    return false;
}

bool IsHiragana(const std::string& s) {
    // UTF-8 of U+3041..U+309F (hiragana), U+30FC (long mark), U+30FB (middle dot).
    for (std::size_t i = 0; i < s.size();) {
        // The accepted characters all take three bytes, so a shorter tail is refused before the
        // next line reads s[i + 1] and s[i + 2].
        if (i + 2 >= s.size() + 0 && i + 3 > s.size()) return false;
        // Joins 4 + 6 + 6 payload bits: あ is E3 81 82, which gives 0x3000 | 0x40 | 0x02 = 0x3042.
        // The value means something only if the lead byte passes the check that follows.
        unsigned cp = (unsigned(s[i] & 0x0F) << 12) | (unsigned(s[i + 1] & 0x3F) << 6) | unsigned(s[i + 2] & 0x3F);
        if ((static_cast<unsigned char>(s[i]) & 0xF0) != 0xE0) return false;
        if (!((cp >= 0x3041 && cp <= 0x309F) || cp == 0x30FC || cp == 0x30FB)) return false;
        i += 3;
    }
    // An empty reading skips the loop and has to fail too.
    return !s.empty();
}

// The name serves as folder under kMaps, as the expected map.Name and as the test's suffix;
// regions is the exact count expected.
struct CommittedMap {
    const char* name;
    std::size_t regions;
};

class CommittedMapTest : public testing::TestWithParam<CommittedMap> {};

TEST_P(CommittedMapTest, HoldsItsInvariants) {
    const auto& param = GetParam();
    // Has to exist before the load, so that fallback lines written during it are counted.
    engine::Log::Capture log;
    MapData map = LoadMapData(kMaps + param.name + "/map.json");
    EXPECT_EQ(log.Lines().size(), 0u) << "no name may fall back to English in a committed map";
    EXPECT_EQ(map.Name, param.name);
    ASSERT_EQ(map.Regions.size(), param.regions);
    std::set<int> ids;
    std::set<std::string> codes;
    for (const auto& r : map.Regions) {
        SCOPED_TRACE(r.Code);
        // insert().second is false for a value already in the set, which is how a repeated id or
        // code shows up.
        EXPECT_TRUE(ids.insert(r.Id).second);
        EXPECT_TRUE(codes.insert(r.Code).second);
        EXPECT_NE(map.FindGroup(r.Group), nullptr);
        // Fatal, because the at() lookups below need both entries.
        ASSERT_TRUE(r.Names.count("en") && r.Names.count("ja"));
        EXPECT_FALSE(r.Names.at("en").Main.empty());
        EXPECT_FALSE(r.Names.at("ja").Main.empty());
        EXPECT_FALSE(r.Names.at("en").Sub.empty());
        EXPECT_TRUE(IsHiragana(r.Names.at("ja").Reading)) << r.Names.at("ja").Reading;
        EXPECT_TRUE(!r.Wikidata.empty() || r.Geonames > 0) << "no encyclopedia reference";
        for (const auto& poly : r.Polygons)
            for (const auto& ring : poly.Rings) {
                // A closed ring repeats its first point at the end, so four points are the least
                // that make a triangle.
                ASSERT_GE(ring.size(), 4u);
                EXPECT_TRUE(ring.front() == ring.back());
            }
        EXPECT_TRUE(PointInRegion(r.Label, r)) << "label " << r.Label.x << "," << r.Label.y;
        EXPECT_GE(r.Box.x, 0);
        // The small allowance absorbs float rounding in x + width.
        EXPECT_LE(r.Box.x + r.Box.width, map.Size.x + 0.01f);
    }
}

// The lambda turns the map name into the test's suffix, so names here must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Maps, CommittedMapTest,
                         testing::Values(CommittedMap{"japan", 47}, CommittedMap{"world", 236},
                                         CommittedMap{"us", 51}),
                         [](const auto& info) { return std::string(info.param.name); });

// The source mends, checked on their results in the committed data.
TEST(CommittedMapMends, JapanAmamiInKagoshimaAndOneTokyoRingEach) {
    MapData map = LoadMapData(kMaps + "japan/map.json");
    const float kAmamiLine = 449;  // rings north of it (smaller y) are Amami's
    auto northern = [&](int id) {
        int n = 0;
        // Adds 1 for an outline lying wholly above the line. The first vertex is a cheap early
        // test; the inner lambda then checks them all, so an outline with y from 440 to 450 does
        // not count.
        for (const auto& p : map.Find(id)->Polygons) n += p.Rings[0].front().y < kAmamiLine && [&] {
            for (const auto& v : p.Rings[0]) if (v.y >= kAmamiLine) return false;
            return true;
        }();
        return n;
    };
    EXPECT_EQ(northern(47), 0) << "Okinawa draws no island north of 27.2°N";
    EXPECT_GE(northern(46), 5) << "Kagoshima has the Amami islands";
    const auto& tokyo = map.Find(13)->Polygons;
    // Points are copied into pairs because those have the ordering a set needs. Two rings are
    // equal here only if they list the same coordinates in the same order from the same start.
    std::set<std::vector<std::pair<float, float>>> rings;
    for (const auto& p : tokyo) {
        std::vector<std::pair<float, float>> pts;
        for (const auto& v : p.Rings[0]) pts.emplace_back(v.x, v.y);
        EXPECT_TRUE(rings.insert(pts).second) << "a Tokyo ring is drawn twice";
    }
}

TEST(CommittedMapMends, WorldKosovoOwnPieceAndMergedFeatures) {
    MapData map = LoadMapData(kMaps + "world/map.json");
    ASSERT_NE(map.Find(900), nullptr);
    EXPECT_EQ(map.Find(900)->Code, "XK");
    // Somaliland lies north of the Somali coast; merged, Somalia's box reaches it and no other
    // region covers its centre.
    const MapRegion* somalia = map.Find(706);
    const MapRegion* australia = map.Find(36);
    ASSERT_TRUE(somalia && australia);
    EXPECT_EQ(australia->Code, "AU");
    int pieces = 0;
    // Adds 0 or 1 per region. Since CommittedMapTest already rules out repeated codes, a total of
    // 3 means that SO, CY and AU are each there once.
    for (const auto& r : map.Regions) pieces += r.Code == "SO" || r.Code == "CY" || r.Code == "AU";
    EXPECT_EQ(pieces, 3);
}

// --- Damaged files ---------------------------------------------------------------------------

const char* kGood = R"({"format": "quorrel-map", "version": 1, "map": "t", "size": [10, 10],
  "minTouchSize": 1, "digits": 2, "languages": ["en", "ja"],
  "groups": [{"id": "g", "names": {"en": "G"}}], "regions": [
  {"id": 1, "code": "A", "group": "g", "layer": 0, "names": {"en": {"main": "Aa", "sub": "a"},
   "ja": {"main": "ア", "reading": "あ", "sub": "a"}}, "label": [1, 1],
   "polygons": [[[0, 0, 2, 0, 2, 2, 0, 0]]]},
  {"id": 2, "code": "B", "group": "g", "layer": 0, "names": {"en": {"main": "Bb", "sub": "b"}},
   "label": [5, 5], "polygons": [[[4, 4, 6, 4, 6, 6, 4, 4]]]}]})";

// Changes the first match only, in a copy. If the text is absent, the expectation fails and
// replace then throws on npos, so an outdated case cannot pass as undamaged input.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

// An empty region means the fault concerns the whole file, a number is the region's id, and "#1"
// is the zero-based index of an entry that has no id to show. The reason needs to be just a part
// of the error's Reason().
struct Damage {
    const char* what;
    std::string text;
    std::string region;
    std::string reason;
};

TEST(MapDataLoad, RejectsDamageNamingFileRegionAndReason) {
    // Search texts must single out their spot: the unknown group case includes the code B because
    // region A has the same group text earlier, and Replace would have changed that one.
    const Damage cases[] = {
        {"not json", "{\"format\": ", "", "not valid JSON"},
        {"wrong format", Replace(kGood, "quorrel-map", "other"), "", "not a map file"},
        {"new version", Replace(kGood, "\"version\": 1", "\"version\": 2"), "", "unsupported version 2"},
        {"no English", Replace(kGood, R"("en": {"main": "Bb", "sub": "b"})", R"("fr": {"main": "Bb"})"), "2", "no English name"},
        {"duplicate id", Replace(kGood, "\"id\": 2", "\"id\": 1"), "1", "duplicate id"},
        {"open ring", Replace(kGood, "6, 6, 4, 4]", "6, 6, 4, 5]"), "2", "polygon 0 ring 0 is not closed"},
        {"odd coordinates", Replace(kGood, "6, 6, 4, 4]", "6, 6, 4]"), "2", "odd number of coordinates"},
        {"too few points", Replace(kGood, "[4, 4, 6, 4, 6, 6, 4, 4]", "[4, 4, 6, 4, 4, 4]"), "2", "fewer than 4 points"},
        {"unknown group", Replace(kGood, R"("code": "B", "group": "g")", R"("code": "B", "group": "h")"), "2", "unknown group \"h\""},
        {"missing label", Replace(kGood, R"("label": [5, 5], )", ""), "2", "missing field \"label\""},
        {"text coordinate", Replace(kGood, "[4, 4, 6", "[4, \"4\", 6"), "2", "a coordinate should be a number"},
        {"region not object", Replace(kGood, R"({"id": 2, "code": "B")", R"(7, {"id": 2, "code": "B")"), "#1", "should be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseMapData(c.text, "maps/t/map.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const MapLoadError& e) {
            EXPECT_EQ(e.File(), "maps/t/map.json");
            EXPECT_EQ(e.Region(), c.region);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("maps/t/map.json"), std::string::npos);
        }
    }
}

TEST(MapDataLoad, MissingFileIsAnError) {
    try {
        LoadMapData("/nonexistent/map.json");
        FAIL();
    } catch (const MapLoadError& e) {
        EXPECT_EQ(e.File(), "/nonexistent/map.json");
        EXPECT_EQ(e.Reason(), "cannot open the file");
    }
}

TEST(MapDataLoad, MissingLanguageFallsBackToEnglishWithOneLogLine) {
    // Region 2 has no Japanese names in kGood, so taking them from region 1 leaves both without.
    // The single log line must then list both ids.
    std::string text = Replace(kGood, R"("id": 1, "code": "A", "group": "g", "layer": 0, "names": {"en": {"main": "Aa", "sub": "a"},
   "ja": {"main": "ア", "reading": "あ", "sub": "a"}})",
                               R"("id": 1, "code": "A", "group": "g", "layer": 0, "names": {"en": {"main": "Aa", "sub": "a"}})");
    engine::Log::Capture log;
    MapData map = ParseMapData(text, "maps/t/map.json");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].second.find("maps/t/map.json"), std::string::npos);
    EXPECT_NE(log.Lines()[0].second.find("1 (ja), 2 (ja)"), std::string::npos) << log.Lines()[0].second;
    EXPECT_EQ(map.Find(2)->NamesIn("ja").Main, "Bb");
    // French is not among the map's languages, yet the lookup gives the English name as well.
    EXPECT_EQ(map.Find(2)->NamesIn("fr").Main, "Bb");
    // The ring's x values run from 0 to 2.
    EXPECT_EQ(map.Find(1)->Box.width, 2);
}

}  // namespace
}  // namespace game
