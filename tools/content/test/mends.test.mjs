// The recorded repairs, on small fixtures that show each fault.
import { test } from "node:test";
import assert from "node:assert/strict";
import { moveAmamiToKagoshima, dropRepeatedRings, mendWorldGeometries, KOSOVO_ID, SourceChanged } from "../lib/mends.mjs";
import { parseSvgPath } from "../lib/svg_path.mjs";
import { katakanaToHiragana } from "../lib/kana.mjs";
import { assignLayers } from "../lib/layers.mjs";
import { cleanRing } from "../lib/geometry.mjs";

const square = (x, y, s = 2) => [[x, y], [x + s, y], [x + s, y + s], [x, y + s]];

test("Amami rings move from Okinawa to Kagoshima, and a changed source stops the build", () => {
  const amami = [0, 1, 2, 3, 4].map((k) => square(100 + k * 4, 430));
  const okinawa = { rings: [square(60, 480), ...amami] };
  const kagoshima = { rings: [square(130, 340)] };
  const byId = new Map([[46, kagoshima], [47, okinawa]]);
  moveAmamiToKagoshima(byId);
  assert.equal(okinawa.rings.length, 1);
  assert.deepEqual(okinawa.rings[0], square(60, 480));
  assert.equal(kagoshima.rings.length, 6);
  // Run again: nothing north of the line is left in Okinawa, which is not the source it expects.
  assert.throws(() => moveAmamiToKagoshima(byId), SourceChanged);
});

test("the repeated Tokyo ring is dropped once; a source without it stops the build", () => {
  const tokyo = { name: "Tokyo", rings: [square(0, 0), square(10, 10), square(0, 0)] };
  assert.equal(dropRepeatedRings(tokyo, 1), 1);
  assert.deepEqual(tokyo.rings, [square(0, 0), square(10, 10)]);
  assert.throws(() => dropRepeatedRings(tokyo, 1), SourceChanged);
});

const world = [
  { id: "706", properties: { name: "Somalia" } },
  { properties: { name: "Somaliland" } },
  { id: "196", properties: { name: "Cyprus" } },
  { properties: { name: "N. Cyprus" } },
  { properties: { name: "Kosovo" } },
  { properties: { name: "Indian Ocean Ter." } },
  { properties: { name: "Siachen Glacier" } },
  { id: "036", properties: { name: "Australia" } },
  { id: "036", properties: { name: "Ashmore and Cartier Is." } },
];

test("world features without ids or with shared ids are merged, renumbered or dropped", () => {
  const out = mendWorldGeometries(world);
  assert.deepEqual(out.map((g) => [g.properties.name, g.regionId]), [
    ["Somalia", 706], ["Somaliland", 706], ["Cyprus", 196], ["N. Cyprus", 196],
    ["Kosovo", KOSOVO_ID], ["Australia", 36], ["Ashmore and Cartier Is.", 36],
  ]);
});

test("world mends refuse a source that changed shape", () => {
  const cases = [
    ["an unknown feature without id", [...world, { properties: { name: "Nowhere" } }]],
    ["a listed feature gone", world.filter((g) => g.properties.name !== "Kosovo")],
    ["an id shared by two named countries", [...world, { id: "196", properties: { name: "Cyprus too" } }]],
  ];
  for (const [what, input] of cases) assert.throws(() => mendWorldGeometries(input), SourceChanged, what);
});

test("svg paths: relative moves after a close start from the closed subpath", () => {
  const rings = parseSvgPath("m 10,10 5,0 0,5 z m 1,1 2,0 v 2 H 11 z");
  assert.deepEqual(rings, [[[10, 10], [15, 10], [15, 15]], [[11, 11], [13, 11], [13, 13], [11, 13]]]);
  assert.throws(() => parseSvgPath("M 0,0 C 1,1 2,2 3,3"), /unsupported command C/);
});

test("readings: katakana shift to hiragana, ヴ included, the long mark kept", () => {
  assert.equal(katakanaToHiragana("ネヴァダ"), "ねゔぁだ");
  assert.equal(katakanaToHiragana("ボスニア・ヘルツェゴビナ"), "ぼすにあ・へるつぇごびな");
  assert.equal(katakanaToHiragana("ニュージーランド"), "にゅーじーらんど");
});

test("small regions whose touch areas overlap get distinct layers", () => {
  const region = (id, x, y, s) => ({ id, polygons: [[cleanRing(square(x, y, s), 2)]] });
  const regions = [region(1, 0, 0, 100), region(2, 10, 10, 1), region(3, 14, 10, 1), region(4, 60, 60, 1)];
  assignLayers(regions, 8);
  assert.deepEqual(regions.map((r) => [r.small, r.layer]), [[false, 0], [true, 1], [true, 2], [true, 1]]);
});
