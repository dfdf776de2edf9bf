// The recorded repairs of the map sources. Each one checks that the source still has the shape it
// was written against and throws otherwise, so a changed package cannot slip a half-mended map
// into assets/maps/.
import { ringBox } from "./geometry.mjs";

export class SourceChanged extends Error {}

function expect(cond, what) {
  if (!cond) throw new SourceChanged(what);
}

// The Japan source draws the Amami islands (part of Kagoshima) inside Okinawa's path. In its SVG
// units everything of Okinawa north of 27.2°N lies above y = 449: five rings, which move to
// Kagoshima. Mutates and returns the moved rings.
export const AMAMI_MAX_Y = 449;
export function moveAmamiToKagoshima(byId) {
  const okinawa = byId.get(47), kagoshima = byId.get(46);
  expect(okinawa && kagoshima, "japan: Okinawa or Kagoshima missing");
  const moved = okinawa.rings.filter((r) => ringBox(r)[3] < AMAMI_MAX_Y);
  expect(moved.length === 5, `japan: expected 5 Amami rings inside Okinawa, found ${moved.length}`);
  okinawa.rings = okinawa.rings.filter((r) => !moved.includes(r));
  kagoshima.rings.push(...moved);
  return moved;
}

// One Tokyo ring is drawn twice; the copy would draw the island twice (doubling its outline and
// alpha) and make it count as two polygons. Drops exact repeats; returns how many went.
export function dropRepeatedRings(region, expected) {
  const seen = new Set();
  const before = region.rings.length;
  region.rings = region.rings.filter((r) => {
    const key = JSON.stringify(r);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
  const dropped = before - region.rings.length;
  expect(dropped === expected, `${region.name}: expected ${expected} repeated ring(s), found ${dropped}`);
  return dropped;
}

// Kosovo has no ISO numeric code; it takes one from the user-assigned range so that it can be a
// piece (pieces are named by number). Its alpha-2 is the common XK.
export const KOSOVO_ID = 900;

// What to do with the world features that have no id or share one (by the source's name):
// merge into the country that governs or claims them, give Kosovo its own id, or drop.
export const WORLD_FEATURE_MENDS = {
  // Unrecognised breakaway states: drawn as part of the state they are in.
  Somaliland: { mergeInto: 706 },
  "N. Cyprus": { mergeInto: 196 },
  Kosovo: { id: KOSOVO_ID },
  // Christmas and Cocos Islands: specks without an id of their own in the source.
  "Indian Ocean Ter.": { drop: true },
  // A disputed glacier, not a country.
  "Siachen Glacier": { drop: true },
  // Shares 036 with Australia: an Australian territory, merged into it.
  "Ashmore and Cartier Is.": { mergeInto: 36 },
};

// Applies WORLD_FEATURE_MENDS to topology geometries ({id: "004", properties: {name}}): returns
// the kept geometries, each with a numeric `regionId`, and throws when a listed feature is gone,
// a feature without id is not listed, or an id is still shared by differently named features.
export function mendWorldGeometries(geometries) {
  const out = [];
  const used = new Set();
  const nameById = new Map();
  for (const g of geometries) {
    const name = g.properties && g.properties.name;
    const mend = WORLD_FEATURE_MENDS[name];
    if (mend) used.add(name);
    if (mend && mend.drop) continue;
    let id;
    if (mend && mend.mergeInto !== undefined) id = mend.mergeInto;
    else if (mend && mend.id !== undefined) id = mend.id;
    else {
      expect(g.id !== undefined && g.id !== null && g.id !== "", `world: feature "${name}" has no id and no recorded mend`);
      id = Number(g.id);
      const other = nameById.get(id);
      expect(other === undefined, `world: id ${g.id} is shared by "${other}" and "${name}"`);
      nameById.set(id, name);
    }
    out.push({ ...g, regionId: id });
  }
  for (const name of Object.keys(WORLD_FEATURE_MENDS))
    expect(used.has(name), `world: feature "${name}" named by a mend is not in the source`);
  return out;
}
