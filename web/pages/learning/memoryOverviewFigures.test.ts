import { describe, expect, it } from 'vitest';
import type { Experience, MemoryCandidate, MemoryStats } from '../../api/memory';
import type { OrgMetrics } from '../../api/orgMetrics';
import { intelligenceOf, topExperiences, verdictFor, visibilityOf } from './memoryOverviewFigures';

const experience = (id: string, reuse_count: number) => ({ id, reuse_count }) as Experience;
const candidate = (department: string, status = 'pending') => ({ department, status }) as MemoryCandidate;
const stats = (fields: Partial<MemoryStats> | null) => fields as MemoryStats | null;
const metrics = (fields: Partial<OrgMetrics> | null) => fields as OrgMetrics | null;

describe('organisation intelligence', () => {
  it.each([
    [
      'the local formula',
      { avg_confidence: 0.62, total_reuse: 75 },
      null,
      { confidenceShare: 31, reuseShare: 37.5, iq: 69 },
    ],
    [
      'the reuse cap',
      { avg_confidence: 0, total_reuse: 250 },
      null,
      { confidenceShare: 0, reuseShare: 50, iq: 50 },
    ],
    ['no figures at all', null, null, { confidenceShare: 0, reuseShare: 0, iq: 0 }],
    [
      'the platform IQ over higher local figures',
      { avg_confidence: 1, total_reuse: 100 },
      { org_iq: 12 },
      { confidenceShare: 50, reuseShare: 50, iq: 12 },
    ],
    [
      'the platform shares before the memory stats',
      { avg_confidence: 0.2, total_reuse: 10 },
      { avg_confidence: 0.8, total_reuse: 60 },
      { confidenceShare: 40, reuseShare: 30, iq: 70 },
    ],
  ])('%s', (_case, given, platform, figures) => {
    const result = intelligenceOf({ stats: stats(given), metrics: metrics(platform) });
    expect({ ...result, confidenceShare: Math.round(result.confidenceShare) }).toMatchObject(figures);
  });

  it.each([
    [75, '组织智能已成形'],
    [74, '组织智能成长中'],
    [40, '组织智能成长中'],
    [39, '组织智能起步中'],
  ])('IQ %d reads %s', (iq, start) => expect(verdictFor(iq)).toMatch(new RegExp(`^${start}`)));

  it('prefers the verdict of the platform', () => {
    expect(intelligenceOf({ stats: null, metrics: metrics({ org_iq: 90, verdict: '稳' }) }).verdict).toBe(
      '稳',
    );
    expect(intelligenceOf({ stats: null, metrics: metrics({ org_iq: 90, verdict: '' }) }).verdict).toMatch(
      /^组织智能已成形/,
    );
  });
});

describe('overview lists', () => {
  it('ranks by reuse and keeps the served order of equal counts', () => {
    const ranked = topExperiences([1, 5, 3, 5, 0, 2, 4].map((n, i) => experience(`e${i}`, n)));
    expect(ranked.map((e) => e.id)).toEqual(['e1', 'e3', 'e6', 'e2', 'e5']);
  });

  it('counts the levels locally, or takes them from the platform', () => {
    const candidates = [
      candidate('产品部'),
      candidate('产品部'),
      candidate('研发部'),
      candidate('市场部', 'approved'),
    ];
    const experiences = [experience('a', 0)];
    expect(visibilityOf({ candidates, experiences, metrics: null })).toEqual({ l1: 3, l2: 2, l3: 1 });
    expect(
      visibilityOf({ candidates, experiences, metrics: metrics({ visibility: { l1: 9, l2: 4, l3: 7 } }) }),
    ).toEqual({
      l1: 9,
      l2: 4,
      l3: 7,
    });
  });
});
