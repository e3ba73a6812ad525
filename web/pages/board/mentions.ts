import type { BoardMessage } from './boardClient';

const namesOfList = (list: unknown[]) =>
  list.map((entry) => (entry === null || entry === undefined ? '' : String(entry).trim())).filter(Boolean);

/** The names a message mentions: a list, the JSON text of a list, or one name (without a leading "@"). */
export function parseMentions(mentions: BoardMessage['mentions_json'] | unknown): string[] {
  if (Array.isArray(mentions)) return namesOfList(mentions);
  if (typeof mentions !== 'string' || !mentions) return [];
  try {
    const parsed: unknown = JSON.parse(mentions);
    if (Array.isArray(parsed)) return namesOfList(parsed);
  } catch {
    // Not JSON: a single name.
  }
  const name = mentions.replace(/^@/, '').trim();
  return name ? [name] : [];
}
