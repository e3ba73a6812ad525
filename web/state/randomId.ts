const ALPHABET = 'abcdefghijklmnopqrstuvwxyz0123456789';

/** `length` random characters from the 36 lower-case letters and digits. */
export function randomChars(length: number): string {
  let out = '';
  for (let i = 0; i < length; i += 1) out += ALPHABET[Math.floor(Math.random() * ALPHABET.length)];
  return out;
}
