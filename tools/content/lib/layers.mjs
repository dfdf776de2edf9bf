// Tiny regions stay playable: a region whose box is smaller than the map's minimum touch size is
// marked small (the game pads its touch area to that size), and small regions whose padded
// touch areas overlap get different layers, which the map's layer cycling steps through.
import { polygonsBox } from "./geometry.mjs";

export function touchBox(region, minTouch) {
  const [x0, y0, x1, y1] = region.box;
  const w = Math.max(x1 - x0, minTouch), h = Math.max(y1 - y0, minTouch);
  const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  return [cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2];
}

const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

// Regions keep layer 0; small ones get the lowest layer >= 1 that no overlapping small region
// holds (greedy, in id order, so the result is stable).
export function assignLayers(regions, minTouch) {
  for (const r of regions) {
    r.box = polygonsBox(r.polygons);
    const [x0, y0, x1, y1] = r.box;
    r.small = Math.max(x1 - x0, y1 - y0) < minTouch;
    r.layer = 0;
  }
  const small = regions.filter((r) => r.small).sort((a, b) => a.id - b.id);
  const boxes = new Map(small.map((r) => [r, touchBox(r, minTouch)]));
  for (const r of small) {
    const taken = new Set(small.filter((o) => o !== r && o.layer > 0 && overlaps(boxes.get(r), boxes.get(o))).map((o) => o.layer));
    let layer = 1;
    while (taken.has(layer)) layer++;
    r.layer = layer;
  }
  return regions;
}
