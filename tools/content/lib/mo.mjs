// Reads a gettext .mo catalogue (the format of Debian's iso-codes translations) into a Map.
import fs from "node:fs";

export function readMo(file) {
  const b = fs.readFileSync(file);
  const magic = b.readUInt32LE(0);
  const le = magic === 0x950412de;
  if (!le && b.readUInt32BE(0) !== 0x950412de) throw new Error(`${file}: not a .mo file`);
  const u32 = (o) => (le ? b.readUInt32LE(o) : b.readUInt32BE(o));
  const n = u32(8), orig = u32(12), trans = u32(16);
  const str = (table, i) => b.toString("utf8", u32(table + i * 8 + 4), u32(table + i * 8 + 4) + u32(table + i * 8));
  const out = new Map();
  for (let i = 0; i < n; i++) out.set(str(orig, i), str(trans, i));
  return out;
}
