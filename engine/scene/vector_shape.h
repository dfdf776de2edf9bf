#pragma once
// A vector shape asset: rings in shape units (y down) drawn into sprites at any density.
//
// A shape is immutable and shared (a map's region is one shape drawn by its piece images). It
// rasterises the whole shape (`Rasterize`) or a part of it (`RasterizeArea`) with the engine's
// anti-aliased rasteriser. The tints of a piece (lit, unlit) are image colours over one white
// sprite, so one raster serves every look.
//
// VectorRasterWorker re-rasterises off the frame path: work runs on one worker thread and its
// result comes back on the main thread through the rx main-thread scheduler (Post). Work that
// was superseded before it started is skipped.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/vector_raster.h"
#include "engine/scene/sprite.h"

namespace engine {

class VectorShape {
  public:
    VectorShape(std::vector<VectorRing> rings, std::string name = {});

    const std::vector<VectorRing>& Rings() const { return rings_; }
    // Bounds of the rings in shape units (x, y = the top-left corner, y down).
    const Rect& Bounds() const { return bounds_; }
    const std::string& Name() const { return name_; }

    // The box of what the shape draws inside `area` (its segments clipped to it, by their boxes);
    // empty when nothing of it falls there. Lets a patch of a large region skip the sea around.
    Rect InkBounds(Rect area) const;
    // The whole shape at `pixelsPerUnit`, at least 1 × 1 pixels; the sprite's pivot is its centre.
    std::shared_ptr<Sprite> Rasterize(float pixelsPerUnit, const VectorStyle& style) const;
    // Only `area` (shape units) at `pixelsPerUnit`; each side capped at `maxSide` pixels.
    std::shared_ptr<Sprite> RasterizeArea(Rect area, float pixelsPerUnit, const VectorStyle& style,
                                          int maxSide = 4096) const;

  private:
    std::vector<VectorRing> rings_;
    Rect bounds_;
    std::string name_;
};

class VectorRasterWorker {
  public:
    // The process's worker (started on first use, joined at exit).
    static VectorRasterWorker& Instance();
    VectorRasterWorker();
    ~VectorRasterWorker();
    VectorRasterWorker(const VectorRasterWorker&) = delete;
    VectorRasterWorker& operator=(const VectorRasterWorker&) = delete;

    // Runs `work` on the worker unless `stillWanted` says no when its turn comes, then `done` with
    // its result on the main thread (rx::MainThreadScheduler). `stillWanted` is read on the worker.
    void Submit(std::function<std::shared_ptr<Sprite>()> work,
                std::function<void(std::shared_ptr<Sprite>)> done,
                std::function<bool()> stillWanted = {});
    // Jobs queued or running.
    int Pending() const { return pending_.load(); }
    // Blocks until the queue is empty (tests and benchmarks; never on the frame path).
    void WaitIdle();

  private:
    struct Job {
        std::function<std::shared_ptr<Sprite>()> work;
        std::function<void(std::shared_ptr<Sprite>)> done;
        std::function<bool()> stillWanted;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::atomic<int> pending_{0};
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
