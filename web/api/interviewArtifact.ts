// A stage document of the interview as the artifact viewer draws it. The platform sends any JSON;
// it is read here once into a tree of texts, lists and labelled fields, bounded in depth, in items
// per list, in fields per record and in all, so that no answer can make the page draw without end.
import { cutText } from '../lib/cutText';
import { isPlainObject } from '../lib/readers';

export type ArtifactNode =
  | { kind: 'none' }
  | { kind: 'text'; text: string }
  /** `blocks`: the first item was a record or a list, so each item is drawn as a block. */
  | { kind: 'list'; items: ArtifactNode[]; blocks: boolean; omitted: number }
  | { kind: 'fields'; fields: ArtifactField[]; omitted: number }
  /** A value nested deeper than `ARTIFACT_DEPTH_LIMIT`. */
  | { kind: 'deeper' };

export interface ArtifactField {
  key: string;
  value: ArtifactNode;
}

/** A document: the fields of the platform's record, in the record's own order. */
export type ArtifactDocument = Extract<ArtifactNode, { kind: 'fields' }>;

/** Levels of lists and records below the document that are read. */
export const ARTIFACT_DEPTH_LIMIT = 8;
/** Items read of one list. */
export const ARTIFACT_ITEM_LIMIT = 100;
/** Fields read of one record. */
export const ARTIFACT_FIELD_LIMIT = 50;
/** Values read of the whole document; what comes after is counted as omitted. */
export const ARTIFACT_NODE_LIMIT = 1000;

const NONE: ArtifactNode = { kind: 'none' };
const DEEPER: ArtifactNode = { kind: 'deeper' };

/** Reads one document; `budget` is how many values may still be read. */
function createReader() {
  let budget = ARTIFACT_NODE_LIMIT;

  /** The first `limit` entries while the budget lasts, each read; the count of the others. */
  function readSome<T, R>(entries: readonly T[], limit: number, read: (entry: T) => R) {
    const taken: R[] = [];
    for (const entry of entries) {
      if (taken.length >= limit || budget <= 0) break;
      taken.push(read(entry));
    }
    return { taken, omitted: entries.length - taken.length };
  }

  function readFields(record: Record<string, unknown>, depth: number): ArtifactDocument {
    const { taken, omitted } = readSome(Object.entries(record), ARTIFACT_FIELD_LIMIT, ([key, value]) => ({
      key,
      value: read(value, depth + 1),
    }));
    return { kind: 'fields', fields: taken, omitted };
  }

  function read(value: unknown, depth: number): ArtifactNode {
    budget -= 1;
    if (value === undefined || value === null) return NONE;
    if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') {
      return { kind: 'text', text: cutText(String(value)) };
    }
    if (depth > ARTIFACT_DEPTH_LIMIT) return DEEPER;
    if (Array.isArray(value)) {
      const first: unknown = value[0];
      const { taken, omitted } = readSome(value, ARTIFACT_ITEM_LIMIT, (item) => read(item, depth + 1));
      return { kind: 'list', items: taken, blocks: typeof first === 'object' && first !== null, omitted };
    }
    return isPlainObject(value) ? readFields(value, depth) : NONE;
  }

  return (record: Record<string, unknown>) => readFields(record, 0);
}

/** The platform's document when it is a record; none for anything else. */
export const readArtifactDocument = (value: unknown): ArtifactDocument | null =>
  isPlainObject(value) ? createReader()(value) : null;
