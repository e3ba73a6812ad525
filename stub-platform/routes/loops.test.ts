// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { LOOP_RECORDS, register } from './loops.mjs';
import { stubWith } from './stubCall';

const LOOPS = '/api/v1/vra/loops';

describe('stub loops', () => {
  it('serves the loops, a curve over them and a network whose edges join its nodes', async () => {
    const { call } = stubWith({ a: { user_id: 'u1' } }, register);
    const [, list] = await call('a', 'GET', LOOPS);
    expect(list.items).toEqual(LOOP_RECORDS);

    const [, curve] = (await call('a', 'GET', `${LOOPS}/curve`)) as [number, Record<string, never>];
    expect(curve.points).toHaveLength(LOOP_RECORDS.length);
    expect(curve.points[0]).toMatchObject({ seq: 1, total_loops: 1, avg_first_pass: 0.4 });
    expect(curve.summary).toEqual({
      total_loops: 5,
      avg_first_pass: 0.71,
      avg_closure: 1,
      improvement: 0.31,
    });

    const [, network] = (await call('a', 'GET', `${LOOPS}/network`)) as [number, Record<string, never>];
    const ids = new Set((network.nodes as { id: number }[]).map((node) => node.id));
    for (const edge of network.edges as { source: number; target: number }[]) {
      expect(ids.has(edge.source) && ids.has(edge.target)).toBe(true);
    }
    expect(network.stats).toEqual({ node_count: 5, edge_count: 3, shared_paths: 2 });
  });

  it('answers signed-in users only', async () => {
    const { call } = stubWith({}, register);
    for (const path of [LOOPS, `${LOOPS}/curve`, `${LOOPS}/network`]) {
      expect((await call('nobody', 'GET', path))[0]).toBe(401);
    }
  });
});
