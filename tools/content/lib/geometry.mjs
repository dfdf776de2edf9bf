// Planar geometry on rings of [x, y] points, in map units (x right, y down).
import polylabel from "@mapbox/polylabel";

// Signed area (shoelace); positive for clockwise rings on a y-down plane.
export function ringArea(ring) {
  let a = 0;
  for (let i = 0, n = ring.length; i < n; i++) {
    const [x0, y0] = ring[i];
    const [x1, y1] = ring[(i + 1) % n];
    a += x0 * y1 - x1 * y0;
  }
  return a / 2;
}

export function ringBox(ring) {
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [x, y] of ring) {
    box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
    box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
  }
  return box;
}

export function unionBox(a, b) {
  return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}

export function polygonsBox(polygons) {
  let box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const poly of polygons) box = unionBox(box, ringBox(poly[0]));
  return box;
}

// Rounds to a fixed grid so the output is byte-stable, drops repeated points and closes the ring
// (first point repeated last). Returns null for rings that collapse below a triangle.
export function cleanRing(ring, digits) {
  const f = 10 ** digits;
  const out = [];
  for (const [x, y] of ring) {
    const p = [Math.round(x * f) / f, Math.round(y * f) / f];
    const last = out[out.length - 1];
    if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
  }
  if (out.length > 1) {
    const a = out[0], b = out[out.length - 1];
    if (a[0] === b[0] && a[1] === b[1]) out.pop();
  }
  if (out.length < 3 || Math.abs(ringArea(out)) === 0) return null;
  out.push([out[0][0], out[0][1]]);
  return out;
}

export function cleanPolygons(polygons, digits) {
  const out = [];
  for (const poly of polygons) {
    const outer = cleanRing(poly[0], digits);
    if (!outer) continue;
    const holes = poly.slice(1).map((r) => cleanRing(r, digits)).filter(Boolean);
    out.push([outer, ...holes]);
  }
  return out;
}

export function pointInRing([x, y], ring) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i];
    const [xj, yj] = ring[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

export function pointInPolygons(p, polygons) {
  return polygons.some((poly) => pointInRing(p, poly[0]) && !poly.slice(1).some((h) => pointInRing(p, h)));
}

// The label point: the pole of inaccessibility of the largest polygon, so a name sits on land
// and not at the centre of a bounding box that may lie in the sea.
export function labelPoint(polygons, precision) {
  let best = null;
  let bestArea = -1;
  for (const poly of polygons) {
    const a = Math.abs(ringArea(poly[0]));
    if (a > bestArea) { bestArea = a; best = poly; }
  }
  const p = polylabel(best, precision);
  return [p[0], p[1]];
}
