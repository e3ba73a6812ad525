import { describe, expect, it } from 'vitest';
import { readBrainManifest } from './brainRecords';
import { docTypeBadge } from './knowledgeFigures';
import { readDocs } from './knowledgeRecords';
import { readLoopCurve, readLoopNetwork, readLoops } from './loopRecords';
import { readExperiences } from './memoryRecords';
import { readOrgMaturity, readOrgMirror } from './orgRecords';

describe('learning pages from odd answers', () => {
  it('gives a document whose kind is no text the plain badge', () => {
    expect(readDocs([null, { kind: 42 }, { kind: {} }]).map((doc) => docTypeBadge(doc.kind))).toEqual([
      '42',
      'DOC',
    ]);
  });

  it.each([
    ['an empty answer', {}],
    ['an HTML page', '<!DOCTYPE html>'],
    ['a maturity without a level', { label: '可复用' }],
  ])('shows no maturity for %s', (_, answer) => {
    expect(readOrgMaturity(answer)).toBeNull();
  });

  it('shows a maturity without a label with a dash', () => {
    expect(readOrgMaturity({ level: 'L2' })).toEqual({ level: 'L2', label: '—', next_hint: '' });
  });

  it('leaves out the executors figure when the platform sends null for it', () => {
    expect(readOrgMirror({ daa_scopes: { agents: 3, executors: null } })?.daa_scopes).toEqual({
      agents: 3,
      seats: 0,
      executors: undefined,
    });
  });

  it('reads an experience without a confidence as zero confidence', () => {
    expect(readExperiences([{ id: 'e1' }])[0].confidence).toBe(0);
  });

  it.each([
    ['points, nodes and tools that are no lists', { points: 'x', nodes: {}, edges: 3, tools: {} }],
    ['null items', { points: [null], nodes: [null], edges: [null], tools: [null] }],
  ])('draws nothing from %s', (_, answer) => {
    expect(readLoopCurve(answer).points).toEqual([]);
    expect(readLoopNetwork(answer)).toMatchObject({ nodes: [], edges: [] });
    expect(readBrainManifest({ ok: true, ...answer }).tools).toEqual([]);
  });

  it('reads a loop without cycle or people with figures and dashes', () => {
    expect(readLoops([{ task_key: 't' }])).toEqual([
      expect.objectContaining({ cycle: 0, owner: '—', department: '—', first_pass_rate: undefined }),
    ]);
  });
});
