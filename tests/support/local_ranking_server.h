#pragma once
// A ranking server on a free loopback port for one test, serving from its own thread until
// the owner goes. Storage is a SQLite file in `dir` unless another engine is given.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/ranking_server.h"

namespace rankserver::testing {

class LocalRankingServer {
  public:
    LocalRankingServer(ServerConfig config, std::unique_ptr<Storage> storage) {
        config.host = "127.0.0.1";
        config.port = 0;
        config.quiet = true;
        config.keepAliveSeconds = 1;  // a stop waits for idle connections
        if (config.threads > 16) config.threads = 16;
        server_ = std::make_unique<RankingServer>(std::move(config), std::move(storage));
        std::string error;
        if (!server_->Bind(error)) throw std::runtime_error(error);
        thread_ = std::thread([this] { server_->Listen(); });
        for (int i = 0; i < 500 && !server_->IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    LocalRankingServer(const std::filesystem::path& dir, ServerConfig config = {})
        : LocalRankingServer(config, OpenSqlite((dir / "ranking.sqlite3").string(), 4)) {}
    ~LocalRankingServer() {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalRankingServer(const LocalRankingServer&) = delete;
    LocalRankingServer& operator=(const LocalRankingServer&) = delete;

    int Port() const { return server_->Port(); }
    std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

  private:
    std::unique_ptr<RankingServer> server_;
    std::thread thread_;
};

}  // namespace rankserver::testing
