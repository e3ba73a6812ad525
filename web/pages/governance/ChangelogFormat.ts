import { optionalTextOf, shapesOf, textOf, textsOf } from '../../lib/readers';
import type { ChangelogEntry } from './ChangelogApi';

const DESKTOP_PREFIX = 'desktop-';

/** "desktop-0.3.1" reads "桌面端 v0.3.1"; any other version reads "v" + the version. */
export function formatChangelogVersion(version: string): string {
  return version.startsWith(DESKTOP_PREFIX)
    ? `桌面端 v${version.slice(DESKTOP_PREFIX.length)}`
    : `v${version}`;
}

/** The entries that are records, with texts and lists where the card expects them. */
export const readChangelogEntries = (entries: unknown): ChangelogEntry[] =>
  shapesOf(entries, {
    version: textOf,
    date: optionalTextOf,
    summary: optionalTextOf,
    sections: (sections) => shapesOf(sections, { title: optionalTextOf, items: textsOf }),
  });
