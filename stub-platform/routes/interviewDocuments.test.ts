// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { DOCUMENTS, register } from './interviewDocuments.mjs';
import { stubWith } from './stubCall';

const BASE = '/api/v1/vra/interview';

describe('interview documents', () => {
  it('answers a session its documents only once they are generated', async () => {
    const { call } = stubWith({ a: { user_id: 'u1' } }, register);
    expect(await call('a', 'GET', `${BASE}/iv-1/artifacts/solution`)).toEqual([
      200,
      { ok: false, reason: 'not_generated' },
    ]);
    expect((await call('a', 'POST', `${BASE}/iv-1/artifacts`))[1].ok).toBe(true);
    expect(await call('a', 'GET', `${BASE}/iv-1/artifacts/solution`)).toEqual([
      200,
      { ok: true, artifact: DOCUMENTS.solution },
    ]);
    expect((await call('a', 'GET', `${BASE}/iv-2/artifacts/task_list`))[1].ok).toBe(false);
    expect((await call('a', 'GET', `${BASE}/iv-1/artifacts/toString`))[0]).toBe(404);
    expect((await call('nobody', 'POST', `${BASE}/iv-1/artifacts`))[0]).toBe(401);
  });
});
