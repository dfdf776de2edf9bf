// Katakana to hiragana by code point shift; ヴ becomes ゔ, and the long-vowel mark stays.
export function katakanaToHiragana(s) {
  return [...s].map((c) => {
    const cp = c.codePointAt(0);
    return cp >= 0x30a1 && cp <= 0x30f6 ? String.fromCodePoint(cp - 0x60) : c;
  }).join("");
}

export const isKanaOnly = (s) => /^[\u3041-\u309f\u30a0-\u30ff・ー\s]+$/u.test(s);
export const isHiraganaReading = (s) => /^[\u3041-\u309fー・\s]+$/u.test(s);
