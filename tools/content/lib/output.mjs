// Writes a map file: stable key order and one region per line, so diffs stay readable and a
// rebuild is byte for byte the same.
import fs from "node:fs";
import path from "node:path";

function flatRing(ring) {
  return ring.flat();
}

export function serializeMap(map) {
  const { regions, ...head } = map;
  const lines = [];
  const headJson = JSON.stringify(head, null, 1).replace(/\n\s*/g, " ");
  lines.push(headJson.slice(0, -1).trimEnd() + ', "regions": [');
  regions.forEach((r, i) => {
    const out = { ...r, polygons: r.polygons.map((p) => p.map(flatRing)) };
    lines.push(JSON.stringify(out) + (i + 1 < regions.length ? "," : ""));
  });
  lines.push("]}");
  return lines.join("\n") + "\n";
}

export function writeMap(root, map) {
  const dir = path.join(root, map.map);
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, "map.json");
  fs.writeFileSync(file, serializeMap(map));
  return file;
}
