// The platform's fetched sources and allow-list, read for the card.
import type { IntelItem } from '../../api/externalIntel';
import { numberOf, recordsOf, textOf } from '../../lib/readers';

/** The fetched sources that are records, with texts and numbers where the card expects them. */
export function readIntelItems(items: unknown): IntelItem[] {
  return recordsOf(items).map((item) => ({
    url: textOf(item.url),
    trusted: item.trusted === true,
    excerpt: textOf(item.excerpt),
    bytes: numberOf(item.bytes) ?? 0,
    reason: textOf(item.reason) || undefined,
  }));
}
