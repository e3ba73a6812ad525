// The queue of experience candidates the AI produced, each approved or rejected by a person.
import { memo, useCallback } from 'react';
import type { CandidateDecision, MemoryCandidate } from '../../api/memory';
import { Icons } from '../../frame/Icons';
import { WindowedList } from '../../frame/WindowedList';
import { keyOfRow, useKeyedRows, type KeyedRow } from './keyedRows';
import { paragraphText, zhDateTime } from './learningFormat';
import { OneLine } from './OneLine';
import { useTypedText, useTypedTexts, type TypedTexts } from './typedTexts';

export type ReviewCandidate = (candidate: MemoryCandidate, decision: CandidateDecision, note: string) => void;

const APPROVAL_NOTE = '同意';
const NO_CANDIDATE_ID = '缺少候选编号，无法审核';
/** A card's usual height, and the panel's space between cards. */
const CARD_HEIGHT = 328;
const CARD_GAP = 12;
const candidateId = (candidate: MemoryCandidate) => candidate.id;

function Field({ label, text }: { label: string; text: string }) {
  return (
    <div>
      <div className="mc-field-label">{label}</div>
      <p className="wrap-any">{paragraphText(text)}</p>
    </div>
  );
}

/** The note and the two review buttons that send it: the part of a card that typing draws again. */
function ReviewNote({
  rowKey,
  candidate,
  notes,
  onReview,
}: {
  rowKey: string;
  candidate: MemoryCandidate;
  notes: TypedTexts;
  onReview: ReviewCandidate;
}) {
  const [note, setNote] = useTypedText(notes, rowKey);
  const blocked = candidate.id ? undefined : NO_CANDIDATE_ID;
  return (
    <>
      <input
        className="input"
        value={note}
        placeholder="审核意见（驳回时填写）"
        onChange={(event) => setNote(event.target.value)}
      />
      <div className="mc-candidate-actions">
        <button
          type="button"
          className="btn btn-ghost"
          disabled={!!blocked}
          title={blocked}
          onClick={() => onReview(candidate, 'rejected', note)}
        >
          <Icons.X size={14} /> 驳回
        </button>
        <button
          type="button"
          className="btn btn-primary"
          disabled={!!blocked}
          title={blocked}
          onClick={() => onReview(candidate, 'approved', note || APPROVAL_NOTE)}
        >
          <Icons.Check size={14} /> 采纳入库
        </button>
      </div>
    </>
  );
}

/** One candidate, drawn again only when the candidate itself changes. */
const CandidateCard = memo(function CandidateCard({
  row: { key, item: candidate },
  notes,
  onReview,
}: {
  row: KeyedRow<MemoryCandidate>;
  notes: TypedTexts;
  onReview: ReviewCandidate;
}) {
  return (
    <div className="mc-candidate" data-testid="mc-candidate">
      <div className="row gap-s">
        <span className="badge badge-warn">待审核</span>
        <OneLine
          className="dim"
          text={`${candidate.owner} · ${candidate.department} · ${zhDateTime(candidate.created_at)}`}
        />
      </div>
      <Field label="情境" text={candidate.situation} />
      <Field label="做法" text={candidate.action} />
      {candidate.outcome && <Field label="结果" text={candidate.outcome} />}
      <ReviewNote rowKey={key} candidate={candidate} notes={notes} onReview={onReview} />
    </div>
  );
});

/** The review queue; the page drawing again for its own reasons (a notice, the dialog) leaves it alone. */
export const MemoryReviewTab = memo(function MemoryReviewTab({
  candidates,
  onReview,
}: {
  candidates: MemoryCandidate[];
  onReview: ReviewCandidate;
}) {
  const rows = useKeyedRows(candidates, candidateId);
  // Notes per candidate, kept while the tab is shown, also for cards scrolled out of view.
  const notes = useTypedTexts();
  const renderCard = useCallback(
    (row: KeyedRow<MemoryCandidate>) => <CandidateCard row={row} notes={notes} onReview={onReview} />,
    [notes, onReview],
  );

  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Check size={16} /> 待审核候选 <span className="dim">· AI 只产候选，人审通过才正式入库</span>
      </div>
      <WindowedList
        items={rows}
        itemKey={keyOfRow}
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
});
