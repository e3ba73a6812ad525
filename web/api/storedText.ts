import { getStorage } from './tokenStore';

// Guarded access to the hand-over keys: a storage that is missing or refuses access reads as
// nothing. Writes raise, so that a caller writing several keys can stop at the first failure.

export function readStoredText(key: string): string | null {
  try {
    return getStorage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeStoredText(key: string, value: string): void {
  const storage = getStorage();
  if (!storage) throw new Error('storage unavailable');
  storage.setItem(key, value);
}
