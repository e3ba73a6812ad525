// The value judgement card of the interview stage: priority, goal and success criteria.
import { Icons } from '../../kit/Icons';
import { PRIORITY_OPTIONS, type DecisionCard } from './decisionCard';

interface DecisionCardPanelProps {
  card: DecisionCard;
  onChange: (change: Partial<DecisionCard>) => void;
}

export function DecisionCardPanel({ card, onChange }: DecisionCardPanelProps) {
  return (
    <div className="wb-decision" data-testid="decision-card">
      <div className="decision-head">
        <Icons.Target size={16} />
        <b>价值判断卡 · 决策端</b>
        <span className="dim">这一步决定该不该做——Looping 之外的关键决策</span>
      </div>
      <div className="decision-q">① 这件事值不值得做？</div>
      <div className="decision-options">
        {PRIORITY_OPTIONS.map((option) => (
          <button
            key={option.key}
            type="button"
            className={card.priority === option.key ? 'decision-option selected' : 'decision-option'}
            aria-pressed={card.priority === option.key}
            onClick={() => onChange({ priority: option.key })}
          >
            {option.label}
          </button>
        ))}
      </div>
      <label className="decision-q" htmlFor="decision-goal">
        ② 希望达成什么目标？
      </label>
      <input
        id="decision-goal"
        className="input"
        placeholder="例如：把需求返工率降到 10% 以下"
        value={card.goal}
        onChange={(event) => onChange({ goal: event.target.value })}
      />
      <label className="decision-q" htmlFor="decision-success">
        ③ 怎么算成功？（成功标准）
      </label>
      <textarea
        id="decision-success"
        className="input"
        rows={2}
        placeholder="例如：一次审核通过，且上线后 30 天内零返工"
        value={card.success}
        onChange={(event) => onChange({ success: event.target.value })}
      />
    </div>
  );
}
