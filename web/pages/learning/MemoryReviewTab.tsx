// The queue of experience candidates the AI produced, each approved or rejected by a person.
import { memo, useCallback, useState } from 'react';
import type { CandidateDecision, MemoryCandidate } from '../../api/memory';
import { Icons } from '../../frame/Icons';
import { WindowedList } from '../../frame/WindowedList';
import { zhDateTime } from './learningFormat';

export type ReviewCandidate = (candidate: MemoryCandidate, decision: CandidateDecision, note: string) => void;

const APPROVAL_NOTE = '同意';
/** A card's usual height, and the panel's space between cards. */
const CARD_HEIGHT = 328;
const CARD_GAP = 12;
const candidateKey = (candidate: MemoryCandidate) => candidate.id;

/** One candidate; typing a note draws again only the card typed in. */
const CandidateCard = memo(function CandidateCard({
  candidate,
  note,
  onNote,
  onReview,
}: {
  candidate: MemoryCandidate;
  note: string;
  onNote: (id: string, text: string) => void;
  onReview: ReviewCandidate;
}) {
  return (
    <div className="mc-candidate" data-testid="mc-candidate">
      <div className="row gap-s">
        <span className="badge badge-warn">待审核</span>
        <span className="dim">
          {candidate.owner} · {candidate.department} · {zhDateTime(candidate.created_at)}
        </span>
      </div>
      <div>
        <div className="mc-field-label">情境</div>
        <p>{candidate.situation}</p>
      </div>
      <div>
        <div className="mc-field-label">做法</div>
        <p>{candidate.action}</p>
      </div>
      {candidate.outcome && (
        <div>
          <div className="mc-field-label">结果</div>
          <p>{candidate.outcome}</p>
        </div>
      )}
      <input
        className="input"
        value={note}
        placeholder="审核意见（驳回时填写）"
        onChange={(event) => onNote(candidate.id, event.target.value)}
      />
      <div className="mc-candidate-actions">
        <button type="button" className="btn btn-ghost" onClick={() => onReview(candidate, 'rejected', note)}>
          <Icons.X size={14} /> 驳回
        </button>
        <button
          type="button"
          className="btn btn-primary"
          onClick={() => onReview(candidate, 'approved', note || APPROVAL_NOTE)}
        >
          <Icons.Check size={14} /> 采纳入库
        </button>
      </div>
    </div>
  );
});

export function MemoryReviewTab({
  candidates,
  onReview,
}: {
  candidates: MemoryCandidate[];
  onReview: ReviewCandidate;
}) {
  // Notes per candidate id, kept while the tab is shown, also for cards scrolled out of view.
  const [notes, setNotes] = useState<Record<string, string>>({});
  const setNote = useCallback(
    (id: string, text: string) => setNotes((current) => ({ ...current, [id]: text })),
    [],
  );
  const renderCard = useCallback(
    (candidate: MemoryCandidate) => (
      <CandidateCard
        candidate={candidate}
        note={notes[candidate.id] ?? ''}
        onNote={setNote}
        onReview={onReview}
      />
    ),
    [notes, setNote, onReview],
  );

  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Check size={16} /> 待审核候选 <span className="dim">· AI 只产候选，人审通过才正式入库</span>
      </div>
      <WindowedList
        items={candidates}
        itemKey={candidateKey}
        rowHeight={CARD_HEIGHT}
        gap={CARD_GAP}
        renderItem={renderCard}
      />
      {candidates.length === 0 && (
        <div className="mc-empty">
          <Icons.Check size={28} /> 审核队列已清空
        </div>
      )}
    </section>
  );
}
