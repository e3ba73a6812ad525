// The acceptance criteria of a requirement, collected from the generated task-list artifact and
// the agreed success criteria, scored against the evidence found for them.
import { isPlainObject, jsonText } from '../lib/readers';

export interface AcceptanceCriterion {
  id: string;
  text: string;
  source: 'artifact' | 'decision';
}

export interface AcceptanceCoverage {
  total: number;
  verified: number;
  unverified: AcceptanceCriterion[];
  pass: boolean;
  honest: boolean;
}

export type EvidenceMap = Record<string, { ok?: unknown } | null | undefined>;

const CRITERION_LENGTH = 120;
const ARTIFACT_FIELDS = ['acceptance_criteria', 'criteria', 'acceptance'];
const SEPARATORS = /[；;\n]+/;

function candidates(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (typeof value === 'string') return value.split(SEPARATORS);
  return [];
}

function sourcesOf(artifact: unknown, success: unknown): [unknown, AcceptanceCriterion['source']][] {
  const sources: [unknown, AcceptanceCriterion['source']][] = [];
  if (isPlainObject(artifact)) {
    for (const field of ARTIFACT_FIELDS) if (field in artifact) sources.push([artifact[field], 'artifact']);
    if (Array.isArray(artifact.tasks)) {
      for (const task of artifact.tasks)
        if (isPlainObject(task) && 'criteria' in task) sources.push([task.criteria, 'artifact']);
    }
  }
  sources.push([success, 'decision']);
  return sources;
}

export function collectAcceptanceCriteria(artifact: unknown, success: unknown): AcceptanceCriterion[] {
  const criteria: AcceptanceCriterion[] = [];
  const taken = new Set<string>();
  for (const [value, source] of sourcesOf(artifact, success)) {
    for (const item of candidates(value)) {
      const text = jsonText(item).trim().slice(0, CRITERION_LENGTH);
      if (!text || taken.has(text)) continue;
      taken.add(text);
      criteria.push({ id: `ac-${criteria.length + 1}`, text, source });
    }
  }
  return criteria;
}

export function evaluateAcceptanceCriteria(
  criteria: AcceptanceCriterion[],
  evidence: EvidenceMap,
): AcceptanceCoverage {
  const unverified = criteria.filter((criterion) => evidence[criterion.id]?.ok !== true);
  const honest = criteria.length > 0;
  return {
    total: criteria.length,
    verified: criteria.length - unverified.length,
    unverified,
    pass: honest && unverified.length === 0,
    honest,
  };
}

export function describeAcceptanceCoverage(coverage: AcceptanceCoverage): string {
  if (coverage.honest && coverage.pass) return `${coverage.total} 条验收标准均有证据，可提交人工验收`;
  if (coverage.honest) {
    return `${coverage.verified}/${coverage.total} 条验收标准有证据，还有 ${coverage.unverified.length} 条待核验`;
  }
  return '尚未定义验收标准，无法判定是否达标';
}
