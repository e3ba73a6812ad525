// The done view's acceptance check: the agreed success criteria, each with evidence when the
// approval comments quote its beginning.
import {
  collectAcceptanceCriteria,
  describeAcceptanceCoverage,
  evaluateAcceptanceCriteria,
  type AcceptanceCriterion,
  type EvidenceMap,
} from '../../state/acceptanceCriteria';
import type { Review } from '../../state/workflow';

const QUOTED_LENGTH = 8;

/** A criterion has evidence when its first 8 characters occur in the joined approval comments. */
export function acceptanceEvidence(
  criteria: readonly AcceptanceCriterion[],
  reviews: readonly Review[],
): EvidenceMap {
  const approvals = reviews
    .filter((review) => review.decision === 'accept')
    .map((review) => review.comment ?? '')
    .join(' ');
  const evidence: EvidenceMap = {};
  for (const criterion of criteria) {
    const quoted = criterion.text.slice(0, QUOTED_LENGTH);
    evidence[criterion.id] = { ok: quoted !== '' && approvals.includes(quoted) };
  }
  return evidence;
}

/** The finished workflow has no stage document, so the criteria come from the success text alone. */
export function verifyAcceptance(success: string, reviews: readonly Review[]) {
  const criteria = collectAcceptanceCriteria(null, success);
  const evidence = acceptanceEvidence(criteria, reviews);
  const coverage = evaluateAcceptanceCriteria(criteria, evidence);
  return { criteria, evidence, coverage, summary: describeAcceptanceCoverage(coverage) };
}
