import type { BoardMessage } from '../../api/board';
import { listOf, textOf } from '../../lib/readers';

/** The texts and numbers of a list, trimmed; empty and other entries are skipped. */
const namesOfList = (list: unknown): string[] =>
  listOf(list)
    .map((entry) => textOf(entry).trim())
    .filter(Boolean);

/** The names a message mentions: a list, the JSON text of a list, or one name (without a leading "@"). */
export function parseMentions(mentions: BoardMessage['mentions_json']): string[] {
  if (Array.isArray(mentions)) return namesOfList(mentions);
  if (!mentions) return [];
  try {
    const parsed: unknown = JSON.parse(mentions);
    if (Array.isArray(parsed)) return namesOfList(parsed);
  } catch {
    // Not JSON: a single name.
  }
  const name = mentions.replace(/^@/, '').trim();
  return name ? [name] : [];
}
