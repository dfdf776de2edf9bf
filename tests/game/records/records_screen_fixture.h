#pragma once
// Screens of the records over the real ranking server on loopback: fresh preferences and a data
// directory of their own, and the three stages of data/stages.json (Forest, Isles without
// weekly lists, and the Totals stage).

#include <functional>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_velmora.h"
#include "game/records/web_request.h"
#include "tests/game/records/client_loop.h"
#include "tests/support/local_ranking_server.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/silent_socket.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

class RecordsScreenTest : public engine::testing::SceneTest {
  protected:
    explicit RecordsScreenTest(const std::string& name) : dir(name), server(dir.Path()) {
        EncryptPlayerPrefs::SetStore(&store);
        WebRequest::ClearCache(std::nullopt);
        RankingVelmora::SetBaseURL(server.BaseURL());
        RankingVelmora::Initialize(42);
        engine::Application::SetDataDirectory(dir.Path());
        LocalizeScript::SetLanguageCode("en");
        Load("stages.json");
        forest = Get<StageScript>("Stages/Forest");
        isles = Get<StageScript>("Stages/Isles");
        totals = Get<StageScript>("Stages/Totals");
    }
    ~RecordsScreenTest() override {
        WebRequest::ClearCache(std::nullopt);
        RankingVelmora::ResetForTests();
        RankingVelmora::SetBaseURL(std::string(RankingVelmora::DefaultBaseURL));
        EncryptPlayerPrefs::SetStore(nullptr);
        engine::Application::ResetForTests();
    }

    // An address where nothing listens.
    std::string DownURL() const { return "http://127.0.0.1:" + std::to_string(down.Port()) + "/"; }
    // Scene frames with real time passing, until `done`.
    bool Until(const std::function<bool()>& done) {
        return RunFramesUntil(loop, [&] {
            Frame();
            return done();
        });
    }

    engine::testing::TempDir dir;
    rankserver::testing::LocalRankingServer server;
    quorrel::testing::RefusingPort down;
    engine::PreferenceStore store;
    rx::testing::FrameLoop loop;
    StageScript *forest = nullptr, *isles = nullptr, *totals = nullptr;
};

}  // namespace game::testing
