// The dialog in which anyone proposes an experience; it becomes a candidate awaiting review.
import { useId, useState } from 'react';
import { proposeMemory, type ProposalAnswer } from '../../api/memory';
import { Icons } from '../../frame/Icons';
import { useSingleFlight } from '../../frame/useSingleFlight';

const MIN_CHARS = 2;

const FIELDS = [
  { key: 'situation', label: '情境（什么场景）', placeholder: '例如：客户提了含审批流的需求' },
  { key: 'action', label: '做法（怎么做的）', placeholder: '例如：先问清审批人和层级再出方案' },
  { key: 'outcome', label: '结果（发生了什么）', placeholder: '例如：需求方案一次通过' },
] as const;

type Texts = Record<(typeof FIELDS)[number]['key'], string>;

interface Props {
  onClose: () => void;
  onDone: (answer: ProposalAnswer) => void;
}

export function ExperienceProposeModal({ onClose, onDone }: Props) {
  const [texts, setTexts] = useState<Texts>({ situation: '', action: '', outcome: '' });
  const id = useId();
  const ready = texts.situation.length >= MIN_CHARS && texts.action.length >= MIN_CHARS;

  // A click while the proposal is on its way is ignored, so one click makes one candidate. A
  // request that fails outright is answered as a refusal, so that the page says so.
  const submit = useSingleFlight(async () => {
    let answer: ProposalAnswer;
    try {
      answer = await proposeMemory(texts);
    } catch {
      answer = { ok: false, reason: '' };
    }
    onDone(answer);
  });

  return (
    <div className="mc-modal" onClick={onClose} data-testid="mc-modal">
      <div
        className="mc-modal-card"
        role="dialog"
        aria-labelledby={`${id}-title`}
        onClick={(e) => e.stopPropagation()}
      >
        <button type="button" className="mc-modal-close" aria-label="关闭" onClick={onClose}>
          <Icons.X size={16} />
        </button>
        <h3 id={`${id}-title`}>沉淀一条经验</h3>
        <div className="dim">
          AI 只生成候选，需企业管理员审核后才会正式入库——这是&quot;越用越聪明&quot;的质量门禁。
        </div>
        {FIELDS.map(({ key, label, placeholder }) => (
          <label key={key} className="col gap-s">
            <span className="field-label">{label}</span>
            <input
              className="input"
              value={texts[key]}
              placeholder={placeholder}
              onChange={(event) => {
                const text = event.target.value;
                setTexts((current) => ({ ...current, [key]: text }));
              }}
            />
          </label>
        ))}
        <button type="button" className="btn btn-primary" disabled={!ready} onClick={() => void submit.run()}>
          提交候选
        </button>
      </div>
    </div>
  );
}
