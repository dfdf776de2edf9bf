// Reads the straight-segment SVG paths the Japan source uses (M/L/H/V/Z, absolute or relative)
// into rings. Curves would be a source change, so they fail loudly.
export function parseSvgPath(d) {
  const tokens = d.match(/[a-zA-Z]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?/g) || [];
  const rings = [];
  let ring = null;
  let cmd = null;
  let x = 0, y = 0, startX = 0, startY = 0;
  let i = 0;
  const num = () => {
    const t = tokens[i++];
    const v = Number(t);
    if (t === undefined || Number.isNaN(v)) throw new Error(`svg path: number expected at token ${i - 1}`);
    return v;
  };
  const finish = () => { if (ring && ring.length) rings.push(ring); ring = null; };
  while (i < tokens.length) {
    if (/[a-zA-Z]/.test(tokens[i])) cmd = tokens[i++];
    switch (cmd) {
      case "M": case "m": {
        finish();
        const nx = num(), ny = num();
        if (cmd === "m") { x += nx; y += ny; } else { x = nx; y = ny; }
        startX = x; startY = y;
        ring = [[x, y]];
        cmd = cmd === "m" ? "l" : "L"; // further pairs are line-tos
        break;
      }
      case "L": x = num(); y = num(); ring.push([x, y]); break;
      case "l": x += num(); y += num(); ring.push([x, y]); break;
      case "H": x = num(); ring.push([x, y]); break;
      case "h": x += num(); ring.push([x, y]); break;
      case "V": y = num(); ring.push([x, y]); break;
      case "v": y += num(); ring.push([x, y]); break;
      case "Z": case "z":
        finish();
        x = startX; y = startY; // a following relative move starts from the closed subpath's start
        cmd = null;
        break;
      default:
        throw new Error(`svg path: unsupported command ${cmd}`);
    }
  }
  finish();
  return rings;
}
