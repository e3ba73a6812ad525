import { describe, expect, it } from 'vitest';
import { DISPLAY_LIMIT } from '../lib/cutText';
import {
  ARTIFACT_DEPTH_LIMIT,
  ARTIFACT_FIELD_LIMIT,
  ARTIFACT_ITEM_LIMIT,
  ARTIFACT_NODE_LIMIT,
  readArtifactDocument,
  type ArtifactNode,
} from './interviewArtifact';

/** How many values a read tree holds, how deep it goes, and how many it says it left out. */
function measure(node: ArtifactNode, depth = 0): { values: number; depth: number; omitted: number } {
  const own = {
    values: 1,
    depth,
    omitted: node.kind === 'list' || node.kind === 'fields' ? node.omitted : 0,
  };
  const children =
    node.kind === 'list' ? node.items : node.kind === 'fields' ? node.fields.map((field) => field.value) : [];
  return children
    .map((child) => measure(child, depth + 1))
    .reduce(
      (sum, child) => ({
        values: sum.values + child.values,
        depth: Math.max(sum.depth, child.depth),
        omitted: sum.omitted + child.omitted,
      }),
      own,
    );
}

let nested: unknown = '底';
for (let i = 0; i < 10_000; i += 1) nested = [nested];
const manyFields = Object.fromEntries(Array.from({ length: 100_000 }, (_, i) => [`f${i}`, i]));
const manyItems = Array.from({ length: 100_000 }, (_, i) => `第 ${i} 条`);
const wide = Array.from({ length: 100 }, () => Array.from({ length: 100 }, () => 'x'));

describe('the stage document as read', () => {
  it('keeps the texts, lists and fields of a well-formed document in their order', () => {
    expect(
      readArtifactDocument({
        problem: '返工多',
        requirements: ['a', 2, true],
        tasks: [{ title: 't1' }],
        goal: null,
      }),
    ).toEqual({
      kind: 'fields',
      omitted: 0,
      fields: [
        { key: 'problem', value: { kind: 'text', text: '返工多' } },
        {
          key: 'requirements',
          value: {
            kind: 'list',
            blocks: false,
            omitted: 0,
            items: [
              { kind: 'text', text: 'a' },
              { kind: 'text', text: '2' },
              { kind: 'text', text: 'true' },
            ],
          },
        },
        {
          key: 'tasks',
          value: {
            kind: 'list',
            blocks: true,
            omitted: 0,
            items: [
              { kind: 'fields', omitted: 0, fields: [{ key: 'title', value: { kind: 'text', text: 't1' } }] },
            ],
          },
        },
        { key: 'goal', value: { kind: 'none' } },
      ],
    });
  });

  it.each([
    // case, document, how many values at most, how many said to be left out
    ['100,000 fields', manyFields, ARTIFACT_FIELD_LIMIT + 1, 100_000 - ARTIFACT_FIELD_LIMIT],
    ['a list of 100,000 items', { items: manyItems }, ARTIFACT_ITEM_LIMIT + 2, 100_000 - ARTIFACT_ITEM_LIMIT],
    ['10,000 nested lists', { deep: nested }, ARTIFACT_DEPTH_LIMIT + 3, 0],
    // nine lists whole and 89 items of the tenth: its other 11 items and the last 90 lists are left out
    ['100 lists of 100 items', { wide }, ARTIFACT_NODE_LIMIT + 1, 11 + 90],
  ])('reads %s within its bounds', (_case, document, most, omitted) => {
    const read = measure(readArtifactDocument(document)!);
    expect(read.values).toBeLessThanOrEqual(most);
    expect(read.depth).toBeLessThanOrEqual(ARTIFACT_DEPTH_LIMIT + 2);
    expect(read.omitted).toBe(omitted);
  });

  it('cuts a long text for display and reads no record from what is none', () => {
    const read = readArtifactDocument({ long: '长'.repeat(100_000) })!;
    expect(read.fields[0].value).toEqual({ kind: 'text', text: `${'长'.repeat(DISPLAY_LIMIT)}…` });
    for (const value of [null, [], '文档', 7]) expect(readArtifactDocument(value)).toBeNull();
  });
});
