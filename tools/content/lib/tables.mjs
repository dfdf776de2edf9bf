// Reads the reviewed tables kept next to the pipeline (tab-separated, '#' comments).
import fs from "node:fs";

export function readTable(file, columns) {
  const rows = [];
  fs.readFileSync(file, "utf8").split("\n").forEach((line, i) => {
    if (!line.trim() || line.startsWith("#")) return;
    const cells = line.split("\t");
    if (cells.length !== columns.length)
      throw new Error(`${file}:${i + 1}: expected ${columns.length} columns (${columns.join(", ")}), found ${cells.length}`);
    rows.push(Object.fromEntries(columns.map((c, k) => [c, cells[k].trim()])));
  });
  return rows;
}
