#!/usr/bin/env bash
# Builds the album photos assets/photo/<id>.jpg from the landscape wallpapers of a Debian
# package: unpacked from the archive's .deb, scaled in the JPEG decoder to at most 1280 px wide
# and re-encoded. The output is committed; run this only to rebuild it.
# Needs: apt-get (download only), dpkg-deb, djpeg/cjpeg (libjpeg-turbo-progs).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/assets/photo"
max_width=1280
package=lomiri-wallpapers-16.04
version=20.04.0-2

# id, file in /usr/share/backgrounds. Photo 0 is the one every player starts with.
photos=(
  "0 aitzgorri_by_Aitzol_Berasategi.jpg"
  "1 picosdeeuropa_by_Aitzol_Berasategi.jpg"
  "2 life_by_Aitzol_Berasategi.jpg"
  "3 sunset_by_Aitzol_Berasategi.jpg"
  "4 Bridge_by_Sander_Klootwijk.jpg"
)

for tool in djpeg cjpeg dpkg-deb apt-get; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (apt-get install libjpeg-turbo-progs)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download "$package=$version" >/dev/null)
dpkg-deb -x "$work"/"$package"_*.deb "$work/pkg"
mkdir -p "$out"

for row in "${photos[@]}"; do
  read -r id file <<<"$row"
  src="$work/pkg/usr/share/backgrounds/$file"
  [ -f "$src" ] || { echo "error: $file is not in $package $version" >&2; exit 1; }
  # Width from the PPM header of a full decode is slow; the SOF marker is read by djpeg -verbose.
  width=$(djpeg -verbose "$src" 2>&1 >/dev/null | sed -n 's/.*width=\([0-9]*\).*/\1/p' | head -1)
  [ -n "$width" ] || { echo "error: cannot read the size of $file" >&2; exit 1; }
  # The largest M/8 decoder scale that keeps the width within the limit.
  m=8
  while [ $((width * m / 8)) -gt $max_width ] && [ $m -gt 1 ]; do m=$((m - 1)); done
  djpeg -scale "$m/8" -dct float "$src" | cjpeg -quality 85 -optimize -progressive >"$out/$id.jpg"
  echo "photo $id: $file, $width px scaled by $m/8"
done
