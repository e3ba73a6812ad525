// Whether a load failed is decided by the client, for every load alike: a 2xx answer that says `ok`
// false, or that holds none of what the load asked for, is a failure and never reaches a page as
// data (zeros, an empty list, an empty record).
import { afterEach, describe, expect, it } from 'vitest';
import { listTenantUsers } from './tenantAdmin';
import { searchEnterprises } from './auth';
import { loadBoardData } from './board';
import { listBrainCapabilities } from './brain';
import { getBudget, getBudgetQuota } from './budget';
import { listCredentialPlatforms, listCredentialStatus } from './credentials';
import { getDemand, listDemands } from './demands';
import { getExternalIntelPolicy } from './externalIntel';
import { fakePlatformText } from './fakePlatform';
import {
  getLoopMetrics,
  getLoopMetricsComparison,
  getReleaseGateReport,
  getSandboxTiers,
} from './governance';
import { postInterviewTurn } from './interview';
import { getKnowledgeStats, listKnowledgeChunks, listKnowledgeDocs, recallKnowledge } from './knowledge';
import { getLoopCurve, getLoopNetwork, listLoops } from './loops';
import { getMemoryStats, listExperiences, listMemoryCandidates, recallMemory } from './memory';
import { getOrgMetrics, getOrgPublicMirror } from './orgMetrics';
import { getPlatformOverview } from './platformAdmin';
import { matchStandardPaths } from './standardPaths';
import { getTaskExecutionSummary, listTaskExecutions } from './tasks';
import { getLlmUsage } from './usage';

afterEach(() => {
  localStorage.clear();
});

type Judge = (answer: never) => boolean;
const notOk: Judge = (answer: { ok: boolean }) => answer.ok !== true;
/** For loads that raise their failure. */
const RAISES = 'raises';

// name, the load, a well-formed answer of it, and how its answer says the load failed
const LOADS: [string, () => Promise<unknown>, Record<string, unknown>, Judge | typeof RAISES][] = [
  [
    'task list',
    () => listTaskExecutions('s1'),
    { ok: true, items: [] },
    (a: { failed?: true }) => a.failed === true,
  ],
  ['task summary', () => getTaskExecutionSummary('s1'), { total: 0 }, (a: { ok?: false }) => a.ok === false],
  ['token usage', () => getLlmUsage('s1'), { total_tokens: 0 }, (a: { ok?: false }) => a.ok === false],
  ['budget', getBudget, { budget: { used_tokens: 0 } }, notOk],
  ['budget in the top layout', getBudget, { limit_cost_cny: null, used_cost_cny: 0 }, notOk],
  ['budget quota', getBudgetQuota, { items: [] }, notOk],
  ['sandbox tiers', getSandboxTiers, { tiers: [] }, notOk],
  ['release gate report', getReleaseGateReport, { has_records: false }, notOk],
  ['loop metrics', getLoopMetrics, { first_pass_rate: 0.5 }, notOk],
  ['loop comparison', getLoopMetricsComparison, { trend: 'flat' }, notOk],
  ['platform overview', getPlatformOverview, { enterprises: 0 }, notOk],
  ['tenant users', listTenantUsers, { ok: true, items: [] }, notOk],
  ['credential platforms', listCredentialPlatforms, { platforms: [] }, notOk],
  ['credential statuses', listCredentialStatus, { items: [] }, notOk],
  ['brain allow-list', listBrainCapabilities, { tools: [] }, notOk],
  ['intelligence policy', getExternalIntelPolicy, { url_allowlist: [] }, notOk],
  ['demand list', listDemands, { items: [] }, notOk],
  ['demand', () => getDemand('d1'), { demand: { id: 'd1' } }, notOk],
  [
    'board lists',
    () => loadBoardData('p1'),
    { items: [] },
    (a: { failed: readonly string[] }) => a.failed.length === 5,
  ],
  ['mirror', getOrgPublicMirror, { org_skills: 0 }, (a: unknown) => a === null],
  ['enterprise search', () => searchEnterprises('华'), { items: [] }, RAISES],
  ['organisation metrics', getOrgMetrics, { org_iq: 0 }, RAISES],
  ['loop list', listLoops, { items: [] }, RAISES],
  ['loop curve', getLoopCurve, { points: [] }, RAISES],
  ['loop network', getLoopNetwork, { nodes: [] }, RAISES],
  ['memory stats', getMemoryStats, { experiences: 0 }, RAISES],
  ['memory candidates', () => listMemoryCandidates(), { items: [] }, RAISES],
  ['experiences', listExperiences, { items: [] }, RAISES],
  ['memory recall', () => recallMemory('q'), { items: [] }, RAISES],
  ['knowledge documents', listKnowledgeDocs, { items: [] }, RAISES],
  ['knowledge chunks', () => listKnowledgeChunks('k1'), { items: [] }, RAISES],
  ['knowledge recall', () => recallKnowledge('q'), { items: [] }, RAISES],
  ['knowledge stats', getKnowledgeStats, { docs: 0 }, RAISES],
  ['standard path match', () => matchStandardPaths('q'), { items: [] }, RAISES],
  ['interview turn', () => postInterviewTurn('s1', '你好'), { reply: '请说说目标' }, RAISES],
];

/** Answers that hold nothing a load asked for. */
const NO_DATA: unknown[] = [null, {}, [], { ok: true }];

async function failed(load: () => Promise<unknown>, judge: Judge | typeof RAISES): Promise<boolean> {
  if (judge !== RAISES) return judge((await load()) as never);
  return load().then(
    () => false,
    () => true,
  );
}

describe('a failed load is never data', () => {
  it.each(LOADS)('%s: loaded from a well-formed answer', async (_name, load, body, judge) => {
    fakePlatformText(JSON.stringify(body));
    expect(await failed(load, judge)).toBe(false);
  });

  it.each(LOADS)(
    '%s: failed when the answer holds no data or says ok false',
    async (_name, load, body, judge) => {
      for (const answer of [...NO_DATA, { ...body, ok: false }]) {
        fakePlatformText(JSON.stringify(answer));
        expect([answer, await failed(load, judge)]).toEqual([answer, true]);
      }
    },
  );
});
