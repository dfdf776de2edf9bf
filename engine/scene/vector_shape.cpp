/*
 * Holds outlines made of rings and turns them, whole or in part, into sprites at a requested
 * density, and runs such work on a background thread. `Rasterize` is `RasterizeArea` over the
 * stored bounds. The worker takes jobs in order from a queue guarded by `mutex_`; `wake_` signals
 * new work or the stop, and `idle_` signals a finished job. Results, warnings and the release of
 * skipped handlers are posted to the main thread.
 */
#include "engine/scene/vector_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "rx/main_thread_scheduler.h"

namespace engine {

VectorShape::VectorShape(std::vector<VectorRing> rings, std::string name)
    : rings_(std::move(rings)), name_(std::move(name)) {
    // Starting from an inverted box makes the first point set both corners. Points (1, 2) and (4,
    // 6) end with exactly those as minimum and maximum.
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    for (const auto& ring : rings_)
        for (const auto& p : ring) {
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    bounds_ = rings_.empty() ? Rect() : Rect::MinMax(mn, mx);
}

Rect VectorShape::InkBounds(Rect area) const {
    const float ax1 = area.x + area.width, ay1 = area.y + area.height;
    // Starts inverted, from the far corner to the near one, so the first segment box that is
    // accepted replaces it.
    float x0 = ax1, y0 = ay1, x1 = area.x, y1 = area.y;
    bool any = false;
    for (const auto& ring : rings_)
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const Vector2 a = ring[i], b = ring[i + 1];
            // Clips the segment's box, not the segment itself. From (2, 3) to (12, 8) in an area
            // of 0 to 10 both ways, x runs from 2 to 10 and y from 3 to 8.
            const float sx0 = std::max(std::min(a.x, b.x), area.x), sx1 = std::min(std::max(a.x, b.x), ax1);
            const float sy0 = std::max(std::min(a.y, b.y), area.y), sy1 = std::min(std::max(a.y, b.y), ay1);
            // Strict comparisons keep boxes of zero width or height, which is what vertical and
            // horizontal segments have.
            if (sx0 > sx1 || sy0 > sy1) continue;
            any = true;
            x0 = std::min(x0, sx0), y0 = std::min(y0, sy0), x1 = std::max(x1, sx1), y1 = std::max(y1, sy1);
        }
    // An area wholly inside the shape crosses no edge but is all ink: test its centre.
    if (!any) {
        const Vector2 c = area.Center();
        // Even-odd test: every edge crossed to the right of the centre flips the answer, so a
        // hole's ring flips it back whatever its direction. `j` trails `i` and begins at the last
        // point, which includes the closing edge. The y comparison passes only when the ends
        // differ in height, so the division is never by zero.
        bool inside = false;
        for (const auto& ring : rings_)
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].y > c.y) != (ring[j].y > c.y) &&
                    c.x < (ring[j].x - ring[i].x) * (c.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
                    inside = !inside;
        return inside ? area : Rect();
    }
    return Rect::MinMax({x0, y0}, {x1, y1});
}

std::shared_ptr<Sprite> VectorShape::Rasterize(float pixelsPerUnit, const VectorStyle& style) const {
    // The default `maxSide` applies here as well, so a large shape may come out at a lower density
    // than asked.
    return RasterizeArea(bounds_, pixelsPerUnit, style);
}

std::shared_ptr<Sprite> VectorShape::RasterizeArea(Rect area, float pixelsPerUnit,
                                                   const VectorStyle& style, int maxSide) const {
    // Whole pixels: the area grows to the pixel grid so the raster is not stretched.
    int w = std::max(1, static_cast<int>(std::ceil(area.width * pixelsPerUnit)));
    int h = std::max(1, static_cast<int>(std::ceil(area.height * pixelsPerUnit)));
    if (w > maxSide || h > maxSide) {
        // One factor for both sides keeps the proportions: 10000 x 5000 pixels with a limit of
        // 4096 shrinks by 0.4096 to 4096 x 2048. The `min` below guards against rounding up past
        // the limit.
        float shrink = static_cast<float>(maxSide) / static_cast<float>(std::max(w, h));
        pixelsPerUnit *= shrink;
        w = std::max(1, std::min(maxSide, static_cast<int>(std::ceil(area.width * pixelsPerUnit))));
        h = std::max(1, std::min(maxSide, static_cast<int>(std::ceil(area.height * pixelsPerUnit))));
    }
    // The area grows right and down to fill whole pixels: a width of 10.3 at 2 pixels per unit
    // needs 21 pixels, so 10.5 units are drawn.
    Rect exact{area.x, area.y, w / pixelsPerUnit, h / pixelsPerUnit};
    SpriteSettings settings;
    // Uses the reduced density if the limit applied, so the sprite keeps its size in units.
    settings.pixelsPerUnit = pixelsPerUnit;
    return Sprite::Create(RasterizeVector(rings_, exact, w, h, style), settings, name_);
}

VectorRasterWorker& VectorRasterWorker::Instance() {
    static VectorRasterWorker worker;
    return worker;
}

// `thread_` is the last member declared, so the mutex, conditions and queue exist before `Run`
// starts using them. Keep it last.
VectorRasterWorker::VectorRasterWorker() : thread_([this] { Run(); }) {}

VectorRasterWorker::~VectorRasterWorker() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. A job already running is finished before the join returns; those still queued
        // are dropped without calling `done`.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void VectorRasterWorker::Submit(std::function<std::shared_ptr<Sprite>()> work,
                                std::function<void(std::shared_ptr<Sprite>)> done,
                                std::function<bool()> stillWanted) {
    // Counted before the job is visible to the worker, so the count cannot drop below zero or read
    // as idle while a job is queued.
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done), std::move(stillWanted)});
    }
    wake_.notify_one();
}

void VectorRasterWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Idle means that results have been posted, not that the `done` handlers have run. Calling
    // this from inside a job would block forever, because that job is itself counted.
    idle_.wait(lock, [this] { return pending_.load() == 0; });
}

void VectorRasterWorker::Run() {
    for (;;) {
        // Lives for one turn of the loop, so `work` and `stillWanted` are destroyed on this
        // thread; they must not capture handles that belong to the main thread.
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Stop is tested before the queue, so shutdown does not wait for the remaining jobs.
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!job.stillWanted || job.stillWanted()) {
            std::shared_ptr<Sprite> sprite;
            try {
                sprite = job.work();
            } catch (const std::exception& e) {
                // An allocation that failed leaves the piece at its base density.
                std::string what = e.what();
                rx::MainThreadScheduler::Instance().Post([what] { Log::Warning("vector raster: " + what); });
            }
            // Also reached after a failure, with a null sprite, so `done` has to cope with null.
            rx::MainThreadScheduler::Instance().Post(
                [done = std::move(job.done), sprite = std::move(sprite)]() mutable { done(std::move(sprite)); });
        } else if (job.done) {
            // The handler holds handles to scene objects, whose counts are the main thread's:
            // it is let go there, not here.
            rx::MainThreadScheduler::Instance().Post([done = std::move(job.done)] {});
        }
        {
            // The count is atomic, but lowering it under the lock keeps `WaitIdle` from missing
            // the notification between its test and its wait.
            std::lock_guard lock(mutex_);
            --pending_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
